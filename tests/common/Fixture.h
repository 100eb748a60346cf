#pragma once
#include <QTemporaryDir>

#include <string>
#include <string_view>
#include <vector>

// What the program ends a folder's name with when it makes one up (DataDir).
#ifdef _WIN32
inline constexpr char FolderSeparator = '\\';
#else
inline constexpr char FolderSeparator = '/';
#endif

// A throw-away folder for database files and settings written by one test.
class TFixtureDir
{
public:
    TFixtureDir();
    // The folder with a trailing separator, as DataDir is.
    std::string Dir() const;
    std::string Path(const std::string& name) const;
    // Writes bytes exactly as given; returns the full path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    void Remove(const std::string& name) const;

private:
    QTemporaryDir FDir;
};

std::string ReadAll(const std::string& path);

// The lines of a file's bytes as the program reads them, each copied.
std::vector<std::string> LinesOf(std::string_view bytes);

// A database of one-line lists, so every draw is known: John, Anna and Robin for the three
// genders, SMITH for the surname, Archery for the skills, "<prefix><trait> value" for each trait,
// and the test numerology table.
void WriteOneLineDatabase(const TFixtureDir& db);
