#pragma once
#include <string>

// Where the program finds its files: beside the program file itself.

// The program file's full path, symlinks resolved, in the 8-bit file-name encoding.
std::string ProgramFilePath();

// Paths worked out from the program file's full path (separators '/' or '\').

// The program's folder with a trailing separator.
std::string ProgramFolder(const std::string& programPath);
// The program's folder with a trailing separator, then "DB" and a separator.
std::string DataDirFor(const std::string& programPath);
// The program path with its extension replaced by newExtension (".ini", ".html"); appended when
// the file name has no extension.
std::string ChangeFileExt(const std::string& path, const std::string& newExtension);
std::string SettingsFileFor(const std::string& programPath);
std::string PageFileFor(const std::string& programPath);
// The last part of a path: what the user looks for in the folder.
std::string ExtractFileName(const std::string& path);
// A folder named as the core names folders: ending in a separator.
std::string WithTrailingSeparator(std::string dir);
