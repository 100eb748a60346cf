#include <QDir>
#include <QFile>
#include <QTest>

#include <cstring>
#include <map>
#include <set>

#include "Errors.h"
#include "Files.h"
#include "Fixture.h"
#include "ListText.h"
#include "NameDatabase.h"
#include "Random.h"
#include "RecordingMessages.h"

using namespace std::string_literals;
using TLines = std::vector<std::string>;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(TLines)

namespace {
// The random source the database objects of these tests draw from.
TRandom Source;

enum TPicker
{
    FirstNamePicker,
    SurnamePicker,
    ValueLinePicker
};

const char* FileOf(TPicker picker)
{
    switch (picker) {
    case FirstNamePicker:
        return "Male_Names.dat";
    case SurnamePicker:
        return "LastNames.dat";
    case ValueLinePicker:
        return "Skills.dat";
    }
    return "";
}

// The state a source set to state is in after draws draws.
uint32_t StateAfterDraws(uint32_t state, int draws)
{
    TRandom random;
    random.SetState(state);
    for (int i = 0; i < draws; ++i)
        random.Random(1);
    return random.State();
}

// For each i in 0 .. k - 1, a state from which the draw after drawsBefore others gives i.
std::vector<uint32_t> StatesDrawingEach(int32_t k, int drawsBefore = 0)
{
    std::map<int32_t, uint32_t> found;
    TRandom random;
    for (uint32_t state = 1; static_cast<int32_t>(found.size()) < k; ++state) {
        random.SetState(StateAfterDraws(state, drawsBefore));
        found.emplace(random.Random(k), state);
    }
    std::vector<uint32_t> states;
    for (const auto& entry : found)
        states.push_back(entry.second);
    return states;
}

TNameEntry SlotOf(const std::string& name, const std::string& origin, const std::string& meaning)
{
    return {name, origin, meaning};
}

std::string Show(const TNameEntry& slot)
{
    return slot.Name + "/" + slot.Origin + "/" + slot.Meaning;
}

// The lines of a file of many lines with empty ones between, long enough to span several of the
// blocks the scanner counts in.
std::pair<std::string, TLines> ManyLines()
{
    std::string bytes;
    TLines lines;
    for (int i = 0; i < 3000; ++i) {
        lines.push_back("Skill number " + std::to_string(i));
        bytes += lines.back() + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\r\r" : "\n\n\n");
    }
    return {bytes, lines};
}
} // namespace

class TestNameDatabase : public QObject
{
    Q_OBJECT

    // Draws with the given state.
    std::string Pick(TPicker picker, const TFixtureDir& dir, uint32_t state)
    {
        TRecordingMessages messages;
        const TNameDatabase db(dir.Dir(), messages);
        TNameEntry slot = SlotOf("Old", "Old", "Old");
        switch (picker) {
        case FirstNamePicker:
            Source.SetState(state);
            db.PickFirstName(Source, "Male_", slot);
            return slot.Name + "/" + slot.Meaning;
        case SurnamePicker:
            Source.SetState(state);
            db.PickSurname(Source, slot);
            return Show(slot);
        case ValueLinePicker:
            Source.SetState(state);
            return db.PickRandomLine(Source, FileOf(picker));
        }
        return {};
    }

private slots:
    void cleanup() { Source.SetRandomizeSource({}); }

