#pragma once
#include <string>

// The program file's full path, symlinks resolved, in the 8-bit file-name encoding.
std::string ProgramFilePath();
