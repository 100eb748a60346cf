#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ListText.h"
#include "Messages.h"
#include "NameForms.h"
#include "Numerology.h"
#include "Random.h"
#include "Utf8.h"

// A name, surname or meaning keeps its first 255 bytes, as a character record holds it.
inline constexpr size_t NameFieldWidth = 255;

// A field or reading as a record keeps it, and as the pages and lookups show it: its first 255
// bytes (or width), without splitting a character of valid UTF-8 text.
inline std::string_view Kept(std::string_view text, size_t width = NameFieldWidth)
{
    return text.substr(0, FitPrefixLength(text, width));
}

// One entry of a name list as the pickers and lookups give it.
struct TNameEntry
{
    std::string Name;
    std::string Origin;
    std::string Meaning;

    bool operator==(const TNameEntry&) const = default;
};

// The first three "|"-separated fields of a list line as ForEachField cuts them, with one empty
// field appended so that a missing last field reads as empty; views into the line. Reading a field
// the line does not give throws EStringListError, as the string list does.
class TLineFields
{
public:
    explicit TLineFields(std::string_view line);
    std::string_view operator[](int index) const;
    int Count() const { return FCount; } // at most 3
    // The same fields, each as a record keeps it.
    TLineFields KeptFields() const;
    // The same for a surname line, with the form of the name that the gender bears first taken
    // from the whole name, then cut.
    TLineFields KeptSurnameFields(TGender gender) const;

private:
    std::string_view FFields[3];
    int FCount = 0;
};

// Which names a draw takes from the lists, ASCII case ignored; empty fields let every name through.
// Culture: a surname whose origin is it, a first name whose label's culture ("Italian" of
// "(Italian, from Welsh)") is it. Origin: a surname whose origin, a first name whose meaning's label
// in parentheses ("old ruler (Germanic)"), contains it. Trait and skill lists are never filtered.
struct TNameFilter
{
    std::string Culture;
    std::string Origin;
    bool operator==(const TNameFilter&) const = default;
};

// An entry with the numerology of its name, as the lookups and browses give it.
struct TNameLookup
{
    TNameEntry Entry;
    std::string Numerology;
};

// Draws from and searches the name and trait lists of the database folder, and reads texts by its
// numerology table. Each file is read at its first use and then kept: one database object serves
// one command, so every command reads the database afresh. Missing name files are reported through
// the messages at every call, a line that cannot be drawn as written once an object; other errors
// are thrown. Every draw comes from the random source the caller passes, and takes only the names
// its filter lets through. One thread at a time.
class TNameDatabase
{
public:
    TNameDatabase(std::string dataDir, IMessages& messages);

    const std::string& DataDir() const { return FDataDir; }

    // A missing file leaves entry as it was.
    void PickFirstName(TRandom& random, const std::string& genderPrefix, TNameEntry& entry,
                       const TNameFilter& filter = {}) const;
    void FindFirstName(std::string_view name, const std::string& genderPrefix, TNameEntry& entry) const;
    // Draws among the surnames a character of the gender bears, and gives the form it bears. A
    // line whose name has more than one "/" is drawn for no one, and told.
    void PickSurname(TRandom& random, TNameEntry& entry, TGender gender = TGender::None,
                     const TNameFilter& filter = {}) const;
    // Either form of a surname finds it, and gives the form looked up.
    void FindSurname(std::string_view name, TNameEntry& entry) const;
    // A line of a value file of the folder, or an empty text when the file is missing or has no
    // such line; cut to width bytes as a record field of that width keeps it.
    std::string PickRandomLine(TRandom& random, const std::string& fileName,
                               size_t width = std::string::npos) const;
    // A trait's first draw, made before the age is known: a line of the file, with one draw when
    // the file exists; null when it is missing or has no line.
    const TTraitLine* DrawTraitLine(TRandom& random, const std::string& fileName) const;
    // The text a character of the age shows for the trait drawn from the file, cut to width
    // bytes: the drawn line's when it fits the age, or else one drawn among the lines that fit.
    // Empty when nothing was drawn, and when no line fits the age (which is told).
    std::string TraitForAge(TRandom& random, const std::string& fileName, const TTraitLine* drawn, int age,
                            size_t width) const;
    // The reading of text; "ERROR" is shown and an empty text returned when the table is missing.
    std::string GetNumerology(std::string_view text) const;
    // Whether the folder has its numerology table, said without a message.
    bool HasNumerologyTable() const { return NumerologyTable() != nullptr; }
    // The table, read at the first use; null when the file is missing (no message).
    const TNumerologyTable* NumerologyTable() const;
    // Why the table could not be read, when its file is there but cannot be (it then reads as an
    // empty one); empty otherwise, and before the table is first read.
    const std::string& NumerologyReadError() const { return FNumerologyReadError; }