    void pickersDrawEachNonEmptyLineWithOneDraw_data()
    {
        QTest::addColumn<int>("picker");
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<TLines>("expected");

        QTest::newRow("first: one line") << int(FirstNamePicker) << "Anna|Grace"s << TLines{"Anna/Grace"};
        QTest::newRow("first: two lines give both")
            << int(FirstNamePicker) << "Anna|Grace\r\nBob|Gift\r\n"s << TLines{"Anna/Grace", "Bob/Gift"};
        QTest::newRow("first: empty lines never drawn, last line reachable")
            << int(FirstNamePicker) << "\r\nAnna|Grace\n\nEve\r\rBob|Gift|extra\r\n\r\n"s
            << TLines{"Anna/Grace", "Eve/", "Bob/Gift"};
        QTest::newRow("first: no trimming")
            << int(FirstNamePicker) << " Anna | Grace "s << TLines{" Anna / Grace "};
        QTest::newRow("first: name cut to 255 before its variants")
            << int(FirstNamePicker) << std::string(255, 'a') + "-Bob|Gift"s
            << TLines{std::string(255, 'a') + "/Gift"};
        QTest::newRow("surname: two lines give both")
            << int(SurnamePicker) << "Smith|English|Metalworker\nJones|Welsh|John's son\n"s
            << TLines{"Smith/English/Metalworker", "Jones/Welsh/John's son"};
        QTest::newRow("surname: empty lines never drawn, missing meaning")
            << int(SurnamePicker) << "\n\nSmith|English\r\n\r\nJones|Welsh|\r\n\r\n"s
            << TLines{"Smith/English/", "Jones/Welsh/"};

        QTest::newRow("value: one line") << int(ValueLinePicker) << "Blue"s << TLines{"Blue"};
        QTest::newRow("value: two lines give both")
            << int(ValueLinePicker) << "Blue\nGreen\n"s << TLines{"Blue", "Green"};
        QTest::newRow("value: last line without break")
            << int(ValueLinePicker) << "a\nb\nc"s << TLines{"a", "b", "c"};
        QTest::newRow("value: CR") << int(ValueLinePicker) << "a\rb\r"s << TLines{"a", "b"};
        QTest::newRow("value: CRLF") << int(ValueLinePicker) << "a\r\nb\r\n"s << TLines{"a", "b"};
        QTest::newRow("value: LF CR") << int(ValueLinePicker) << "a\n\rb"s << TLines{"a", "b"};
        QTest::newRow("value: NUL ends the text")
            << int(ValueLinePicker) << "a\nb\0c\nd\n"s << TLines{"a", "b"};
        QTest::newRow("value: NUL inside a line") << int(ValueLinePicker) << "ab\0cd\nef"s << TLines{"ab"};
        QTest::newRow("value: separators mean nothing")
            << int(ValueLinePicker) << " Jon-John | x \n"s << TLines{" Jon-John | x "};
        auto [bytes, lines] = ManyLines();
        QTest::newRow("value: many lines") << int(ValueLinePicker) << bytes << lines;
        bytes.insert(bytes.size() / 2 + 3, 1, '\0');
        lines.clear();
        for (const std::string& line : LinesOf(bytes))
            if (!line.empty())
                lines.push_back(line);
        QTest::newRow("value: NUL far into the file") << int(ValueLinePicker) << bytes << lines;
    }
    void pickersDrawEachNonEmptyLineWithOneDraw()
    {
        QFETCH(int, picker);
        QFETCH(std::string, bytes);
        QFETCH(TLines, expected);
        const TFixtureDir dir;
        dir.Write(FileOf(TPicker(picker)), bytes);
        const std::vector<uint32_t> states = StatesDrawingEach(static_cast<int32_t>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(Pick(TPicker(picker), dir, states[i]), expected[i]);
            QCOMPARE(Source.State(), StateAfterDraws(states[i], 1));
        }
    }

    // Lines of many kilobytes, drawn again and again by one command, are cut to the record as
    // any line is: a valid UTF-8 text never split inside a character, any other text at the width;
    // a surname's form is that of the whole name.
    void longLinesAreCutAsAnyLine_data()
    {
        QTest::addColumn<int>("picker");
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<TLines>("expected");
        const std::string tail(9000, 'z');
        const std::string valid = std::string(254, 'a') + "\xC3\xA9" + tail;
        const std::string invalid = std::string(300, 'b') + "\xE9" + tail;
        QTest::newRow("first names") << int(FirstNamePicker) << valid + "|" + tail + "\n" + invalid + "|m\n"
                                     << TLines{std::string(254, 'a') + "/" + std::string(255, 'z'),
                                               std::string(255, 'b') + "/m"};
        QTest::newRow("surnames") << int(SurnamePicker)
                                  << "/" + valid + "|English|x\n" + invalid + "|Welsh|y\n"
                                  << TLines{std::string(254, 'a') + "/English/x",
                                            std::string(255, 'b') + "/Welsh/y"};
        // The form is taken from the whole name, then cut.
        QTest::newRow("surnames: a woman's form after a long man's")
            << int(SurnamePicker)
            << std::string(300, 'm') + "/Bova|Russian|x\n" + std::string(5000, 'm') + "/Petrova|Russian|y\n"
            << TLines{"Bova/Russian/x", "Petrova/Russian/y"};
        QTest::newRow("values") << int(ValueLinePicker)
                                << std::string(24, 'c') + "\xC3\xA9" + tail + "\n" + invalid
                                << TLines{std::string(25, 'b'), std::string(24, 'c')};
    }
    void longLinesAreCutAsAnyLine()
    {
        QFETCH(int, picker);
        QFETCH(std::string, bytes);
        QFETCH(TLines, expected);
        const TFixtureDir dir;
        dir.Write(FileOf(TPicker(picker)), bytes);
        TRecordingMessages messages;
        for (const bool batch : {false, true}) {
            TNameDatabase db(dir.Dir(), messages);
            if (batch)
                db.ExpectManyDraws();
            std::set<std::string> drawn;
            for (uint32_t state = 1; state <= 40; ++state) {
                Source.SetState(state);
                Source.SetRandomizeSource([state] { return state; });
                TNameEntry slot;
                if (picker == FirstNamePicker) {
                    db.PickFirstName(Source, "Male_", slot);
                    drawn.insert(slot.Name + "/" + slot.Meaning);
                } else if (picker == SurnamePicker) {
                    db.PickSurname(Source, slot, TGender::Female);
                    drawn.insert(Show(slot));
                } else {
                    // As the generator keeps a trait.
                    drawn.insert(db.PickRandomLine(Source, FileOf(TPicker(picker)), 25));
                }
            }
            QCOMPARE(TLines(drawn.begin(), drawn.end()), expected);
        }
        QVERIFY(messages.Shown.empty());
    }

