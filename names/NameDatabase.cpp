#include "NameDatabase.h"
#include "Errors.h"
#include "Files.h"
#include "Utf8.h"
#include "uStrTools.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace {
const char* const FirstNameError = "ERROR Getting First Name";
const char* const SurnameError = "ERROR Getting Last Names";

// A drawn line up to this long is cut to the record again at each pick, which is quicker than
// looking up the cut kept from its first pick.
constexpr size_t RecutLength = 4096;

// One draw over the non-empty lines only: an empty line is no entry to give, and every entry,
// the last one included, is equally likely. A file without any fails like an empty list.
template <class TLines> std::string_view DrawLine(const TLines& lines, TRandom& random)
{
    const auto count = static_cast<int32_t>(lines.Count());
    const int32_t index = random.Random(count);
    if (index >= count)
        throw EStringListError(index);
    return lines.Line(static_cast<size_t>(index));
}

// The label a first name's meaning ends with: "Germanic" of "old ruler (Germanic)".
std::string_view MeaningLabel(std::string_view meaning)
{
    const size_t open = meaning.rfind('(');
    if (open == std::string_view::npos)
        return {};
    const size_t close = meaning.find(')', open);
    return meaning.substr(open + 1,
                          close == std::string_view::npos ? std::string_view::npos : close - open - 1);
}

// Whether a character of the gender bears the surname: one side of a "/" left empty is a name
// the other gender alone bears, so "/" is nobody's (no gender takes an empty form); a field
// without "/" is everyone's, an empty one too.
bool BorneBy(std::string_view field, TGender gender)
{
    return field.find('/') == std::string_view::npos || !SurnameForm(field, gender).empty();
}

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// A line's culture: a surname's origin field, a first name's label before any ", from":
// "Italian, from Welsh" is an Italian name.
std::string_view LineCulture(std::string_view line, TNameDatabase::TListKind kind)
{
    const TLineFields fields(line);
    if (kind == TNameDatabase::lkSurnames)
        return fields[1];
    const std::string_view label = MeaningLabel(fields[1]);
    return label.substr(0, label.find(','));
}

// Whether a line passes the origin filter (a part of its culture) and the culture filter (its
// culture), each when set.
bool PassesFilters(std::string_view line, TNameDatabase::TListKind kind, std::string_view origin,
                   std::string_view culture)
{
    const std::string_view lineCulture = LineCulture(line, kind);
    return (origin.empty() || ContainsText(lineCulture, origin)) &&
           (culture.empty() || SameText(lineCulture, culture));
}

// Calls f(spelling) for each spelling of a name such as Jon-John while f returns true. Empty
// pieces ("Jon--John") are none, so they are never drawn, counted or found.
template <class F> void ForEachSpelling(std::string_view name, F&& f)
{
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('-', start), name.size());
        if (end > start && !f(name.substr(start, end - start)))
            return;
        start = end + 1;
    }
}

// One of the spellings of a name.
std::string DrawVariant(std::string_view name, TRandom& random)
{
    std::vector<std::string_view> spellings;
    ForEachSpelling(name, [&](std::string_view spelling) {
        spellings.push_back(spelling);
        return true;
    });
    const int32_t index = random.Random(static_cast<int32_t>(spellings.size()));
    return spellings.empty() ? std::string() : std::string(spellings[static_cast<size_t>(index)]);
}
} // namespace

TLineFields::TLineFields(std::string_view line)
{
    int pieces = 0;
    ForEachField(line, '|', [&](std::string_view field) {
        FFields[pieces++] = field;
        return pieces < 3;
    });
    // The appended empty field, when it falls among the first three.
    FCount = pieces < 3 ? pieces + 1 : 3;
}

std::string_view TLineFields::operator[](int index) const
{
    if (index < 0 || index >= FCount)
        throw EStringListError(index);
    return FFields[index];
}

TLineFields TLineFields::KeptFields() const
{
    TLineFields kept = *this;
    for (std::string_view& field : kept.FFields)
        field = Kept(field);
    return kept;
}

TLineFields TLineFields::KeptSurnameFields(TGender gender) const
{
    TLineFields kept = KeptFields();
    kept.FFields[0] = Kept(SurnameForm(FFields[0], gender));
    return kept;
}

TNameDatabase::TNameDatabase(std::string dataDir, IMessages& messages)
    : FDataDir(std::move(dataDir)), FMessages(messages)
{
}