    // A list file of the folder; null when there is no such file, EFOpenError when it cannot be read.
    const TNonEmptyLines* List(const std::string& fileName) const;
    // What the pickers can give with the filter, for checks before many draws: the lines they draw
    // among, and the different names (every spelling of a first name; surnames as they are shown).
    // Nothing when the file is missing.
    std::optional<size_t> FirstNameLineCount(const std::string& genderPrefix,
                                             const TNameFilter& filter = {}) const;
    std::optional<size_t> SurnameLineCount(TGender gender = TGender::None,
                                           const TNameFilter& filter = {}) const;
    std::optional<size_t> DistinctFirstNames(const std::string& genderPrefix,
                                             const TNameFilter& filter = {}) const;
    std::optional<size_t> DistinctSurnames(TGender gender = TGender::None,
                                           const TNameFilter& filter = {}) const;

    // The cultures the name files label their entries with, by name (ASCII case ignored), each
    // with its number of entries in each file. Missing files count nothing.
    struct TCultureCount
    {
        std::string Culture;
        size_t Male = 0, Female = 0, Any = 0, Surnames = 0;
        bool operator==(const TCultureCount&) const = default;
    };
    std::vector<TCultureCount> Cultures() const;

    // What a list file holds, for the origin filter.
    enum TListKind
    {
        lkFirstNames,
        lkSurnames,
        lkValues // traits and skills: never filtered
    };

    // Many draws are coming (a batch): each list is indexed at its first draw, so that a draw
    // takes no scan. One draw is quicker without.
    void ExpectManyDraws() { FManyDraws = true; }

private:
    // The lines a picker draws among: every non-empty line of a file, or those the origin filter
    // lets through (kept apart, one list a file).
    struct TDrawLines
    {
        const TNonEmptyLines* All;
        const std::vector<std::string_view>* Chosen; // null: every line of All
        size_t Count() const { return Chosen ? Chosen->size() : All->Count(); }
        std::string_view Line(size_t index) const { return Chosen ? (*Chosen)[index] : All->Line(index); }
    };
    // gender chooses among surnames only.
    std::optional<TDrawLines> DrawLines(const std::string& fileName, TListKind kind,
                                        TGender gender = TGender::None, const TNameFilter& filter = {}) const;
    std::optional<TDrawLines> NameLines(const std::string& fileName, TListKind kind, TGender gender,
                                        const TNameFilter& filter, const char* missingMessage) const;
    const TNonEmptyLines* NameList(const std::string& fileName, const char* missingMessage) const;
    // The lines of a trait file read for their age marks, once a command; the first line whose
    // mark fits no age is told (it is never drawn). Null when the file is missing.
    const std::vector<TTraitLine>* TraitLines(const std::string& fileName) const;
    // A drawn name line's fields as a record keeps them, a surname line's with the form the
    // gender bears (no gender: a first name line); a long line's are worked out at its first pick
    // and kept, so that a pick costs the same however long its line is.
    TLineFields PickedFields(std::string_view line, std::optional<TGender> surnameOf = std::nullopt) const;
    // A drawn text as a record field of width bytes keeps it; whether a long text is UTF-8 is read
    // once for each text.
    std::string_view KeptText(std::string_view text, size_t width) const;
    // Shows a problem of the database once for the object (once a command) for each subject,
    // however often it is met.
    void TellOnce(const std::string& subject, const std::string& text) const;

    std::string FDataDir;
    IMessages& FMessages;
    bool FManyDraws = false;
    mutable std::map<std::string, std::optional<TNonEmptyLines>, std::less<>> FLists;
    // By file, gender and filter.
    mutable std::map<std::string, std::vector<std::string_view>, std::less<>> FChosenLines;
    mutable std::map<std::string, std::vector<TTraitLine>, std::less<>> FTraitLines;
    mutable std::map<std::pair<const char*, int>, TLineFields> FPickedFields;
    mutable std::map<std::pair<const char*, size_t>, bool> FValidUtf8;
    mutable std::set<std::string, std::less<>> FTold;
    mutable std::optional<std::optional<TNumerologyTable>> FNumerology;
    mutable std::string FNumerologyReadError;
};