    void variantsAreNeverEmpty_data()
    {
        QTest::addColumn<std::string>("field");
        QTest::addColumn<TLines>("expected");
        QTest::newRow("three spellings") << "Jon-John-Jonathan"s << TLines{"Jon", "John", "Jonathan"};
        QTest::newRow("trailing hyphen") << "Jon-"s << TLines{"Jon"};
        QTest::newRow("double hyphen") << "Jon--John"s << TLines{"Jon", "John"};
        QTest::newRow("leading hyphen") << "-Jon"s << TLines{"Jon"};
    }
    void variantsAreNeverEmpty()
    {
        QFETCH(std::string, field);
        QFETCH(TLines, expected);
        const TFixtureDir dir;
        dir.Write("Female_Names.dat", field + "|Gift\r\n");
        TRecordingMessages messages;
        const TNameDatabase db(dir.Dir(), messages);
        const std::vector<uint32_t> states = StatesDrawingEach(static_cast<int32_t>(expected.size()), 1);
        for (size_t i = 0; i < expected.size(); ++i) {
            TNameEntry slot;
            Source.SetState(states[i]);
            db.PickFirstName(Source, "Female_", slot);
            QCOMPARE(slot.Name, expected[i]);
            QCOMPARE(slot.Meaning, "Gift"s);
            QCOMPARE(Source.State(), StateAfterDraws(states[i], 2));
        }
    }

    void firstNameLookup_data()
    {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<std::string>("key");
        QTest::addColumn<std::string>("name");
        QTest::addColumn<std::string>("meaning");
        const std::string file = "Jon-John|Gift\r\nAnna|Grace\r\n";
        // The slot passed in holds Old/Kept.
        QTest::newRow("variant piece, file spelling") << file << "JOHN"s
                                                      << "John"s
                                                      << "Gift"s;
        QTest::newRow("plain name, any case") << file << "anna"s
                                              << "Anna"s
                                              << "Grace"s;
        QTest::newRow("no partial match") << file << "Jo"s
                                          << ""s
                                          << "Kept"s;
        QTest::newRow("no trimming of the key") << file << " Anna"s
                                                << ""s
                                                << "Kept"s;
        QTest::newRow("key with hyphen never matches") << file << "Anne-Marie"s
                                                       << ""s
                                                       << "Kept"s;
        QTest::newRow("no trimming of the file") << "Anna |Grace"s
                                                 << "Anna "s
                                                 << "Anna "s
                                                 << "Grace"s;
        QTest::newRow("first match wins") << "Anna|Grace\nANNA|Other\nJon-Anna|Third\n"s
                                          << "ANNA"s
                                          << "Anna"s
                                          << "Grace"s;
        QTest::newRow("variant line before plain line") << "Jon-ANNA|Gift\nAnna|Grace\n"s
                                                        << "anna"s
                                                        << "ANNA"s
                                                        << "Gift"s;
        QTest::newRow("match after a cleared name") << "Anna|Grace\nJon-Bob|Gift"s
                                                    << "bob"s
                                                    << "Bob"s
                                                    << "Gift"s;
        QTest::newRow("extra fields ignored") << "Anna|Grace|more"s
                                              << "anna"s
                                              << "Anna"s
                                              << "Grace"s;
        QTest::newRow("only variant lines leave the slot") << "Jon-John|Gift\nEve-Eva|Life\n"s
                                                           << "Anna"s
                                                           << "Old"s
                                                           << "Kept"s;
        QTest::newRow("CRLF at the end adds no empty line") << "Jon-John|Gift\r\n"s
                                                            << "Anna"s
                                                            << "Old"s
                                                            << "Kept"s;
        // Blank lines are no entry, as for the pickers: they neither match nor clear the name.
        QTest::newRow("CR CR makes a blank line, skipped") << "Jon-John|Gift\r\r"s
                                                           << "Anna"s
                                                           << "Old"s
                                                           << "Kept"s;
        QTest::newRow("LF LF makes a blank line, skipped") << "Jon-John|Gift\n\nEve-Eva|Life"s
                                                           << "Anna"s
                                                           << "Old"s
                                                           << "Kept"s;
        QTest::newRow("empty key on a list with a blank line") << "Jon-John|Gift\n\nAnna|Grace\n"s
                                                               << ""s
                                                               << ""s
                                                               << "Kept"s;
        QTest::newRow("empty key never matches an empty spelling") << "Jon-|Gift\n-Eve|Life\nJo--Bo|x\n"s
                                                                   << ""s
                                                                   << "Old"s
                                                                   << "Kept"s;
        QTest::newRow("spelling after an empty one") << "Jo--Bo|x\n"s
                                                     << "bo"s
                                                     << "Bo"s
                                                     << "x"s;
        QTest::newRow("NUL ends the text") << "Jon-John|Gift\0\nBob|Gift"s
                                           << "bob"s
                                           << "Old"s
                                           << "Kept"s;
        QTest::newRow("case of ASCII letters only") << "\xC9lodie|Light"s
                                                    << "\xE9LODIE"s
                                                    << ""s
                                                    << "Kept"s;
        QTest::newRow("other letters compared exactly") << "\xC9lodie|Light"s
                                                        << "\xC9LODIE"s
                                                        << "\xC9lodie"s
                                                        << "Light"s;
        QTest::newRow("empty file finds nothing") << ""s
                                                  << "Anna"s
                                                  << "Old"s
                                                  << "Kept"s;
    }
    void firstNameLookup()
    {
        QFETCH(std::string, bytes);
        QFETCH(std::string, key);
        QFETCH(std::string, name);
        QFETCH(std::string, meaning);
        const TFixtureDir dir;
        dir.Write("Male_Names.dat", bytes);
        TRecordingMessages messages;
        const TNameDatabase db(dir.Dir(), messages);
        TNameEntry slot = SlotOf("Old", "Origin", "Kept");
        Source.SetState(7);
        db.FindFirstName(key, "Male_", slot);
        QCOMPARE(Show(slot), name + "/Origin/" + meaning);
        QCOMPARE(Source.State(), 7u);
        QVERIFY(messages.Shown.empty());
    }

