#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ListText.h"
#include "Messages.h"
#include "Numerology.h"

// A name, surname or meaning keeps its first 255 bytes, as a character record holds it.
inline constexpr size_t NameFieldWidth = 255;

// One entry of a name list as the pickers and lookups give it.
struct TNameEntry
{
    std::string Name;
    std::string Origin;
    std::string Meaning;

    bool operator==(const TNameEntry&) const = default;
};

// Draws from and searches the name and trait lists of the database folder, and reads texts by its
// numerology table. Each file is read at its first use and then kept: one database object serves
// one command, so every command reads the database afresh. Missing name files are reported through
// the messages at every call, other errors are thrown. One thread at a time.
class TNameDatabase
{
public:
    TNameDatabase(std::string dataDir, IMessages& messages);

    const std::string& DataDir() const { return FDataDir; }
    IMessages& Messages() const { return FMessages; }

    // A missing file leaves entry as it was.
    void PickFirstName(const std::string& genderPrefix, TNameEntry& entry) const;
    void FindFirstName(std::string_view name, const std::string& genderPrefix, TNameEntry& entry) const;
    void PickSurname(TNameEntry& entry) const;
    void FindSurname(std::string_view name, TNameEntry& entry) const;
    // A line of a value file of the folder, or an empty text when the file is missing or has no
    // such line.
    std::string PickRandomLine(const std::string& fileName) const;
    // The reading of text; "ERROR" is shown and an empty text returned when the table is missing.
    std::string GetNumerology(std::string_view text) const;

    // A list file of the folder; null when there is no such file, EFOpenError when it cannot be read.
    const TNonEmptyLines* List(const std::string& fileName) const;

private:
    const TNonEmptyLines* NameList(const std::string& fileName, const char* missingMessage) const;

    std::string FDataDir;
    IMessages& FMessages;
    mutable std::map<std::string, std::optional<TNonEmptyLines>, std::less<>> FLists;
    mutable std::optional<std::optional<TNumerologyTable>> FNumerology;
};
