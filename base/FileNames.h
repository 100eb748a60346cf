#pragma once
#include <QString>

#include <filesystem>
#include <string>

// File names in the core are bytes: UTF-8 on Windows, where the 8-bit (ANSI) code page cannot
// name every file, and the system's 8-bit file-name encoding elsewhere. They reach the file system
// only through these, so Windows is always given the wide name.
QString QtFileName(const std::string& path);
std::string CoreFileName(const QString& name);
std::filesystem::path FileSystemPath(const std::string& path);