    void surnameLookup_data()
    {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<std::string>("key");
        QTest::addColumn<std::string>("expected");
        const std::string file = "Smith|English|Metalworker\r\nJones|Welsh|John's son\r\n";
        // The slot passed in holds Old/Old/Old.
        QTest::newRow("match, file spelling") << file << "SMITH"s
                                              << "Smith/English/Metalworker"s;
        QTest::newRow("later lines do not clear") << file << "smith"s
                                                  << "Smith/English/Metalworker"s;
        QTest::newRow("no match leaves the slot") << file << "Smit"s
                                                  << "Old/Old/Old"s;
        QTest::newRow("last match wins") << "Smith|English|Metalworker\nSmith|Scottish|Metalworker\nA|b|c"s
                                         << "smith"s
                                         << "Smith/Scottish/Metalworker"s;
        QTest::newRow("missing meaning") << "Smith|English"s
                                         << "smith"s
                                         << "Smith/English/"s;
        QTest::newRow("empty lines skipped") << "\r\n\r\nSmith|English|M\r\r\n"s
                                             << "smith"s
                                             << "Smith/English/M"s;
        QTest::newRow("no trimming") << "Smith |English|M"s
                                     << "Smith"s
                                     << "Old/Old/Old"s;
        QTest::newRow("NUL ends the text") << "Jones|Welsh|W\0\nSmith|English|M"s
                                           << "smith"s
                                           << "Old/Old/Old"s;
        const std::string forms = "Smirnov/Smirnova|Russian|quiet\nSingh/|Indian|lion\n/Kaur|Indian|princess\n"s;
        QTest::newRow("male form of a pair") << forms << "SMIRNOV"s << "Smirnov/Russian/quiet"s;
        QTest::newRow("female form of a pair") << forms << "smirnova"s << "Smirnova/Russian/quiet"s;
        QTest::newRow("name only men bear") << forms << "singh"s << "Singh/Indian/lion"s;
        QTest::newRow("name only women bear") << forms << "Kaur"s << "Kaur/Indian/princess"s;
        QTest::newRow("the field as written") << forms << "smirnov/smirnova"s
                                              << "Smirnov/Smirnova/Russian/quiet"s;
        QTest::newRow("no form is empty") << forms << ""s << "Old/Old/Old"s;
        QTest::newRow("case of ASCII letters only") << "\xC9mile|French|x"s
                                                    << "\xE9MILE"s
                                                    << "Old/Old/Old"s;
    }
    void surnameLookup()
    {
        QFETCH(std::string, bytes);
        QFETCH(std::string, key);
        QFETCH(std::string, expected);
        const TFixtureDir dir;
        dir.Write("LastNames.dat", bytes);
        TRecordingMessages messages;
        const TNameDatabase db(dir.Dir(), messages);
        TNameEntry slot = SlotOf("Old", "Old", "Old");
        db.FindSurname(key, slot);
        QCOMPARE(Show(slot), expected);
        QVERIFY(messages.Shown.empty());
    }

