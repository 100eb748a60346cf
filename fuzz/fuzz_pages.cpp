// The page builders on one fuzzed list file that stands for every list of the database: the four
// browse pages, the lookups and their pages against the reference rules, then Go for each gender,
// whose names must come from the list, and the character sheet of what it drew.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BrowsePages.h"
#include "CharacterSheet.h"
#include "Errors.h"
#include "FuzzFolder.h"
#include "Generator.h"
#include "LookupPages.h"
#include "Random.h"
#include "Reference.h"

namespace {
// The random source the database objects draw from.
TRandom Source;

class TNoMessages : public IMessages
{
public:
    void ShowMessage(const std::string&) override { Ref::Expect(false); }
};

// The messages of one Go, which the reference predicts.
class TKeptMessages : public IMessages
{
public:
    void ShowMessage(const std::string& text) override { Shown.push_back(text); }
    std::vector<std::string> Shown;
};

// Readings with markup in them, so the pages must escape them.
const char* const Table = "[Table]\n1=AJS\n2=BKT\n3=A<\n4=x y\n5=&|\n6=\xC3\xA9\n[Numerology]\n0=r0 <i>\n"
                          "1=r1 & co\n2=\"r2\"\n3=r3\n4=r4\n5=r5\n6=r6\n7=r7\n8=r8\n9=r9\n";

// Every list the database has is a link to one file, list.dat.
void PrepareFolder(const TFuzzFolder& folder)
{
    folder.Write(NumerologyFileName, Table);
    folder.Write("list.dat", "");
    std::vector<std::string> names = {"Male_Names.dat", "Female_Names.dat", "Names.dat", "LastNames.dat",
                                      "Skills.dat"};
    for (const char* prefix : {"", "Male_", "Female_"})
        for (const char* trait : {"EyeColor.dat", "FaceShape.dat", "HairColor.dat", "Mouth.dat", "Nose.dat"})
            names.push_back(std::string(prefix) + trait);
    for (const std::string& name : names)
        folder.Link(name, "list.dat");
}

const TFuzzFolder& Folder()
{
    static const TFuzzFolder folder("fuzz_pages");
    static const bool prepared = (PrepareFolder(folder), true);
    (void)prepared;
    return folder;
}

const Ref::Table& Readings()
{
    static const Ref::Table table{Ref::Ini(Table)};
    return table;
}

std::string ReadingCell(std::string_view name)
{
    return Ref::Escape(Ref::Cut(Readings().Reading(name)));
}

struct TExpectedRows
{
    std::vector<std::string> Rows;
    bool Fails = false; // a surname line without an origin
};

TExpectedRows BrowseRowsOf(const std::vector<std::string>& lines, bool surnames)
{
    TExpectedRows expected;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = Ref::Fields(line);
        if (surnames && f.size() < 3) {
            expected.Fails = true;
            return expected;
        }
        const std::string name = Ref::Cut(f[0]);
        std::string row = "<TR><TD>" + Ref::Escape(name) + "</TD>";
        if (surnames)
            row += "<TD>" + Ref::Escape(Ref::Cut(f[1])) + "</TD><TD>" + Ref::Escape(Ref::Cut(f[2])) + "</TD>";
        else
            row += "<TD>" + Ref::Escape(Ref::Cut(f[1])) + "</TD>";
        expected.Rows.push_back(row + "<TD>" + ReadingCell(name) + "</TD></TR>");
    }
    return expected;
}

void CheckBrowse(const TNameDatabase& db, TBrowseList list, const std::vector<std::string>& lines)
{
    const TExpectedRows expected = BrowseRowsOf(lines, BrowseHasOrigin(list));
    try {
        const auto rows = BrowseRows(list, db);
        Ref::Expect(!expected.Fails && rows);
        const TPage page = BuildBrowsePage(list, *rows);
        Ref::Expect(page.size() == expected.Rows.size() + 6);
        Ref::Expect(std::equal(expected.Rows.begin(), expected.Rows.end(), page.begin() + 4));
        Ref::Expect(page[1] == "<BODY>" && page.back() == "</BODY></HTML>");
    } catch (const EStringListError& e) {
        Ref::Expect(expected.Fails && std::string(e.what()) == "List index out of bounds (2)");
    }
}

