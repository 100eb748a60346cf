#include "NameDatabase.h"
#include "Errors.h"
#include "ListText.h"
#include "Random.h"
#include "uStrTools.h"

namespace {
const std::string FirstNameError = "ERROR Getting First Name";
const std::string SurnameError = "ERROR Getting Last Names";

// A database line cut at delimiter, with one empty field appended so that a missing last field
// reads as empty.
TStringList Fields(std::string_view line, char delimiter)
{
    TStringList fields;
    SplitString(fields, line, delimiter);
    fields.Add(std::string());
    return fields;
}

// The list file's bytes; nothing, once the error is shown, when there is no such file.
std::optional<std::string> ReadList(const std::string& path, const std::string& error, IMessages& messages)
{
    std::optional<std::string> bytes = ReadFileIfExists(path);
    if (!bytes)
        messages.ShowMessage(error);
    return bytes;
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

void TNameDatabase::PickFirstName(const std::string& genderPrefix, TNameSlot& slot) const
{
    std::optional<std::string> bytes =
        ReadList(FDataDir + genderPrefix + "Names.dat", FirstNameError, FMessages);
    if (!bytes)
        return;
    const TNonEmptyLines lines(std::move(*bytes));
    const TStringList fields = Fields(DrawLine(lines), '|');
    slot.Name = fields[0];
    slot.Meaning = fields[1];
    // The variants are those of the name as stored, after the cut to the slot's width.
    if (slot.Name.View().find('-') != std::string_view::npos)
        slot.Name = DrawVariant(slot.Name.View());
}

void TNameDatabase::FindFirstName(std::string_view name, const std::string& genderPrefix,
                                  TNameSlot& slot) const
{
    std::optional<std::string> bytes =
        ReadList(FDataDir + genderPrefix + "Names.dat", FirstNameError, FMessages);
    if (!bytes)
        return;
    const TListText list(std::move(*bytes));
    list.ForEachLine([&](std::string_view line) {
        const TStringList fields = Fields(line, '|');
        const std::string& field = fields[0];
        if (field.find('-') != std::string::npos) {
            const TStringList pieces = Fields(field, '-');
            for (const std::string& piece : pieces.Items())
                if (SameText(piece, name)) {
                    slot.Name = piece;
                    slot.Meaning = fields[1];
                    return false;
                }
            return true;
        }
        if (SameText(field, name)) {
            slot.Name = field;
            slot.Meaning = fields[1];
            return false;
        }
        slot.Name = std::string_view();
        return true;
    });
}

void TNameDatabase::PickSurname(TNameSlot& slot) const
{
    Randomize();
    std::optional<std::string> bytes = ReadList(FDataDir + "LastNames.dat", SurnameError, FMessages);
    if (!bytes)
        return;
    const TNonEmptyLines lines(std::move(*bytes));
    const TStringList fields = Fields(DrawLine(lines), '|');
    // A surname without "|" gives two fields: Name and Origin are written before reading the
    // meaning fails.
    slot.Name = fields[0];
    slot.Origin = fields[1];
    slot.Meaning = fields[2];
}

void TNameDatabase::FindSurname(std::string_view name, TNameSlot& slot) const
{
    std::optional<std::string> bytes = ReadList(FDataDir + "LastNames.dat", SurnameError, FMessages);
    if (!bytes)
        return;
    const TListText list(std::move(*bytes));
    // Every line is examined: the last match wins.
    list.ForEachLine([&](std::string_view line) {
        const TStringList fields = Fields(line, '|');
        if (fields.Count() >= 2 && SameText(fields[0], name)) {
            slot.Name = fields[0];
            slot.Origin = fields[1];
            slot.Meaning = fields[2];
        }
        return true;
    });
}

std::string TNameDatabase::PickRandomLine(const std::string& path)
{
    std::optional<std::string> bytes = ReadFileIfExists(path);
    if (!bytes)
        return {};
    const TNonEmptyLines lines(std::move(*bytes));
    return std::string(lines.Line(static_cast<size_t>(Random(static_cast<int32_t>(lines.Count())))));
}
