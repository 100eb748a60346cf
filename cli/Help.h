#pragma once
#include <string>

#include "CommandTable.h"

// The summary and the list of commands, as the program's help begins.
std::string ProgramDescription();
// A command's help: its usage, what it does, and the options it takes.
std::string CommandHelp(const TCommandSpec& command);
