#pragma once
#include <string>

// How the core reports the fixed-text messages ("ERROR Getting First Name", ...). The window's
// implementation shows a modal box; tests record them.
class IMessages
{
public:
    virtual ~IMessages() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};
