#pragma once
#include <QStringList>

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

// The messages as a list that QCOMPARE prints readably.
inline QStringList Shown(const TRecordingMessages& messages)
{
    QStringList shown;
    for (const std::string& text : messages.Shown)
        shown << QString::fromStdString(text);
    return shown;
}