struct TFirstNameFound
{
    std::string Name = "Old";
    std::string Meaning = "Kept";
    bool Matched = false;
};

// What FindFirstName gives on a slot holding Old/Kept: blank lines are no entry, the first match
// ends the search, a line that does not match clears the name unless it lists spellings.
TFirstNameFound FirstNameFound(const std::vector<std::string>& lines, std::string_view key)
{
    TFirstNameFound found;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = Ref::Fields(line);
        if (f[0].find('-') != std::string::npos) {
            for (const std::string& piece : Ref::Split(f[0], '-'))
                if (!piece.empty() && Ref::SameText(piece, key))
                    return {Ref::Cut(piece), Ref::Cut(f[1]), true};
            continue;
        }
        if (Ref::SameText(f[0], key))
            return {Ref::Cut(f[0]), Ref::Cut(f[1]), true};
        found.Name.clear();
    }
    return found;
}

void CheckFirstNameLookup(const TNameDatabase& db, const std::vector<std::string>& lines,
                          const std::string& key)
{
    const TFirstNameFound expected = FirstNameFound(lines, key);
    const std::string& name = expected.Name;
    const std::string& meaning = expected.Meaning;
    TNameEntry slot{"Old", "Origin", "Kept"};
    db.FindFirstName(key, "Male_", slot);
    Ref::Expect(slot.Name == name && slot.Meaning == meaning && slot.Origin == "Origin");

    const std::optional<TNameLookup> lookup = LookUpFirstName(db, key, "Female_");
    const std::optional<TPage> page =
        lookup ? std::optional(BuildNameLookupPage(*lookup, false)) : std::nullopt;
    const bool found = expected.Matched && !name.empty();
    Ref::Expect(page.has_value() == found);
    if (found)
        Ref::Expect(*page ==
                    TPage{"<HTML><HEAD><TITLE>Lookup For " + Ref::Escape(name) + "</TITLE></HEAD><BODY>",
                          "<BODY>", "<H1 align=\"center\">" + Ref::Escape(name) + "</H1>",
                          "<P><B>Meaning:</B>" + Ref::Escape(meaning) + "</P>",
                          "<P><B>Numerology:</B>" + ReadingCell(name) + "</P>", "</BODY></HTML>"});
}

void CheckSurnameLookup(const TNameDatabase& db, const std::vector<std::string>& lines,
                        const std::string& key)
{
    // Every line is examined and the last match wins; a matching line without an origin fails
    // after its name and origin were written.
    TNameEntry expected{"Old", "Old", "Old"};
    bool fails = false;
    bool matched = false;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = Ref::Fields(line);
        // The field as written, or either side of its first "/".
        std::string match = f[0];
        if (!Ref::SameText(f[0], key)) {
            const size_t slash = f[0].find('/');
            if (slash == std::string::npos)
                continue;
            const std::string male = f[0].substr(0, slash), female = f[0].substr(slash + 1);
            if (!male.empty() && Ref::SameText(male, key))
                match = male;
            else if (!female.empty() && Ref::SameText(female, key))
                match = female;
            else
                continue;
        }
        matched = true;
        expected.Name = Ref::Cut(match);
        expected.Origin = Ref::Cut(f[1]);
        if (f.size() < 3) {
            fails = true;
            break;
        }
        expected.Meaning = Ref::Cut(f[2]);
    }
    TNameEntry slot{"Old", "Old", "Old"};
    try {
        db.FindSurname(key, slot);
        Ref::Expect(!fails);
    } catch (const EStringListError&) {
        Ref::Expect(fails);
    }
    Ref::Expect(slot == expected);
    if (fails)
        return;
    const std::optional<TNameLookup> lookup = LookUpSurname(db, key);
    const std::optional<TPage> page =
        lookup ? std::optional(BuildNameLookupPage(*lookup, true)) : std::nullopt;
    const bool found = matched && !expected.Name.empty();
    Ref::Expect(page.has_value() == found);
    if (found)
        Ref::Expect((*page)[3] == "<P><B>Origin:</B>" + Ref::Escape(expected.Origin) + "</P>" &&
                    (*page)[5] == "<P><B>Numerology:</B>" + ReadingCell(expected.Name) + "</P>");
}