const TNonEmptyLines* TNameDatabase::List(const std::string& fileName) const
{
    auto [found, added] = FLists.try_emplace(fileName);
    if (added) {
        try {
            // Built in place: the lines are views into the bytes it holds.
            if (std::optional<std::string> bytes = ReadFileIfExists(FDataDir + fileName))
                found->second.emplace(std::move(*bytes));
        } catch (...) {
            FLists.erase(found);
            throw;
        }
    }
    return found->second ? &*found->second : nullptr;
}

std::optional<TNameDatabase::TDrawLines> TNameDatabase::DrawLines(const std::string& fileName, TListKind kind,
                                                                  TGender gender,
                                                                  const TNameFilter& filter) const
{
    const TNonEmptyLines* lines = List(fileName);
    if (!lines)
        return std::nullopt;
    // Every gender chooses among surnames: a line may be nobody's.
    const bool byGender = kind == lkSurnames;
    const bool byOrigin = (!filter.Origin.empty() || !filter.Culture.empty()) && kind != lkValues;
    if (!byOrigin && !byGender)
        return TDrawLines{lines, FManyDraws ? &lines->Lines() : nullptr};
    std::string key = fileName;
    if (byGender)
        key += "/" + std::to_string(static_cast<int>(gender));
    // A filter's texts may hold any byte but NUL, which no list line holds either.
    if (byOrigin)
        key += std::string(1, '\0') + filter.Culture + std::string(1, '\0') + filter.Origin;
    auto [found, added] = FChosenLines.try_emplace(std::move(key));
    if (!added)
        return TDrawLines{lines, &found->second};
    std::string_view unread;
    for (const std::string_view line : lines->Lines()) {
        if (byGender) {
            const std::string_view field = TLineFields(line)[0];
            if (!ReadsAsSurname(field)) {
                if (unread.empty())
                    unread = line;
                continue;
            }
            if (!BorneBy(field, gender))
                continue;
        }
        if (!byOrigin || PassesFilters(line, kind, filter.Origin, filter.Culture))
            found->second.push_back(line);
    }
    if (!unread.empty())
        TellOnce(fileName,
                 "Line " + std::to_string(lines->LineNumber(unread)) + " of " + Quoted(FDataDir + fileName) +
                     " is left out: a surname is NAME, MALE/FEMALE, MALE/ or /FEMALE, with one \"/\" "
                     "at most.");
    return TDrawLines{lines, &found->second};
}

TLineFields TNameDatabase::PickedFields(std::string_view line, std::optional<TGender> surnameOf) const
{
    const auto keep = [&] {
        const TLineFields fields(line);
        return surnameOf ? fields.KeptSurnameFields(*surnameOf) : fields.KeptFields();
    };
    if (line.size() <= RecutLength)
        return keep();
    auto [found, added] = FPickedFields.try_emplace(
        {line.data(), surnameOf ? static_cast<int>(*surnameOf) : -1}, std::string_view());
    if (added)
        found->second = keep();
    return found->second;
}

std::string_view TNameDatabase::KeptText(std::string_view text, size_t width) const
{
    if (text.size() <= width || text.size() <= RecutLength)
        return Kept(text, width);
    auto [found, added] = FValidUtf8.try_emplace({text.data(), text.size()}, false);
    if (added)
        found->second = IsValidUtf8(text);
    return text.substr(0, FitPrefixLength(text, width, found->second));
}

void TNameDatabase::TellOnce(const std::string& subject, const std::string& text) const
{
    if (FTold.insert(subject).second)
        FMessages.ShowMessage(text);
}

std::optional<TNameDatabase::TDrawLines> TNameDatabase::NameLines(const std::string& fileName, TListKind kind,
                                                                  TGender gender, const TNameFilter& filter,
                                                                  const char* missingMessage) const
{
    auto lines = DrawLines(fileName, kind, gender, filter);
    if (!lines)
        FMessages.ShowMessage(missingMessage);
    return lines;
}

const TNonEmptyLines* TNameDatabase::NameList(const std::string& fileName, const char* missingMessage) const
{
    const TNonEmptyLines* lines = List(fileName);
    if (!lines)
        FMessages.ShowMessage(missingMessage);
    return lines;
}

