#pragma once
#include <set>
#include <string>

#include "Messages.h"

// Shows each fixed-text message at most once per user command: a browse of thousands of names
// with no numerology table must not open thousands of boxes. The command goes on as before.
class TCommandMessages : public IMessages
{
public:
    explicit TCommandMessages(IMessages& sink) : FSink(sink) {}

    // Called by every command handler before it does anything else.
    void BeginCommand() { FShown.clear(); }
    void ShowMessage(const std::string& text) override
    {
        if (FShown.insert(text).second)
            FSink.ShowMessage(text);
    }

private:
    IMessages& FSink;
    std::set<std::string> FShown;
};