void CheckNumerologyLookup(const TNameDatabase& db, const std::string& text)
{
    const TNumerologyLookup lookup = LookUpNumerology(text, db);
    Ref::Expect(lookup.Numerology == Readings().Reading(text));
    std::vector<std::pair<std::string, std::string>> words;
    if (text.find(' ') != std::string::npos)
        for (const std::string& piece : Ref::Split(text, ' ')) {
            size_t b = 0;
            size_t e = piece.size();
            while (b < e && static_cast<unsigned char>(piece[b]) <= ' ')
                ++b;
            while (e > b && static_cast<unsigned char>(piece[e - 1]) <= ' ')
                --e;
            if (!piece.empty())
                words.emplace_back(piece.substr(b, e - b), Readings().Reading(piece.substr(b, e - b)));
        }
    Ref::Expect(lookup.Words == words);
    Ref::Expect(BuildNumerologyPage(lookup).size() == words.size() + 5);
}

// The names Go can draw from the lines: a first name's spellings as cut to the record, a surname
// proper-cased.
std::set<std::string> FirstNamesOf(const std::vector<std::string>& lines)
{
    std::set<std::string> names;
    for (const std::string& line : lines) {
        const std::string name = Ref::Cut(Ref::Fields(line)[0]);
        if (name.find('-') == std::string::npos) {
            names.insert(name);
            continue;
        }
        const std::vector<std::string> pieces = Ref::Split(name, '-');
        bool any = false;
        for (const std::string& piece : pieces)
            if (!piece.empty()) {
                names.insert(piece);
                any = true;
            }
        if (!any)
            names.insert("");
    }
    return names;
}

// The form of a surname field a gender bears: "M/F" is M for a man, F for a woman, the first
// non-empty one for no gender; a field without "/" is the name of all.
std::string SurnameFormOf(const std::string& field, int gender)
{
    const size_t slash = field.find('/');
    if (slash == std::string::npos)
        return field;
    const std::string male = field.substr(0, slash), female = field.substr(slash + 1);
    return gender == 0 ? male : gender == 1 ? female : male.empty() ? female : male;
}