std::vector<TNameDatabase::TCultureCount> TNameDatabase::Cultures() const
{
    struct TFile
    {
        const char* Name;
        TListKind Kind;
        size_t TCultureCount::*Count;
    };
    static const TFile Files[] = {{"Male_Names.dat", lkFirstNames, &TCultureCount::Male},
                                  {"Female_Names.dat", lkFirstNames, &TCultureCount::Female},
                                  {"Names.dat", lkFirstNames, &TCultureCount::Any},
                                  {"LastNames.dat", lkSurnames, &TCultureCount::Surnames}};
    std::vector<TCultureCount> cultures;
    const auto find = [&](std::string_view culture) -> TCultureCount& {
        for (TCultureCount& known : cultures)
            if (SameText(known.Culture, culture))
                return known;
        return cultures.emplace_back(TCultureCount{std::string(culture)});
    };
    for (const TFile& file : Files)
        if (const TNonEmptyLines* lines = List(file.Name))
            for (const std::string_view line : lines->Lines())
                if (const std::string_view culture = LineCulture(line, file.Kind); !culture.empty())
                    ++(find(culture).*file.Count);
    std::sort(cultures.begin(), cultures.end(), [](const TCultureCount& a, const TCultureCount& b) {
        return UpperCase(a.Culture) < UpperCase(b.Culture);
    });
    return cultures;
}

std::optional<size_t> TNameDatabase::FirstNameLineCount(const std::string& genderPrefix,
                                                        const TNameFilter& filter) const
{
    const auto lines = DrawLines(genderPrefix + "Names.dat", lkFirstNames, TGender::None, filter);
    return lines ? std::optional(lines->Count()) : std::nullopt;
}

std::optional<size_t> TNameDatabase::SurnameLineCount(TGender gender, const TNameFilter& filter) const
{
    const auto lines = DrawLines("LastNames.dat", lkSurnames, gender, filter);
    return lines ? std::optional(lines->Count()) : std::nullopt;
}

std::optional<size_t> TNameDatabase::DistinctFirstNames(const std::string& genderPrefix,
                                                        const TNameFilter& filter) const
{
    const auto lines = DrawLines(genderPrefix + "Names.dat", lkFirstNames, TGender::None, filter);
    if (!lines)
        return std::nullopt;
    std::set<std::string, std::less<>> names;
    for (size_t k = 0; k < lines->Count(); ++k) {
        const std::string_view name = Kept(TLineFields(lines->Line(k))[0]);
        if (name.find('-') == std::string_view::npos) {
            names.emplace(name);
            continue;
        }
        ForEachSpelling(name, [&](std::string_view spelling) {
            names.emplace(spelling);
            return true;
        });
    }
    return names.size();
}

std::optional<size_t> TNameDatabase::DistinctSurnames(TGender gender, const TNameFilter& filter) const
{
    const auto lines = DrawLines("LastNames.dat", lkSurnames, gender, filter);
    if (!lines)
        return std::nullopt;
    std::set<std::string, std::less<>> names;
    for (size_t k = 0; k < lines->Count(); ++k)
        names.insert(ProperCaseLower(std::string(Kept(SurnameForm(TLineFields(lines->Line(k))[0], gender)))));
    return names.size();
}

void TNameDatabase::PickFirstName(TRandom& random, const std::string& genderPrefix, TNameEntry& entry,
                                  const TNameFilter& filter) const
{
    const auto lines =
        NameLines(genderPrefix + "Names.dat", lkFirstNames, TGender::None, filter, FirstNameError);
    if (!lines)
        return;
    const TLineFields fields = PickedFields(DrawLine(*lines, random));
    entry.Name = fields[0];
    entry.Meaning = fields[1];
    // The variants are those of the name as stored, after the cut to the record's width.
    if (entry.Name.find('-') != std::string::npos)
        entry.Name = DrawVariant(entry.Name, random);
}