    // Over every draw a state can give: each gender draws only the surnames it bears, every one of
    // them, in its own form; no gender takes the first form written, and a line whose forms are
    // both empty is nobody's.
    void surnamePickFollowsTheGender_data()
    {
        QTest::addColumn<int>("gender");
        QTest::addColumn<TLines>("expected");
        QTest::newRow("male") << 0 << TLines{"Singh", "Smirnov", "Smith"};
        QTest::newRow("female") << 1 << TLines{"Kaur", "Smirnova", "Smith"};
        QTest::newRow("none") << 255 << TLines{"Kaur", "Singh", "Smirnov", "Smith"};
        QTest::newRow("none as -1") << -1 << TLines{"Kaur", "Singh", "Smirnov", "Smith"};
    }
    void surnamePickFollowsTheGender()
    {
        QFETCH(int, gender);
        QFETCH(TLines, expected);
        const TFixtureDir dir;
        dir.Write("LastNames.dat",
                  "Smirnov/Smirnova|Russian|quiet\nSingh/|Indian|lion\n/Kaur|Indian|princess\n"
                  "/|Nowhere|no form\nSmith|English|smith\n");
        TRecordingMessages messages;
        const TNameDatabase db(dir.Dir(), messages);
        std::set<std::string> drawn;
        for (uint32_t clock = 1; clock <= 200; ++clock) {
            Source.SetState(clock);
            TNameEntry slot;
            db.PickSurname(Source, slot, GenderOf(gender));
            drawn.insert(slot.Name);
        }
        QCOMPARE(TLines(drawn.begin(), drawn.end()), expected);
        QCOMPARE(db.SurnameLineCount(GenderOf(gender)), std::optional<size_t>(expected.size()));
        QCOMPARE(db.DistinctSurnames(GenderOf(gender)), std::optional<size_t>(expected.size()));
    }

    // The culture filter takes a first name's culture (the label before ", from") and a
    // surname's origin, whole, case ignored; the origin filter still takes a part of either.
    void cultureFilter_data()
    {
        QTest::addColumn<std::string>("culture");
        QTest::addColumn<std::string>("origin");
        QTest::addColumn<TLines>("first");
        QTest::addColumn<TLines>("surnames");
        QTest::newRow("culture") << "welsh"s << ""s << TLines{"Dafydd", "Rhys"} << TLines{"Jones"};
        QTest::newRow("another") << "Italian"s << ""s << TLines{"Gallo"} << TLines{"Rossi"};
        QTest::newRow("both filters") << "Welsh"s << "wel"s << TLines{"Dafydd", "Rhys"} << TLines{"Jones"};
        QTest::newRow("filters that exclude each other") << "Welsh"s << "ital"s << TLines{} << TLines{};
        QTest::newRow("no part of a culture") << "Wel"s << ""s << TLines{} << TLines{};
        QTest::newRow("none") << ""s << ""s << TLines{"Dafydd", "Gallo", "Rhys"} << TLines{"Jones", "Jonesy", "Rossi"};
    }
    void cultureFilter()
    {
        QFETCH(std::string, culture);
        QFETCH(std::string, origin);
        QFETCH(TLines, first);
        QFETCH(TLines, surnames);
        const TFixtureDir dir;
        dir.Write("Male_Names.dat", "Dafydd|beloved (Welsh, from Hebrew)\nGallo|rooster (Italian, from Welsh)\n"
                                    "Rhys|ardour (Welsh)\n");
        dir.Write("LastNames.dat", "Jones|Welsh|son of John\nRossi|Italian|red\nJonesy|Welshish|x\n");
        TRecordingMessages messages;
        const TNameDatabase db(dir.Dir(), messages);
        const TNameFilter filter{culture, origin};
        QCOMPARE(db.FirstNameLineCount("Male_", filter), std::optional<size_t>(first.size()));
        QCOMPARE(db.SurnameLineCount(TGender::None, filter), std::optional<size_t>(surnames.size()));
        if (first.empty())
            return;
        std::set<std::string> drawnFirst, drawnSurnames;
        for (uint32_t state = 1; state <= 100; ++state) {
            Source.SetState(state);
            Source.SetRandomizeSource([state] { return state; });
            TNameEntry slot;
            db.PickFirstName(Source, "Male_", slot, filter);
            drawnFirst.insert(slot.Name);
            Source.SetState(state);
            db.PickSurname(Source, slot, TGender::None, filter);
            drawnSurnames.insert(slot.Name);
        }
        QCOMPARE(TLines(drawnFirst.begin(), drawnFirst.end()), first);
        QCOMPARE(TLines(drawnSurnames.begin(), drawnSurnames.end()), surnames);
    }

