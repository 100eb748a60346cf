#include <QTest>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <set>

#include "Files.h"
#include "Fixture.h"
#include "NameDatabase.h"
#include "NameForms.h"
#include "Numerology.h"
#include "ProfileIni.h"
#include "RecordingMessages.h"
#include "Utf8.h"
#include "uStrTools.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

namespace {
// The random source the database objects of these tests draw from.
TRandom Source;

const std::string Db = TESSARIN_SOURCE_DB "/";
// The database's description beside the database folder lists the cultures with their counts; the data
// must match it.
const std::string DatabaseDoc = TESSARIN_SOURCE_DB "/../docs/database.md";

enum TFormat
{
    FirstNames,
    Surnames,
    Traits,
    Skills
};

// The count columns of the documented culture table, one per name file.
enum TColumn
{
    NoColumn = -1,
    MaleColumn,
    FemaleColumn,
    AnyColumn,
    SurnameColumn,
    ColumnCount
};

using TCultureCounts = std::map<std::string, std::array<int, ColumnCount>>;

std::string Where(const std::string& file, size_t index)
{
    return file + " line " + std::to_string(index + 1);
}

// The pieces of text between delimiters, empty ones kept (SplitString drops an empty last piece).
std::vector<std::string> Pieces(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t pos; (pos = text.find(delimiter, start)) != std::string::npos; start = pos + 1)
        pieces.push_back(text.substr(start, pos - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A count cell, or -1 when the cell holds anything but digits.
int CountCell(const std::string& cell)
{
    if (cell.empty() || cell.size() > 6 || cell.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(cell);
}

// The rows of the table headed "| Culture |" in the description's database section; the totals row
// (its culture in bold) is left out. A row whose counts do not read as numbers holds -1 there.
TCultureCounts DocumentedCultures(std::vector<std::string>& order)
{
    TCultureCounts cultures;
    bool inSection = false;
    bool inTable = false;
    for (const std::string& line : LinesOf(ReadFileBytes(DatabaseDoc))) {
        if (line.rfind("## ", 0) == 0) {
            inSection = line == "## The database (`DB/`)";
            inTable = false;
            continue;
        }
        if (!inSection)
            continue;
        if (line.rfind("| Culture |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable || line.rfind("|", 0) != 0) {
            inTable = false;
            continue;
        }
        std::vector<std::string> cells = Pieces(line, '|');
        if (cells.size() != ColumnCount + 3) // the blanks before the first and after the last bar
            continue;
        const std::string culture = Trimmed(cells[1]);
        if (culture.empty() || culture.front() == '-' || culture.front() == '*')
            continue;
        std::array<int, ColumnCount> counts;
        for (int column = 0; column < ColumnCount; ++column)
            counts[column] = CountCell(Trimmed(cells[column + 2]));
        order.push_back(culture);
        cultures[culture] = counts;
    }
    return cultures;
}

// The culture a first name's meaning ends with: "Russian" of "... (Russian, from Hebrew)" or of
// "... (Russian)"; empty when the meaning ends otherwise.
std::string FirstNameCulture(const std::string& meaning)
{
    const size_t open = meaning.rfind(" (");
    if (open == std::string::npos || meaning.back() != ')')
        return {};
    std::string label = meaning.substr(open + 2, meaning.size() - open - 3);
    const size_t from = label.find(", from ");
    if (from != std::string::npos) {
        if (from + 7 == label.size())
            return {};
        label.resize(from);
    }
    return label;
}

// The parent a patronymic's meaning names: "Bjorn" of "son or daughter of Bjorn (Icelandic)"; empty
// when the meaning names none.
std::string ParentNamed(const std::string& meaning)
{
    const size_t of = meaning.find(" of ");
    if (of == std::string::npos || (meaning.rfind("son", 0) != 0 && meaning.rfind("daughter", 0) != 0))
        return {};
    const size_t start = of + 4;
    return meaning.substr(start, meaning.find_first_of(" ,(", start) - start);
}

// One name of a parent in two spellings, the shorter a stem of the longer (Olaf and Olafur).
bool SameParent(const std::string& a, const std::string& b)
{
    return !a.empty() && !b.empty() && (a.rfind(b, 0) == 0 || b.rfind(a, 0) == 0);
}

// Plain Latin letters, blank, apostrophe and hyphen: every letter counts in a numerology reading.
bool IsPlainName(const std::string& name)
{
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '\'' || c == '-'))
            return false;
    return true;
}
} // namespace

// Every shipped file read with the program's own readers, every line checked for its format, and
// the name files held to the documented culture table.
class TestShippedDatabase : public QObject
{
    Q_OBJECT

    TCultureCounts FCultures;

private slots:
    void initTestCase()
    {
        std::vector<std::string> order;
        FCultures = DocumentedCultures(order);
        QVERIFY2(!FCultures.empty(), "no culture table in the database section of docs/database.md");
        QCOMPARE(FCultures.size(), order.size()); // no culture listed twice
        for (const auto& [culture, counts] : FCultures)
            for (int count : counts)
                QVERIFY2(count >= 0, (culture + ": a count that is not a number").c_str());
    }

    void cultureTableHasFortyDeepCultures()
    {
        int deep = 0;
        for (const auto& [culture, counts] : FCultures)
            if (counts[MaleColumn] >= 30 && counts[FemaleColumn] >= 30 && counts[SurnameColumn] >= 30)
                ++deep;
        QVERIFY2(deep >= 40, qPrintable(QString("%1 cultures with 30 male, female and surnames").arg(deep)));
    }

    void listFiles_data()
    {
        QTest::addColumn<std::string>("file");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("Male_Names.dat")
            << "Male_Names.dat"s << int(FirstNames) << int(MaleColumn) << 3000 << INT_MAX;
        QTest::newRow("Female_Names.dat")
            << "Female_Names.dat"s << int(FirstNames) << int(FemaleColumn) << 3000 << INT_MAX;
        QTest::newRow("Names.dat") << "Names.dat"s << int(FirstNames) << int(AnyColumn) << 700 << INT_MAX;
        QTest::newRow("LastNames.dat")
            << "LastNames.dat"s << int(Surnames) << int(SurnameColumn) << 4000 << INT_MAX;
        for (const char* prefix : {"Male_", "Female_", ""})
            for (const char* trait :
                 {"EyeColor.dat", "FaceShape.dat", "HairColor.dat", "Mouth.dat", "Nose.dat"})
                QTest::newRow((prefix + std::string(trait)).c_str())
                    << prefix + std::string(trait) << int(Traits) << int(NoColumn) << 30 << 40;
        QTest::newRow("Skills.dat") << "Skills.dat"s << int(Skills) << int(NoColumn) << 160 << INT_MAX;
    }
    void listFiles()
    {
        QFETCH(std::string, file);
        QFETCH(int, format);
        QFETCH(int, column);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        const std::string bytes = ReadFileBytes(Db + file);
        QVERIFY2(IsValidUtf8(bytes), file.c_str());
        QVERIFY2(bytes.find('\r') == std::string::npos, (file + " has CR line ends").c_str());
        const std::vector<std::string> lines = LinesOf(bytes);
        QVERIFY2(int(lines.size()) >= minimum && int(lines.size()) <= maximum,
                 qPrintable(QString("%1 entries").arg(lines.size())));

        // Each spelling seen, with the culture of its line and whether it is a surname's form by gender.
        std::map<std::string, std::pair<std::string, bool>> seen;
        std::map<std::string, int> labels;
        std::vector<TTraitLine> traits;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const std::string where = Where(file, i);
            QVERIFY2(!line.empty(), (where + " is empty").c_str());
            QVERIFY2(line.front() != ' ' && line.back() != ' ', (where + " has blanks at an end").c_str());
            std::vector<std::string> names;
            std::string culture;
            switch (format) {
            case FirstNames:
            case Surnames: {
                const std::vector<std::string_view> fields = SplitFields(line, '|');
                const size_t expected = format == FirstNames ? 2 : 3;
                QVERIFY2(fields.size() == expected, (where + ": wrong number of fields").c_str());
                for (const std::string_view field : fields)
                    QVERIFY2(!field.empty() && field.size() <= 255,
                             (where + ": empty or long field").c_str());
                culture =
                    format == FirstNames ? FirstNameCulture(std::string(fields[1])) : std::string(fields[1]);
                QVERIFY2(FCultures.count(culture),
                         (where + ": culture \"" + culture + "\" is not in the documented table").c_str());
                ++labels[culture];
                if (format == FirstNames) {
                    names = Pieces(std::string(fields[0]), '-');
                    break;
                }
                // MALE/FEMALE, MALE/ or /FEMALE: one slash at most, and a form on one side of it.
                const std::vector<std::string> forms = Pieces(std::string(fields[0]), '/');
                QVERIFY2(forms.size() <= 2 && !(forms.size() == 2 && forms[0].empty() && forms[1].empty()),
                         (where + ": a surname is NAME, MALE/FEMALE, MALE/ or /FEMALE").c_str());
                ForEachSurnameForm(fields[0], [&](std::string_view form) { names.emplace_back(form); });
                break;
            }
            case Traits: {
                // A bar only as an age mark, whose text the sheet shows.
                const TTraitLine trait = ReadTraitLine(line);
                QVERIFY2(trait.Text.find('|') == std::string_view::npos,
                         (where + ": a bar that is no age mark").c_str());
                QVERIFY2(!trait.Text.empty() && trait.Text.size() <= 25,
                         (where + ": a trait of 1 to 25 bytes").c_str());
                QVERIFY2(!trait.FitsNoAge(), (where + ": an age mark no age fits").c_str());
                traits.push_back(trait);
                names = {std::string(trait.Text)};
                break;
            }
            case Skills:
                QVERIFY2(line.size() <= 255, (where + " is too long").c_str());
                names = {line};
                break;
            }
            for (const std::string& name : names) {
                QVERIFY2(!name.empty(), (where + ": empty variant").c_str());
                if (format == FirstNames || format == Surnames)
                    QVERIFY2(IsPlainName(name), (where + ": a name of more than plain letters").c_str());
                // A surname's form by gender may also be another culture's surname (Greek
                // Terzis/Terzi, Turkish Terzi), so that the family keeps both its forms.
                const bool form = format == Surnames && line.find('/') < line.find('|');
                const auto [earlier, added] = seen.try_emplace(UpperCase(name), culture, form);
                QVERIFY2(added || (format == Surnames && (form || earlier->second.second) &&
                                   earlier->second.first != culture),
                         (where + ": duplicate " + name).c_str());
            }
        }
        // Whatever the settings make the age, each trait file has a choice for it.
        if (format == Traits)
            for (int age = 0; age <= 120; ++age) {
                const auto fitting = std::count_if(
                    traits.begin(), traits.end(), [age](const TTraitLine& trait) { return trait.Fits(age); });
                QVERIFY2(fitting >= 15, qPrintable(QString("%1 traits fit age %2").arg(fitting).arg(age)));
            }
        if (column == NoColumn)
            return;
        for (const auto& [culture, counts] : FCultures) {
            const int count = labels.count(culture) ? labels.at(culture) : 0;
            QVERIFY2(count == 0 || count >= 5, (culture + " labels fewer than 5 entries").c_str());
            QVERIFY2(count == counts[column], qPrintable(QString("%1: %2 entries, docs/database.md says %3")
                                                             .arg(QString::fromStdString(culture))
                                                             .arg(count)
                                                             .arg(counts[column])));
        }
    }

    // An Icelandic or Norse patronymic written for one sex only ("Helgason/", "/Helgadottir") has a
    // line of its culture for the other sex that names the same parent: a son's name and a
    // daughter's come from one father.
    void patronymicsHaveTheOtherSexsForm()
    {
        struct TLine
        {
            std::string Male, Female, Culture, Parent;
        };
        std::vector<TLine> patronymics;
        for (const std::string& line : LinesOf(ReadFileBytes(Db + "LastNames.dat"))) {
            const std::vector<std::string> fields = Pieces(line, '|');
            const std::string parent = ParentNamed(fields[2]);
            if ((fields[1] == "Scandinavian" || fields[1] == "Norse") && !parent.empty())
                patronymics.push_back({std::string(SurnameForm(fields[0], TGender::Male)),
                                       std::string(SurnameForm(fields[0], TGender::Female)), fields[1],
                                       parent});
        }
        QVERIFY(patronymics.size() > 50);
        for (const TLine& one : patronymics) {
            if (!one.Male.empty() && !one.Female.empty())
                continue;
            const bool forMen = !one.Male.empty();
            const bool paired = std::any_of(patronymics.begin(), patronymics.end(), [&](const TLine& other) {
                return other.Culture == one.Culture && SameParent(other.Parent, one.Parent) &&
                       !(forMen ? other.Female : other.Male).empty();
            });
            QVERIFY2(paired, ((forMen ? one.Male : one.Female) + ": no " + (forMen ? "daughter" : "son") +
                              " of " + one.Parent + " among the " + one.Culture + " surnames")
                                 .c_str());
        }
    }

    // Greek women bear their family's name in its own form: no Greek surname is one sex's only.
    void greekSurnamesHaveBothForms()
    {
        int pairs = 0;
        for (const std::string& line : LinesOf(ReadFileBytes(Db + "LastNames.dat"))) {
            const std::vector<std::string> fields = Pieces(line, '|');
            if (fields[1] != "Greek" || fields[0].find('/') == std::string::npos)
                continue;
            ++pairs;
            QVERIFY2(!SurnameForm(fields[0], TGender::Male).empty() &&
                         !SurnameForm(fields[0], TGender::Female).empty(),
                     (fields[0] + ": a Greek surname with one form").c_str());
        }
        QVERIFY(pairs > 50);
    }

    // Spellings with the Old English ash and the elements aethel and aelf are the names of the
    // English before 1066 in their own form, which the database's description calls Anglo-Saxon.
    void oldEnglishSpellingsAreAngloSaxon()
    {
        int found = 0;
        for (const char* file : {"Male_Names.dat", "Female_Names.dat", "Names.dat"})
            for (const std::string& line : LinesOf(ReadFileBytes(Db + file))) {
                const std::vector<std::string> fields = Pieces(line, '|');
                for (const std::string& spelling : Pieces(fields[0], '-'))
                    if (spelling.rfind("Aethel", 0) == 0 || spelling.rfind("Aelf", 0) == 0) {
                        ++found;
                        QVERIFY2(FirstNameCulture(fields[1]) == "Anglo-Saxon",
                                 (std::string(file) + ": " + line).c_str());
                    }
            }
        QVERIFY(found > 10);
    }

    // Entries whose meaning once named the wrong thing, as the lookups give them.
    void meaningsFollowTheDictionaries_data()
    {
        QTest::addColumn<std::string>("file");
        QTest::addColumn<std::string>("name");
        QTest::addColumn<std::string>("meaning");
        // The Finnish form of Maria, which only sounds like marja, berry.
        QTest::newRow("Marja")
            << "Female_Names.dat"s
            << "Marja"s
            << "a form of Maria, traditionally read as beloved or bitter (Finnish, from Hebrew)"s;
        // Helgi's daughter: Helga's would be Helgudottir.
        QTest::newRow("Helgadottir") << "LastNames.dat"s
                                     << "Helgadottir"s
                                     << "daughter of Helgi"s;
    }
    void meaningsFollowTheDictionaries()
    {
        QFETCH(std::string, file);
        QFETCH(std::string, name);
        QFETCH(std::string, meaning);
        TRecordingMessages messages;
        const TNameDatabase db(Db, messages);
        TNameEntry entry;
        if (file == "LastNames.dat")
            db.FindSurname(name, entry);
        else
            db.FindFirstName(name, file.substr(0, file.find('N')), entry);
        QCOMPARE(entry.Name, name);
        QCOMPARE(entry.Meaning, meaning);
        QVERIFY(messages.Shown.empty());
    }

    void numerologyTableReadsEveryDigit()
    {
        const TProfileIni ini = TProfileIni::FromFile(Db + "Numerology.ini");
        std::set<char> letters;
        for (int row = 1; row <= 8; ++row) {
            const std::string value = ini.ReadString("Table", std::to_string(row), "");
            QVERIFY2(!value.empty(), qPrintable(QString("row %1").arg(row)));
            for (char c : value) {
                QVERIFY2(c >= 'A' && c <= 'Z',
                         qPrintable(QString("row %1 holds more than letters").arg(row)));
                QVERIFY2(letters.insert(c).second, qPrintable(QString("letter %1 twice").arg(c)));
            }
        }
        QCOMPARE(letters.size(), size_t(26));
        for (int digit = 0; digit <= 9; ++digit) {
            const std::string reading = ini.ReadString("Numerology", std::to_string(digit), "Unknown");
            QVERIFY2(reading != "Unknown" && !reading.empty(), qPrintable(QString("reading %1").arg(digit)));
        }
        TRecordingMessages messages;
        QVERIFY(!TNameDatabase(Db, messages).GetNumerology("Tessarin").empty());
        QVERIFY(messages.Shown.empty());
    }
};

QTEST_GUILESS_MAIN(TestShippedDatabase)
#include "tst_shippeddb.moc"
