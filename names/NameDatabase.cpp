#include "NameDatabase.h"
#include "Errors.h"
#include "Files.h"
#include "Random.h"
#include "Utf8.h"
#include "uStrTools.h"

namespace {
const char* const FirstNameError = "ERROR Getting First Name";
const char* const SurnameError = "ERROR Getting Last Names";

// A database line cut at delimiter, with one empty field appended so that a missing last field
// reads as empty.
TStringList Fields(std::string_view line, char delimiter)
{
    TStringList fields;
    SplitString(fields, line, delimiter);
    fields.Add(std::string());
    return fields;
}

// A field as a record keeps it.
std::string Kept(std::string_view text)
{
    return std::string(text.substr(0, FitPrefixLength(text, NameFieldWidth)));
}

// One draw over the non-empty lines only: an empty line is no entry to give, and every entry,
// the last one included, is equally likely. A file without any fails like an empty list.
std::string_view DrawLine(const TNonEmptyLines& lines)
{
    const auto count = static_cast<int32_t>(lines.Count());
    const int32_t index = Random(count);
    if (index >= count)
        throw EStringListError(index);
    return lines.Line(static_cast<size_t>(index));
}

// One of the spellings of a name such as Jon-John; empty pieces ("Jon--John") are never drawn.
std::string DrawVariant(std::string_view name)
{
    TStringList pieces;
    SplitString(pieces, name, '-');
    std::vector<const std::string*> spellings;
    for (const std::string& piece : pieces.Items())
        if (!piece.empty())
            spellings.push_back(&piece);
    const int32_t index = Random(static_cast<int32_t>(spellings.size()));
    return spellings.empty() ? std::string() : *spellings[static_cast<size_t>(index)];
}
} // namespace

TNameDatabase::TNameDatabase(std::string dataDir, IMessages& messages)
    : FDataDir(std::move(dataDir)), FMessages(messages)
{
}

const TNonEmptyLines* TNameDatabase::List(const std::string& fileName) const
{
    auto found = FLists.find(fileName);
    if (found == FLists.end()) {
        std::optional<TNonEmptyLines> lines;
        if (std::optional<std::string> bytes = ReadFileIfExists(FDataDir + fileName))
            lines.emplace(std::move(*bytes));
        found = FLists.emplace(fileName, std::move(lines)).first;
    }
    return found->second ? &*found->second : nullptr;
}

const TNonEmptyLines* TNameDatabase::NameList(const std::string& fileName, const char* missingMessage) const
{
    const TNonEmptyLines* lines = List(fileName);
    if (!lines)
        FMessages.ShowMessage(missingMessage);
    return lines;
}

void TNameDatabase::PickFirstName(const std::string& genderPrefix, TNameEntry& entry) const
{
    const TNonEmptyLines* lines = NameList(genderPrefix + "Names.dat", FirstNameError);
    if (!lines)
        return;
    const TStringList fields = Fields(DrawLine(*lines), '|');
    entry.Name = Kept(fields[0]);
    entry.Meaning = Kept(fields[1]);
    // The variants are those of the name as stored, after the cut to the record's width.
    if (entry.Name.find('-') != std::string::npos)
        entry.Name = DrawVariant(entry.Name);
}

void TNameDatabase::FindFirstName(std::string_view name, const std::string& genderPrefix,
                                  TNameEntry& entry) const
{
    const TNonEmptyLines* lines = NameList(genderPrefix + "Names.dat", FirstNameError);
    if (!lines)
        return;
    ForEachLine(lines->Text(), [&](std::string_view line) {
        const TStringList fields = Fields(line, '|');
        const std::string& field = fields[0];
        if (field.find('-') != std::string::npos) {
            const TStringList pieces = Fields(field, '-');
            for (const std::string& piece : pieces.Items())
                if (SameText(piece, name)) {
                    entry.Name = Kept(piece);
                    entry.Meaning = Kept(fields[1]);
                    return false;
                }
            return true;
        }
        if (SameText(field, name)) {
            entry.Name = Kept(field);
            entry.Meaning = Kept(fields[1]);
            return false;
        }
        entry.Name.clear();
        return true;
    });
}

void TNameDatabase::PickSurname(TNameEntry& entry) const
{
    Randomize();
    const TNonEmptyLines* lines = NameList("LastNames.dat", SurnameError);
    if (!lines)
        return;
    const TStringList fields = Fields(DrawLine(*lines), '|');
    // A surname without "|" gives two fields: Name and Origin are written before reading the
    // meaning fails.
    entry.Name = Kept(fields[0]);
    entry.Origin = Kept(fields[1]);
    entry.Meaning = Kept(fields[2]);
}

void TNameDatabase::FindSurname(std::string_view name, TNameEntry& entry) const
{
    const TNonEmptyLines* lines = NameList("LastNames.dat", SurnameError);
    if (!lines)
        return;
    // Every line is examined: the last match wins.
    ForEachLine(lines->Text(), [&](std::string_view line) {
        const TStringList fields = Fields(line, '|');
        if (fields.Count() >= 2 && SameText(fields[0], name)) {
            entry.Name = Kept(fields[0]);
            entry.Origin = Kept(fields[1]);
            entry.Meaning = Kept(fields[2]);
        }
        return true;
    });
}

std::string TNameDatabase::PickRandomLine(const std::string& fileName) const
{
    const TNonEmptyLines* lines = List(fileName);
    if (!lines)
        return {};
    return std::string(lines->Line(static_cast<size_t>(Random(static_cast<int32_t>(lines->Count())))));
}

std::string TNameDatabase::GetNumerology(std::string_view text) const
{
    if (!FNumerology)
        FNumerology = ReadNumerologyTable(FDataDir);
    if (!*FNumerology) {
        FMessages.ShowMessage(NumerologyMissingMessage);
        return {};
    }
    return (*FNumerology)->Reading(text);
}