    // Each culture once, by name whatever its case, with its entries in every name file; lines
    // without a culture are none.
    void culturesAreCounted()
    {
        const TFixtureDir dir;
        dir.Write("Male_Names.dat", "Dafydd|beloved (Welsh, from Hebrew)\nRhys|ardour (welsh)\nX|no label\n");
        dir.Write("Female_Names.dat", "Gwen|white (Welsh)\nSofia|wisdom (Italian, from Greek)\n");
        dir.Write("LastNames.dat", "Jones|Welsh|son of John\nRossi|Italian|red\nAbe|Japanese|x\n");
        TRecordingMessages messages;
        const TNameDatabase db(dir.Dir(), messages);
        using TCount = TNameDatabase::TCultureCount;
        const std::vector<TCount> expected{{"Italian", 0, 1, 0, 1}, {"Japanese", 0, 0, 0, 1}, {"Welsh", 2, 1, 0, 1}};
        QVERIFY(db.Cultures() == expected);
        QVERIFY(messages.Shown.empty());
    }

    // A line with an empty name is no form of anyone's: every gender draws it as before.
    void emptySurnameIsEveryonesAsBefore()
    {
        const TFixtureDir dir;
        dir.Write("LastNames.dat", "|English|nothing\n");
        TRecordingMessages messages;
        const TNameDatabase db(dir.Dir(), messages);
        for (TGender gender : {TGender::Male, TGender::Female, TGender::None})
            QCOMPARE(db.SurnameLineCount(gender), std::optional<size_t>(1));
    }

    // A name with a second "/" says neither whose form is which nor what the name is: the line is
    // drawn for no one, and its file and line are told once however often the list is drawn from.
    void surnameWithTwoSlashesIsLeftOutAndTold_data()
    {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<std::string>("line");
        QTest::newRow("a third form") << "Smith|English|s\n\r\nA/B/C|English|x\nBrown|English|b\n"s
                                      << "3"s;
        QTest::newRow("slashes only") << "//|English|x\nSmith|English|s\nBrown|English|b\n"s
                                      << "1"s;
        QTest::newRow("the first of several")
            << "Smith|English|s\nBrown|English|b\nX/Y/|English|x\n/Y/Z|English|y\n"s
            << "3"s;
    }
    void surnameWithTwoSlashesIsLeftOutAndTold()
    {
        QFETCH(std::string, bytes);
        QFETCH(std::string, line);
        const TFixtureDir dir;
        dir.Write("LastNames.dat", bytes);
        TRecordingMessages messages;
        const TNameDatabase db(dir.Dir(), messages);
        for (TGender gender : {TGender::Male, TGender::Female, TGender::None}) {
            std::set<std::string> drawn;
            for (uint32_t clock = 1; clock <= 60; ++clock) {
                Source.SetState(clock);
                TNameEntry slot;
                db.PickSurname(Source, slot, gender);
                drawn.insert(slot.Name);
            }
            QCOMPARE(TLines(drawn.begin(), drawn.end()), (TLines{"Brown", "Smith"}));
            QCOMPARE(db.SurnameLineCount(gender), std::optional<size_t>(2));
        }
        QCOMPARE(messages.Shown,
                 TLines{"Line " + line + " of \"" + dir.Path("LastNames.dat") +
                        "\" is left out: a surname is NAME, MALE/FEMALE, MALE/ or /FEMALE, with one "
                        "\"/\" at most."});
    }

    // A file without forms draws for a gender exactly as it always drew.
    void surnameWithoutFormsDrawsAsBefore()
    {
        const TFixtureDir dir;
        dir.Write("LastNames.dat", "Smith|English|a\nJones|Welsh|b\nBrown|English|c\n");
        TRecordingMessages messages;
        const TNameDatabase db(dir.Dir(), messages);
        for (uint32_t clock = 1; clock <= 50; ++clock) {
            TNameEntry any, male, female;
            Source.SetState(clock);
            db.PickSurname(Source, any);
            Source.SetState(clock);
            db.PickSurname(Source, male, TGender::Male);
            Source.SetState(clock);
            db.PickSurname(Source, female, TGender::Female);
            QCOMPARE(male, any);
            QCOMPARE(female, any);
        }
    }

