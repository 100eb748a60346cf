#pragma once
#include <cstdio>
#include <string>

#include "Messages.h"

// The database's fixed texts, and every other message, go to standard error after the program's
// name, and after the file they are about while one is read.
class TStderrMessages : public IMessages
{
public:
    void ShowMessage(const std::string& text) override
    {
        std::fflush(stdout);
        std::fprintf(stderr, "tessarin-cli: %s%s\n", About.empty() ? "" : (About + ": ").c_str(),
                     text.c_str());
        ++Shown;
    }
    int Shown = 0;
    std::string About;
};
