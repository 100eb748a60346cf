#pragma once
#include <string>

// Where the program finds its files: beside the program file itself; the page file goes to the
// user's cache folder when the program's folder is not writable.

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
// The page file of a program whose folder is not writable: its usual name, in a folder of cacheDir
// named after the program's folder, so that two copies of the program in different folders (two
// installs of one name) never share one.
std::string CachedPageFileFor(const std::string& programPath, const std::string& cacheDir);
// The user's folder for files a program may lose (created when first written); empty when none is
// known.
std::string UserCacheFolder();
// The platform's per-user data folder of the program, without a trailing separator.
std::string UserDataFolder();
// Whether the current user may create files in the folder.
bool IsWritableFolder(const std::string& folder);
// The last part of a path: what the user looks for in the folder.
std::string ExtractFileName(const std::string& path);
// A folder named as the core names folders: ending in a separator.
std::string WithTrailingSeparator(std::string dir);