    void tooShortLinesFail_data()
    {
        QTest::addColumn<int>("picker");
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<std::string>("key");
        QTest::addColumn<std::string>("error");
        QTest::addColumn<std::string>("slotAfter");
        // picker -1 is the surname lookup with key. The slot passed in holds Old/Old/Old.
        QTest::newRow("first name, empty file") << int(FirstNamePicker) << ""s
                                                << ""s
                                                << "List index out of bounds (0)"s
                                                << "Old/Old/Old"s;
        QTest::newRow("first name, only empty lines") << int(FirstNamePicker) << "\r\n\n\r"s
                                                      << ""s
                                                      << "List index out of bounds (0)"s
                                                      << "Old/Old/Old"s;
        QTest::newRow("surname, empty file") << int(SurnamePicker) << ""s
                                             << ""s
                                             << "List index out of bounds (0)"s
                                             << "Old/Old/Old"s;
        QTest::newRow("surname without bar") << int(SurnamePicker) << "Smith\r\n"s
                                             << ""s
                                             << "List index out of bounds (2)"s
                                             << "Smith//Old"s;
        QTest::newRow("surname with one trailing bar") << int(SurnamePicker) << "Smith|"s
                                                       << ""s
                                                       << "List index out of bounds (2)"s
                                                       << "Smith//Old"s;
        QTest::newRow("surname lookup meets a matching short line")
            << -1 << "Jones|Welsh|W\nSmith|English|M\nSMITH\nSmith|Scottish|M\n"s
            << "smith"s
            << "List index out of bounds (2)"s
            << "SMITH//M"s;
    }
    void tooShortLinesFail()
    {
        QFETCH(int, picker);
        QFETCH(std::string, bytes);
        QFETCH(std::string, key);
        QFETCH(std::string, error);
        QFETCH(std::string, slotAfter);
        const TFixtureDir dir;
        dir.Write(picker == -1 ? "LastNames.dat" : FileOf(TPicker(picker)), bytes);
        TRecordingMessages messages;
        const TNameDatabase db(dir.Dir(), messages);
        TNameEntry slot = SlotOf("Old", "Old", "Old");
        Source.SetRandomizeSource([] { return 99u; });
        try {
            if (picker == FirstNamePicker)
                db.PickFirstName(Source, "Male_", slot);
            else if (picker == SurnamePicker)
                db.PickSurname(Source, slot);
            else
                db.FindSurname(key, slot);
            QFAIL("no error");
        } catch (const EStringListError& e) {
            QCOMPARE(std::string(e.what()), error);
        }
        QCOMPARE(Show(slot), slotAfter);
        QVERIFY(messages.Shown.empty());
    }

    void emptyValueFileGivesEmptyText()
    {
        const TFixtureDir dir;
        TRecordingMessages messages;
        dir.Write("Nose.dat", "\r\n\r\n");
        Source.SetState(5);
        QCOMPARE(TNameDatabase(dir.Dir(), messages).PickRandomLine(Source, "Nose.dat"), ""s);
        QCOMPARE(Source.State(), StateAfterDraws(5, 1));
        dir.Write("Nose.dat", "");
        QCOMPARE(TNameDatabase(dir.Dir(), messages).PickRandomLine(Source, "Nose.dat"), ""s);
    }

    void missingValueFileGivesEmptyTextWithoutDraw()
    {
        const TFixtureDir dir;
        TRecordingMessages messages;
        Source.SetState(5);
        QCOMPARE(TNameDatabase(dir.Dir(), messages).PickRandomLine(Source, "Male_Nose.dat"), ""s);
        QCOMPARE(Source.State(), 5u);
    }

    void missingNameFilesShowTheirMessage_data()
    {
        QTest::addColumn<int>("routine");
        QTest::addColumn<std::string>("message");
        QTest::addColumn<bool>("folderInstead");
        for (const bool folder : {false, true}) {
            const std::string suffix = folder ? ", a folder of that name" : "";
            QTest::addRow("PickFirstName%s", suffix.c_str()) << 0 << "ERROR Getting First Name"s << folder;
            QTest::addRow("FindFirstName%s", suffix.c_str()) << 1 << "ERROR Getting First Name"s << folder;
            QTest::addRow("PickSurname%s", suffix.c_str()) << 2 << "ERROR Getting Last Names"s << folder;
            QTest::addRow("FindSurname%s", suffix.c_str()) << 3 << "ERROR Getting Last Names"s << folder;
        }
    }
    void missingNameFilesShowTheirMessage()
    {
        QFETCH(int, routine);
        QFETCH(std::string, message);
        QFETCH(bool, folderInstead);
        const TFixtureDir dir;
        // The other gender's file does not stand in.
        dir.Write("Female_Names.dat", "Anna|Grace\n");
        if (folderInstead) {
            QVERIFY(QDir().mkdir(QString::fromStdString(dir.Path("Male_Names.dat"))));
            QVERIFY(QDir().mkdir(QString::fromStdString(dir.Path("LastNames.dat"))));
        }
        TRecordingMessages messages;
        const TNameDatabase db(dir.Dir(), messages);
        TNameEntry slot = SlotOf("Old", "Old", "Old");
        const TNameEntry before = slot;
        for (int call = 0; call < 2; ++call) {
            switch (routine) {
            case 0:
                db.PickFirstName(Source, "Male_", slot);
                break;
            case 1:
                db.FindFirstName("Anna", "Male_", slot);
                break;
            case 2:
                db.PickSurname(Source, slot);
                break;
            case 3:
                db.FindSurname("Smith", slot);
                break;
            }
        }
        QCOMPARE(messages.Shown, (TLines{message, message}));
        QVERIFY(slot == before);
    }

