#pragma once
#include <string>
#include <string_view>
#include <vector>

// File names in the core are bytes in the system's 8-bit encoding.
bool FileExists(const std::string& path);

// The whole file as bytes; throws EFOpenError when it exists but cannot be read.
std::string ReadFileBytes(const std::string& path);

// Replaces path with bytes through a temporary file synced to disk before it is renamed into
// place; throws EFCreateError with the reason, leaving any earlier file intact.
void ReplaceFileSynced(const std::string& path, std::string_view bytes);

// Lines of a text: CR, LF and CR LF each end a line, a final break adds no empty line,
// and a NUL byte ends the text.
std::vector<std::string> SplitLines(std::string_view text);

// ReadFileBytes then SplitLines.
std::vector<std::string> LoadLines(const std::string& path);
