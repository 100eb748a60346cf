#pragma once
#include <string>
#include <vector>

#include "Messages.h"

// Keeps every message shown, in order.
class TRecordingMessages : public IMessages
{
public:
    void ShowMessage(const std::string& text) override { Shown.push_back(text); }
    std::vector<std::string> Shown;
};