    // A database object serves one command: it reads each file once, and the next command's
    // reads the files afresh.
    void listsAreReadOncePerCommand()
    {
        const TFixtureDir dir;
        dir.Write("Skills.dat", "Archery\n");
        TRecordingMessages messages;
        const TNameDatabase command(dir.Dir(), messages);
        QCOMPARE(command.PickRandomLine(Source, "Skills.dat"), "Archery"s);
        dir.Write("Skills.dat", "Fencing\n");
        QCOMPARE(command.PickRandomLine(Source, "Skills.dat"), "Archery"s);
        QCOMPARE(TNameDatabase(dir.Dir(), messages).PickRandomLine(Source, "Skills.dat"), "Fencing"s);
    }

    void lineScannersAgreeWithTheLineRules_data()
    {
        QTest::addColumn<std::string>("alphabet");
        QTest::addColumn<int>("maxLength");
        QTest::newRow("dense breaks") << "a\r\n"s << 40;
        QTest::newRow("long lines") << "abcdefghij\n"s << 600;
        QTest::newRow("CR LF runs") << "ab\r\n\r\n"s << 300;
        QTest::newRow("several vectors' worth") << "ab\r\n"s << 9000;
        QTest::newRow("lines of one byte") << "a\n"s << 0;
        QTest::newRow("NUL bytes") << "abcdefghijklmnopqrstuvwxyz\n\0"s << 600;
    }
    void lineScannersAgreeWithTheLineRules()
    {
        QFETCH(std::string, alphabet);
        QFETCH(int, maxLength);
        uint32_t seed = 12345;
        const auto next = [&seed](uint32_t n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % n;
        };
        for (int round = 0; round < 40; ++round) {
            std::string text;
            if (maxLength == 0) {
                // Every other byte starts a line.
                for (int i = 0; i < 5000 + round; ++i)
                    text += alphabet;
            } else {
                text.resize(next(static_cast<uint32_t>(maxLength) + 1));
                for (char& c : text)
                    c = alphabet[next(static_cast<uint32_t>(alphabet.size()))];
            }
            const size_t split = text.empty() ? 0 : next(static_cast<uint32_t>(text.size()));
            const auto hasNul = [&text](size_t begin, size_t end) {
                return text.substr(begin, end - begin).find('\0') != std::string::npos;
            };
            size_t expected = 0;
            TLines nonEmpty;
            for (const std::string& line : LinesOf(text))
                if (!line.empty()) {
                    ++expected;
                    nonEmpty.push_back(line);
                }
            // The index of every line and the lines found by number agree with the rules too.
            const TNonEmptyLines lines(text);
            QCOMPARE(TLines(lines.Lines().begin(), lines.Lines().end()), nonEmpty);
            for (size_t k = 0; k < nonEmpty.size(); k += 97)
                QCOMPARE(std::string(lines.Line(k)), nonEmpty[k]);
            QCOMPARE(lines.Count(), nonEmpty.size());
            // The scanner counts the same over any range.
            const TLineStarts whole = CountLineStarts(text, 0, text.size());
            const TLineStarts left = CountLineStarts(text, 0, split);
            const TLineStarts right = CountLineStarts(text, split, text.size());
            QCOMPARE(whole.HasNul, hasNul(0, text.size()));
            QCOMPARE(left.HasNul, hasNul(0, split));
            QCOMPARE(right.HasNul, hasNul(split, text.size()));
            if (!whole.HasNul) {
                QCOMPARE(whole.Starts, expected);
                QCOMPARE(left.Starts + right.Starts, expected);
            }
        }
    }

    void unreadableFileThrows()
    {
        const TFixtureDir dir;
        const QString path = QString::fromStdString(dir.Write("LastNames.dat", "Smith|English|M\n"));
        QFile::setPermissions(path, QFileDevice::Permissions());
        if (QFile(path).open(QIODevice::ReadOnly)) {
            // Permissions do not stop root; a write-only kernel setting does.
            QFile::remove(path);
            QFile::link("/proc/sys/vm/compact_memory", path);
            if (QFile(path).open(QIODevice::ReadOnly) || !QFile::exists(path))
                QSKIP("no way to make an unreadable file here");
        }
        TRecordingMessages messages;
        const TNameDatabase db(dir.Dir(), messages);
        TNameEntry slot;
        QVERIFY_THROWS_EXCEPTION(EFOpenError, db.FindSurname("Smith", slot));
        QVERIFY_THROWS_EXCEPTION(EFOpenError, db.PickSurname(Source, slot));
        QVERIFY(messages.Shown.empty());
    }
};

QTEST_GUILESS_MAIN(TestNameDatabase)
#include "tst_namedb.moc"