// A trait line "text|A-B" (A and B up to three digits, one of them may be left out) fits ages A to
// B and shows its text; any other line is shown whole for every age.
struct TRefTrait
{
    std::string Text;
    int Min = 0;
    int Max = 1000;
    // No age of 0 to 254 fits.
    bool Unfit() const { return Min > Max || Min > 254; }
};
TRefTrait TraitOf(const std::string& line)
{
    const size_t bar = line.rfind('|');
    if (bar == std::string::npos)
        return {line};
    const std::string mark = line.substr(bar + 1);
    const size_t dash = mark.find('-');
    if (dash == std::string::npos)
        return {line};
    const std::string bounds[] = {mark.substr(0, dash), mark.substr(dash + 1)};
    if (bounds[0].empty() && bounds[1].empty())
        return {line};
    for (const std::string& bound : bounds)
        if (bound.size() > 3 || bound.find_first_not_of("0123456789") != std::string::npos)
            return {line};
    return {line.substr(0, bar), bounds[0].empty() ? 0 : std::stoi(bounds[0]),
            bounds[1].empty() ? 1000 : std::stoi(bounds[1])};
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The messages a Go tells of the lines, in order: the first surname line with more than one "/",
// then for each trait file the first line whose mark fits no age; which trait has no line for the
// age is known only after the Go.
std::vector<std::string> LineMessages(const std::vector<std::string>& all, const std::string& prefix,
                                      bool physical)
{
    const char* const traitFiles[] = {"EyeColor.dat", "FaceShape.dat", "HairColor.dat", "Mouth.dat",
                                      "Nose.dat"};
    std::vector<std::string> messages;
    const std::string dir = Folder().Dir();
    for (size_t k = 0; k < all.size(); ++k) {
        const std::string name = Ref::Fields(all[k])[0];
        if (!all[k].empty() && std::count(name.begin(), name.end(), '/') > 1) {
            messages.push_back(
                "Line " + std::to_string(k + 1) + " of " + Quoted(dir + "LastNames.dat") +
                " is left out: a surname is NAME, MALE/FEMALE, MALE/ or /FEMALE, with one \"/\" at "
                "most.");
            break;
        }
    }
    if (!physical)
        return messages;
    for (size_t k = 0; k < all.size(); ++k) {
        const TRefTrait trait = TraitOf(all[k]);
        if (all[k].empty() || !trait.Unfit())
            continue;
        for (const char* file : traitFiles)
            messages.push_back("Line " + std::to_string(k + 1) + " of " + Quoted(dir + prefix + file) +
                               " is left out: its age mark " + Quoted(all[k].substr(all[k].rfind('|') + 1)) +
                               " fits no age" +
                               (trait.Min > trait.Max ? " (the first age is above the second)."
                                                      : " (no character is older than 254)."));
        break;
    }
    return messages;
}

void CheckGo(const std::vector<std::string>& all, const std::vector<std::string>& lines, uint32_t seed)
{
    // One Go an input: the input's hash picks the gender, the forename count and the physique.
    const int gender = static_cast<int>(seed % 3);
    bool shortSurname = false;
    std::set<std::string> surnames;
    std::vector<TRefTrait> traits;
    std::set<std::string> values255;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = Ref::Fields(line);
        // A name of more than one "/" is nobody's; one of "/" alone too, for every gender. The
        // form is taken from the whole name, then cut.
        const std::string form = SurnameFormOf(f[0], gender);
        if (std::count(f[0].begin(), f[0].end(), '/') < 2 &&
            (!form.empty() || f[0].find('/') == std::string::npos)) {
            shortSurname |= f.size() < 3;
            surnames.insert(Ref::ProperCase(Ref::Cut(form), true));
        }
        traits.push_back(TraitOf(line));
        values255.insert(Ref::Cut(line));
    }
    const std::set<std::string> firstNames = FirstNamesOf(lines);
    const bool mayFail = lines.empty() || shortSurname || surnames.empty();

    TKeptMessages messages;
    const TGenerationLimits limits;
    const bool physical = (seed >> 8) % 2 == 1;
    const TDrawOptions options{GenderOf(gender), 1 + static_cast<int>((seed >> 4) % 10), physical};
    TCharacter record{};
    Source.SetState(seed);
    try {
        const TNameDatabase db(Folder().Dir(), messages);
        Ref::Expect(!GenerateCharacter({db, Source, limits}, options, record));
    } catch (const EStringListError&) {
        Ref::Expect(mayFail);
        return;
    }
    // A batch indexes every line first; the draws and the messages must not change.
    TKeptMessages batchMessages;
    TCharacter again{};
    Source.SetState(seed);
    TNameDatabase batch(Folder().Dir(), batchMessages);
    batch.ExpectManyDraws();
    Ref::Expect(!GenerateCharacter({batch, Source, limits}, options, again));
    Ref::Expect(std::memcmp(&record, &again, sizeof record) == 0);
    Ref::Expect(batchMessages.Shown == messages.Shown);

    // Every trait file is the list: when no line fits the age, each trait tells so.
    std::vector<std::string> expected = LineMessages(all, GenderPrefix(GenderOf(gender)), physical);
    if (physical && !lines.empty() && std::none_of(traits.begin(), traits.end(), [&](const TRefTrait& trait) {
            return record.Physique.Age >= trait.Min && record.Physique.Age <= trait.Max;
        }))
        for (const char* file : {"EyeColor.dat", "FaceShape.dat", "HairColor.dat", "Mouth.dat", "Nose.dat"})
            expected.push_back(
                "No line of " + Quoted(Folder().Dir() + GenderPrefix(GenderOf(gender)) + file) +
                " fits the age " + std::to_string(record.Physique.Age) + ": the trait is left empty.");
    Ref::Expect(messages.Shown == expected);

    for (int k = 0; k < options.ForenameCount; ++k) {
        const TNameSlot& slot = record.Forenames[k];
        Ref::Expect(firstNames.count(slot.Name.Str()) == 1);
        Ref::Expect(slot.Numerology.Str() == Ref::Cut(Readings().Reading(slot.Name.View())));
    }
    Ref::Expect(surnames.count(record.Surname.Name.Str()) == 1);
    for (const TSkillSlot& skill : record.Skills)
        Ref::Expect(values255.count(skill.Name.Str()) == 1 && skill.Level < 100);
    if (physical) {
        const TPhysique& body = record.Physique;
        // One of the lines that fit the age, or nothing when none does.
        std::set<std::string> fitting;
        for (const TRefTrait& trait : traits)
            if (body.Age >= trait.Min && body.Age <= trait.Max)
                fitting.insert(Ref::Cut(trait.Text, 25));
        if (fitting.empty())
            fitting.insert("");
        for (const auto* trait : {&body.EyeColor, &body.FaceShape, &body.HairColor, &body.Mouth, &body.Nose})
            Ref::Expect(fitting.count(trait->Str()) == 1);
        const int feet = body.Height.View()[0] - '0';
        Ref::Expect(gender == 0 ? feet >= 5 && feet < 7 : feet >= 4 && feet < 6);
        Ref::Expect(body.Age < 40);
    }
    const std::string surnameLine = "<P><B>Name:</B>" + Ref::Escape(record.Surname.Name.View()) + "<BR>";
    for (int mode = nmOff; mode <= nmAllNames; ++mode) {
        const TPage sheet = BuildCharacterSheet(record, TNumerologyMode(mode), physical);
        Ref::Expect(std::any_of(sheet.begin(), sheet.end(),
                                [&](const std::string& line) { return line.rfind(surnameLine, 0) == 0; }));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Folder().Write("list.dat", bytes);
    // Surname picks seed the random source from the clock: a fixed clock keeps every run the same.
    Source.SetRandomizeSource([] { return 43210u; });

    const std::vector<std::string> all = Ref::Lines(bytes);
    const std::vector<std::string> lines = Ref::NonEmptyLines(bytes);
    TNoMessages messages;
    const TNameDatabase db(Folder().Dir(), messages);
    for (const TBrowseList list :
         {TBrowseList::Male, TBrowseList::Female, TBrowseList::Surnames, TBrowseList::Any})
        CheckBrowse(db, list, lines);

    // Keys: the empty text, a stretch of the input, and names and spellings of the list in other
    // cases.
    std::vector<std::string> keys{"", std::string(bytes.substr(0, 8))};
    if (!lines.empty()) {
        keys.push_back(Ref::Fields(lines.front())[0]);
        keys.push_back(Ref::Upper(Ref::Fields(lines[lines.size() / 2])[0]));
        const std::vector<std::string> pieces = Ref::Split(Ref::Fields(lines.back())[0], '-');
        if (!pieces.empty())
            keys.push_back(pieces.back());
    }
    for (const std::string& key : keys) {
        CheckFirstNameLookup(db, lines, key);
        CheckSurnameLookup(db, lines, key);
        CheckNumerologyLookup(db, key);
    }

    uint32_t seed = 2166136261u;
    for (char c : bytes)
        seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
    CheckGo(all, lines, seed);
    return 0;
}