void TNameDatabase::FindFirstName(std::string_view name, const std::string& genderPrefix,
                                  TNameEntry& entry) const
{
    const TNonEmptyLines* lines = NameList(genderPrefix + "Names.dat", FirstNameError);
    if (!lines)
        return;
    ForEachLine(lines->Text(), [&](std::string_view line) {
        // A blank line is no entry, as for the pickers and the browse pages.
        if (line.empty())
            return true;
        const TLineFields fields(line);
        const std::string_view field = fields[0];
        if (field.find('-') != std::string_view::npos) {
            bool found = false;
            ForEachSpelling(field, [&](std::string_view spelling) {
                found = SameText(spelling, name);
                if (found) {
                    entry.Name = Kept(spelling);
                    entry.Meaning = Kept(fields[1]);
                }
                return !found;
            });
            return !found;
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

void TNameDatabase::PickSurname(TRandom& random, TNameEntry& entry, TGender gender,
                                const TNameFilter& filter) const
{
    const auto lines = NameLines("LastNames.dat", lkSurnames, gender, filter, SurnameError);
    if (!lines)
        return;
    const TLineFields fields = PickedFields(DrawLine(*lines, random), gender);
    // A surname without "|" gives two fields: Name and Origin are written before reading the
    // meaning fails.
    entry.Name = fields[0];
    entry.Origin = fields[1];
    entry.Meaning = fields[2];
}

void TNameDatabase::FindSurname(std::string_view name, TNameEntry& entry) const
{
    const TNonEmptyLines* lines = NameList("LastNames.dat", SurnameError);
    if (!lines)
        return;
    // Every line is examined and the last match wins: names are added or corrected by appending a
    // line, and the appended line is the one the lookup shows.
    ForEachLine(lines->Text(), [&](std::string_view line) {
        if (line.empty())
            return true;
        const TLineFields fields(line);
        std::string_view match;
        bool found = SameText(fields[0], name);
        if (found)
            match = fields[0];
        else
            ForEachSurnameForm(fields[0], [&](std::string_view form) {
                if (!found && SameText(form, name)) {
                    found = true;
                    match = form;
                }
            });
        if (found) {
            // A line without an origin: Name and Origin are written before reading the meaning fails.
            entry.Name = Kept(match);
            entry.Origin = Kept(fields[1]);
            entry.Meaning = Kept(fields[2]);
        }
        return true;
    });
}

std::string TNameDatabase::PickRandomLine(TRandom& random, const std::string& fileName, size_t width) const
{
    const auto lines = DrawLines(fileName, lkValues);
    if (!lines)
        return {};
    // A draw past the end (an empty file) gives an empty text.
    const auto index = static_cast<size_t>(random.Random(static_cast<int32_t>(lines->Count())));
    return index < lines->Count() ? std::string(KeptText(lines->Line(index), width)) : std::string();
}

const std::vector<TTraitLine>* TNameDatabase::TraitLines(const std::string& fileName) const
{
    if (const auto found = FTraitLines.find(fileName); found != FTraitLines.end())
        return &found->second;
    const TNonEmptyLines* lines = List(fileName);
    if (!lines)
        return nullptr;
    std::vector<TTraitLine>& traits = FTraitLines[fileName];
    traits.reserve(lines->Count());
    std::optional<size_t> unfit;
    for (const std::string_view line : lines->Lines()) {
        traits.push_back(ReadTraitLine(line));
        if (traits.back().FitsNoAge() && !unfit)
            unfit = traits.size() - 1;
    }
    if (unfit) {
        const std::string_view line = lines->Lines()[*unfit];
        const TTraitLine& trait = traits[*unfit];
        TellOnce(fileName + "|marks",
                 "Line " + std::to_string(lines->LineNumber(line)) + " of " + Quoted(FDataDir + fileName) +
                     " is left out: its age mark " + Quoted(line.substr(trait.Text.size() + 1)) +
                     " fits no age" +
                     (trait.MinAge > trait.MaxAge
                          ? " (the first age is above the second)."
                          : " (no character is older than " + std::to_string(OldestAge) + ")."));
    }
    return &traits;
}

const TTraitLine* TNameDatabase::DrawTraitLine(TRandom& random, const std::string& fileName) const
{
    const std::vector<TTraitLine>* traits = TraitLines(fileName);
    if (!traits)
        return nullptr;
    const auto index = static_cast<size_t>(random.Random(static_cast<int32_t>(traits->size())));
    return index < traits->size() ? &(*traits)[index] : nullptr;
}

std::string TNameDatabase::TraitForAge(TRandom& random, const std::string& fileName, const TTraitLine* drawn,
                                       int age, size_t width) const
{
    if (!drawn)
        return {};
    if (drawn->Fits(age))
        return std::string(KeptText(drawn->Text, width));
    // The line drawn came from this file, which is therefore read.
    const std::vector<TTraitLine>& traits = *TraitLines(fileName);
    const auto fitting = static_cast<int32_t>(std::count_if(
        traits.begin(), traits.end(), [age](const TTraitLine& trait) { return trait.Fits(age); }));
    int32_t index = random.Random(fitting);
    if (fitting == 0) {
        TellOnce(fileName + "|age", "No line of " + Quoted(FDataDir + fileName) + " fits the age " +
                                        std::to_string(age) + ": the trait is left empty.");
        return {};
    }
    for (const TTraitLine& trait : traits)
        if (trait.Fits(age) && index-- == 0)
            return std::string(KeptText(trait.Text, width));
    return {};
}

const TNumerologyTable* TNameDatabase::NumerologyTable() const
{
    if (!FNumerology)
        FNumerology = ReadNumerologyTable(FDataDir, &FNumerologyReadError);
    return *FNumerology ? &**FNumerology : nullptr;
}

std::string TNameDatabase::GetNumerology(std::string_view text) const
{
    const TNumerologyTable* table = NumerologyTable();
    if (!table) {
        FMessages.ShowMessage(NumerologyMissingMessage);
        return {};
    }
    return table->Reading(text);
}
