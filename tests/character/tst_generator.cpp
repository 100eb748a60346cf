/*
 * Checks how characters are drawn from a folder of name, trait, skill and numerology files: the
 * texts, ranges, messages and refusals, and which bytes of the record change. Most tests prepare
 * or pick a folder, build a TNameDatabase on it, call GenerateCharacter or RerollPart and examine
 * the TCharacter and the messages recorded on the way. The draws come from one shared random
 * source, put into a known state before each test. The surname pick reseeds that source, so a test
 * that sets the reseed value decides every draw that follows the pick. Comparing records byte by
 * byte shows what a failed or partial draw left alone.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <climits>
#include <cstring>
#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <vector>

#include "CharacterSheet.h"
#include "CommandMessages.h"
#include "Errors.h"
#include "FileNames.h"
#include "Files.h"
#include "Fixture.h"
#include "Generator.h"
#include "Numerology.h"
#include "PageOutput.h"
#include "Random.h"
#include "RecordingMessages.h"
#include "uStrTools.h"

using namespace std::string_literals;

// addColumn and QFETCH carry values inside a QVariant, which needs both types known to the
// meta-type system. The declarations must stand at global scope, ahead of the first use in a data
// function.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {
// The random source the database objects of these tests draw from.
TRandom Source;

// State of the source at the start of each test. The golden pages depend on it and on GoldenClock,
// since skills and scores are drawn numbers even where the files have one line.
constexpr uint32_t GoldenState = 1234567;
// Milliseconds since midnight: 12 h give 43200000, 34 min give 2040000 and 56.789 s give 56789,
// together 45296789.
constexpr uint32_t GoldenClock = 45296789; // 12:34:56.789 UTC

// The folder name ends in a slash, the same form in which the tests pass the shipped database
// folder.
std::string SourceFixture(const std::string& name)
{
    // The macro has to expand to a string literal, because it is joined to "/go/" by the compiler
    // before anything is added at run time.
    return TESSARIN_TEST_DATA "/go/" + name + "/";
}

// A writable copy of a fixture database, for tests that take files away or spoil them.
class TFixtureCopy : public TFixtureDir
{
public:
    // Copies the bytes of the plain files only; a subfolder of the fixture is not taken along.
    // Tests then overwrite or remove files in the copy, so the fixture itself stays as it is for
    // the other tests.
    explicit TFixtureCopy(const std::string& name)
    {
        const QDir source(QString::fromStdString(SourceFixture(name)));
        for (const QString& file : source.entryList(QDir::Files))
            Write(file.toStdString(), ReadAll(source.filePath(file).toStdString()));
    }
};

// The reading of text by the table of the folder, as a command of its own reads it.
std::string Reading(const std::string& dataDir, std::string_view text, IMessages& messages)
{
    // Builds a new database for each call, so the expected reading does not come from the object
    // that made the character. Whatever the lookup reports goes to the caller's messages, and a
    // later check that nothing was shown covers it too.
    return TNameDatabase(dataDir, messages).GetNumerology(text);
}

// The whole object as raw bytes, with padding and the unused ends of strings included. The length
// is given explicitly, so zero bytes inside do not end the text. Two results are equal only if no
// byte of the record differs.
std::string Bytes(const TCharacter& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// A character as an earlier Go or a loaded file leaves it: every byte set, so that whatever the
// generator does not write shows.
TCharacter Earlier()
{
    // The fill byte is 0x5A rather than 0, so that a field written as zero can be told from one
    // that was not written.
    TCharacter record;
    std::memset(&record, 0x5A, sizeof record);
    record.ForenameCount = 5;
    // All slots get a name, also those beyond ForenameCount, so slots the count does not cover
    // hold recognisable text as well.
    for (int k = 0; k < MaxForenames; ++k)
        record.Forenames[k].Name = "Old" + std::to_string(k);
    // A drawn score reaches 254 at most, as valuesStayInRange checks, so 255 marks a score that
    // was not drawn again.
    record.Strength = record.Endurance = record.Health = record.Magic = 255;
    return record;
}

// Draws one character on top of a copy of start and returns it; the caller's start is unchanged. A
// refusal is turned into a test failure, so this is for draws that must succeed. An exception from
// the draw passes through to the caller. By default the start is an all-zero record with the
// default limits.
TCharacter Go(const std::string& dataDir, IMessages& messages, const TDrawOptions& options,
              const TCharacter& start = TCharacter{}, const TGenerationLimits& limits = TGenerationLimits{})
{
    TCharacter record = start;
    // The result holds a message when the character was refused and nothing when it was drawn, so
    // a true condition means failure. qFail records the failure but does not leave the calling
    // test, which still gets the record back.
    if (const auto problem =
            GenerateCharacter({TNameDatabase(dataDir, messages), Source, limits}, options, record))
        QTest::qFail(problem->c_str(), __FILE__, __LINE__);
    return record;
}

// A file that exists but cannot be opened, even by root; empty when this system offers none.
std::string MakeUnreadable(const TFixtureDir& dir, const std::string& name)
{
    // The file is written first and loses its permissions afterwards, so it exists and only the
    // opening fails. Whether it really fails is tried out, because root is not held back by
    // permission bits.
    const std::string path = dir.Write(name, "Archery\r\n");
    const QString native = QtFileName(path);
    QFile::setPermissions(native, {});
    if (!QFile(native).open(QIODevice::ReadOnly))
        return path;
    // Root reads anything; a write-only kernel setting refuses root too.
    QFile::remove(native);
    // The link takes the place of the file just removed, under the same name. An empty result
    // tells the caller that the link could not be made or that even its target opened for reading,
    // and the caller then skips its test.
    if (!QFile::link("/proc/sys/vm/drop_caches", native) || QFile(native).open(QIODevice::ReadOnly))
        return {};
    return path;
}
} // namespace

// Qt Test finds the private slots by their names: each is a test, except init and cleanup and the
// functions ending in _data, which fill the rows for the test of the same name. A test with rows
// runs once per row.
class TestGenerator : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and every data row, so no row depends on how many numbers an earlier
    // one drew. The clock is replaced by a constant; tests that need many different characters
    // install a changing one themselves.
    void init()
    {
        Source.SetState(GoldenState);
        Source.SetRandomizeSource([] { return GoldenClock; });
    }
    // Runs after a failed test as well. It matters because valuesStayInRange installs a function
    // that refers to a local variable: left in place, it would outlive that variable in the shared
    // source.
    void cleanup() { Source.SetRandomizeSource({}); }

    // One-line files make every pick known; the set state and clock fix the other draws.
    void goldenPages_data()
    {
        // Gender travels as a number here and in the other tables: 0 is male, 1 female and 2 no
        // gender, turned into the enum by GenderOf. The rows take each gender with one and with
        // three forenames, once with and once without physique.
        QTest::addColumn<int>("gender");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("physical");
        QTest::addColumn<std::string>("golden");
        QTest::newRow("male, 1 forename, physical") << 0 << 1 << true << "male_1_physical"s;
        QTest::newRow("male, 3 forenames") << 0 << 3 << false << "male_3"s;
        QTest::newRow("female, 1 forename") << 1 << 1 << false << "female_1"s;
        QTest::newRow("female, 3 forenames, physical") << 1 << 3 << true << "female_3_physical"s;
        QTest::newRow("no gender, 1 forename, physical") << 2 << 1 << true << "nogender_1_physical"s;
        QTest::newRow("no gender, 3 forenames") << 2 << 3 << false << "nogender_3"s;
    }
    void goldenPages()
    {
        // The type named in QFETCH must be the type the column was added with, otherwise the fetch
        // fails at run time.
        QFETCH(int, gender);
        QFETCH(int, count);
        QFETCH(bool, physical);
        QFETCH(std::string, golden);
        TRecordingMessages messages;
        const TCharacter record = Go(SourceFixture("db"), messages, {GenderOf(gender), count, physical});
        // A message would mean that a fixture file was missing or spoilt, so this fails before the
        // less telling comparison of pages.
        QCOMPARE(Shown(messages), QStringList());
        // The page is written to a file and read back, so the comparison covers the bytes that
        // reach the disk and not just the text built in memory.
        TFixtureDir out;
        WritePageFile(out.Path("page.html"), BuildCharacterSheet(record, nmAllNames, physical));
        const std::string expected = ReadAll(TESSARIN_TEST_DATA "/golden/go/" + golden + ".html");
        // An empty expected text would match an empty page and prove nothing.
        QVERIFY(!expected.empty());
        QCOMPARE(ReadAll(out.Path("page.html")), expected);
    }

    // low and top are heights in feet, with top itself excluded: limits 5 and 7 give 5 or 6 feet.
    // ageRange is excluded likewise, so 40 gives ages 0 to 39.
    void valuesStayInRange_data()
    {
        QTest::addColumn<int>("gender");
        QTest::addColumn<int>("ageRange");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("top");
        QTest::newRow("male, default limits") << 0 << 40 << 5 << 7;
        QTest::newRow("female, default limits") << 1 << 40 << 4 << 6;
        QTest::newRow("no gender takes the female limits") << 2 << 40 << 4 << 6;
        QTest::newRow("low of zero") << 0 << 1 << 0 << 3;
        // Source.Random(0) is 0: accepted at once.
        QTest::newRow("both zero") << 1 << 0 << 0 << 0;
    }
    // Draws 400 characters under successive clock values and gathers what came up in sets.
    // Comparing a set with the full expected range checks two things at once: nothing outside it
    // was drawn, and nothing inside it was missed.
    void valuesStayInRange()
    {
        QFETCH(int, gender);
        QFETCH(int, ageRange);
        QFETCH(int, low);
        QFETCH(int, top);
        TGenerationLimits limits;
        limits.AgeRange = static_cast<uint8_t>(ageRange);
        // The other gender's limits admit no height: they must not be the ones used.
        limits.MaleLowHeight = limits.MaleTopHeight = limits.FemaleLowHeight = limits.FemaleTopHeight = 9;
        (gender == 0 ? limits.MaleLowHeight : limits.FemaleLowHeight) = static_cast<uint8_t>(low);
        (gender == 0 ? limits.MaleTopHeight : limits.FemaleTopHeight) = static_cast<uint8_t>(top);

        const std::set<std::string> skillLines = {"Archery", "Swimming", "Herbalism", "Lockpicking",
                                                  "Riding"};
        // Anchored at both ends, so nothing may stand around the height: 5' 10" gives 5 feet and
        // 10 inches.
        const QRegularExpression heightForm(QStringLiteral("^(\\d+)' (\\d+)\"$"));
        std::set<int> ages, feet, inches, levels, scores;
        std::set<std::string> skills;
        uint32_t clock = 0;
        // The clock is captured by reference, so the reseed at the surname pick sees the current
        // loop value. Each round thus gets its own run of numbers for the draws after the surname.
        Source.SetRandomizeSource([&clock] { return clock; });
        TRecordingMessages messages;
        TCharacter record{};
        for (clock = 0; clock < 400; ++clock) {
            // The former record is the start of the next, so each character is drawn over an
            // earlier one, as repeated use does.
            record = Go(SourceFixture("range"), messages, {GenderOf(gender), 2, true}, record, limits);
            ages.insert(record.Physique.Age);
            const auto match = heightForm.match(QString::fromStdString(record.Physique.Height.Str()));
            QVERIFY2(match.hasMatch(), record.Physique.Height.Str().c_str());
            feet.insert(match.captured(1).toInt());
            inches.insert(match.captured(2).toInt());
            for (const TSkillSlot& skill : record.Skills) {
                levels.insert(skill.Level);
                skills.insert(skill.Name.Str());
            }
            for (uint8_t score : {record.Strength, record.Endurance, record.Health, record.Magic})
                scores.insert(score);
        }
        QCOMPARE(Shown(messages), QStringList());

        // Both ends are included, and an upper end below the lower one gives an empty set. The
        // callers below therefore raise the upper end with std::max where a limit of 0 would
        // otherwise make it -1.
        auto range = [](int from, int to) {
            std::set<int> values;
            for (int v = from; v <= to; ++v)
                values.insert(v);
            return values;
        };
        // A range of 40 expects 0 to 39. A range of 0 would give -1 as the upper end; it is lifted
        // to 0, so the only age expected is 0.
        QCOMPARE(ages, range(0, std::max(ageRange - 1, 0)));
        // Limits 4 and 6 expect 4 and 5 feet, limits 0 and 3 expect 0, 1 and 2. With both at 0 the
        // upper end -1 is lifted to the low limit, leaving 0 feet alone.
        QCOMPARE(feet, range(low, std::max(top - 1, low)));
        // Ten inches is the highest that comes; eleven is outside the expected set and would fail.
        QCOMPARE(inches, range(0, 10));
        QCOMPARE(levels, range(0, 99));
        // The scores are held to their lowest and highest value only, read from the two ends of
        // the ordered set; gaps between them are allowed.
        QCOMPARE(*scores.begin(), 0);
        QCOMPARE(*scores.rbegin(), 254);
        QCOMPARE(skills, skillLines);
    }

    // Each row gives the single line of the forename file and of the surname file, then the
    // expected names. Forename lines have the name before the bar, surname lines the name, the
    // origin and the meaning.
    void nameTexts_data()
    {
        QTest::addColumn<std::string>("forenames");
        QTest::addColumn<std::string>("surnames");
        QTest::addColumn<int>("count");
        QTest::addColumn<std::string>("fullName");
        QTest::addColumn<std::string>("shortName");
        QTest::newRow("one forename") << "Anna|Grace"s
                                      << "LEE|English|Meadow"s << 1 << "Anna Lee"s
                                      << "A. Lee"s;
        // Proper case raises the first letter and lowers all the others, so mcDONALD becomes
        // Mcdonald with no capital inside. With one line in the file both forenames are the same.
        QTest::newRow("surname to proper case")
            << "Anna|Grace"s
            << "mcDONALD|Scottish|Son of Donald"s << 2 << "Anna Anna Mcdonald"s
            << "A. A. Mcdonald"s;
        // The slot keeps the blank and its first character serves as the initial. The full name "
        // Anna Lee" is trimmed to "Anna Lee", but the short name " . Lee" becomes ". Lee", without
        // an A.
        QTest::newRow("leading blank trimmed") << " Anna|Grace"s
                                               << "LEE|English|Meadow"s << 1 << "Anna Lee"s
                                               << ". Lee"s;
        // Trimming works on the ends of the composed text: the two characters in front of Anna go,
        // while the one behind it stays because the surname follows. The initial is the first
        // control character, which is trimmed away in the short name.
        QTest::newRow("control characters trimmed") << "\x01\tAnna\x1F|Grace"s
                                                    << "LEE|English|Meadow"s << 1 << "Anna\x1F Lee"s
                                                    << ". Lee"s;
        // An empty name has no initial, so the short name is not ". . Lee".
        QTest::newRow("empty names") << "|Nameless"s
                                     << "LEE|English|Meadow"s << 2 << "Lee"s
                                     << "Lee"s;
    }
    // Works on a copy whose two name files are cut to one line, so the pick is certain and only
    // the handling of the text is tested.
    void nameTexts()
    {
        QFETCH(std::string, forenames);
        QFETCH(std::string, surnames);
        QFETCH(int, count);
        QFETCH(std::string, fullName);
        QFETCH(std::string, shortName);
        TFixtureCopy db("db");
        db.Write("Female_Names.dat", forenames + "\r\n");
        db.Write("LastNames.dat", surnames + "\r\n");
        TRecordingMessages messages;
        const TCharacter record = Go(db.Dir(), messages, {TGender::Female, count, false});
        QCOMPARE(record.FullName.Str(), fullName);
        QCOMPARE(record.ShortName.Str(), shortName);
        for (int k = 0; k < count; ++k) {
            const TNameSlot& slot = record.Forenames[k];
            // The initial is the first character of the name as stored in the slot, blank or
            // control character included, and zero for an empty name.
            QCOMPARE(slot.Initial, slot.Name.Empty() ? '\0' : slot.Name.View().front());
            // Forenames carry no origin, and further down the surname is checked to carry no
            // initial, although both kinds use the same fields.
            QVERIFY(slot.Origin.Empty());
            QCOMPARE(slot.Numerology.Str(), Reading(db.Dir(), slot.Name.View(), messages));
        }
        QCOMPARE(record.Surname.Initial, '\0');
        QCOMPARE(record.Surname.Numerology.Str(), Reading(db.Dir(), record.Surname.Name.View(), messages));
        // The reading of the full name is taken from the composed and trimmed text.
        QCOMPARE(record.FullNameNumerology.Str(), Reading(db.Dir(), fullName, messages));
        // Stands last because the calls of Reading above report to the same messages.
        QCOMPARE(Shown(messages), QStringList());
    }

    // The reading has to be made from the complete name, before it is shortened to fit the field.
    // Reading it back from the stored field would give another result here.
    void fullNameReadingBeforeTheCut()
    {
        TFixtureCopy db("db");
        // Ten names of 25 letters: the full name is longer than its 255-character field.
        const std::string name = "Aaaaaaaaaaaaaaaaaaaaaaaaa";
        db.Write("Female_Names.dat", name + "|Long\r\n");
        TRecordingMessages messages;
        const TCharacter record = Go(db.Dir(), messages, {TGender::Female, 10, false});
        // Ten times 25 letters and a blank make 260 characters, and Smith brings them to 265. The
        // field keeps 255, so the last four letters of the tenth name, the blank and the surname
        // are lost.
        std::string whole;
        for (int k = 0; k < 10; ++k)
            whole += name + " ";
        whole += "Smith";
        QCOMPARE(record.FullName.Str(), whole.substr(0, 255));
        const std::string reading = Reading(db.Dir(), whole, messages);
        // Makes sure the example can tell the two apart: if the cut text had the same reading as
        // the whole, the check after this one would pass either way.
        QVERIFY(reading != Reading(db.Dir(), whole.substr(0, 255), messages));
        QCOMPARE(record.FullNameNumerology.Str(), reading);
    }

    // A missing forename file is reported but does not stop the draw: the forenames come out empty
    // and the rest of the character is still made.
    void missingForenameFile()
    {
        TFixtureCopy db("db");
        db.Remove("Male_Names.dat");
        TRecordingMessages messages;
        const TCharacter record = Go(db.Dir(), messages, {TGender::Male, 3, false});
        // One message for each of the three forenames; the constructor with a count makes a list
        // of three equal entries.
        QCOMPARE(Shown(messages), QStringList(3, "ERROR Getting First Name"));
        for (int k = 0; k < 3; ++k) {
            QVERIFY(record.Forenames[k].Name.Empty());
            QVERIFY(record.Forenames[k].Meaning.Empty());
            QCOMPARE(record.Forenames[k].Initial, '\0');
        }
        // Empty forenames leave neither blanks nor stray initials in front of the surname.
        QCOMPARE(record.FullName.Str(), "Smith"s);
        QCOMPARE(record.ShortName.Str(), "Smith"s);

        // Within one command the window shows it once.
        TRecordingMessages boxes;
        // The wrapper stands between the database and the recording object and holds back repeats
        // within a command. The same draw that gave three messages above therefore passes on just
        // one.
        TCommandMessages command(boxes);
        command.BeginCommand();
        Go(db.Dir(), command, {TGender::Male, 3, false});
        QCOMPARE(Shown(boxes), QStringList("ERROR Getting First Name"));
    }

    // The surname pick starts the source afresh from its reseed source (the clock), as it always
    // has; without the option a draw follows from the source's state alone.
    void surnamePickReseedsFromTheClock()
    {
        // Every file starts with one line, and the surname file then gets three, so the surname is
        // what can vary between draws.
        TFixtureDir dir;
        WriteOneLineDatabase(dir);
        dir.Write("LastNames.dat", "A|x|y\nB|x|y\nC|x|y\n");
        TRecordingMessages messages;
        const TNameDatabase db(dir.Dir(), messages);
        Source.SetRandomizeSource([] { return 4242u; });
        // Draws one character from a given state, with or without the reseed, from the same
        // database object. The record starts at zero each time, so nothing is carried over between
        // draws.
        const auto draw = [&](uint32_t state, bool reseed) {
            TCharacter record{};
            Source.SetState(state);
            TDrawOptions options{TGender::Male, 1, false};
            options.ReseedAtSurnamePick = reseed;
            if (GenerateCharacter({db, Source, TGenerationLimits{}}, options, record))
                QTest::qFail("no character", __FILE__, __LINE__);
            return record;
        };
        // The two draws start from different states, yet the reseed to 4242 comes before the pick,
        // so both must take the same surname.
        QCOMPARE(draw(1, true).Surname.Name.Str(), draw(2, true).Surname.Name.Str());
        std::set<std::string> unseeded;
        // Without the reseed the constant clock has no effect, and thirty different states must
        // between them reach all three surnames. If the option were ignored, one surname would
        // come up every time.
        for (uint32_t state = 1; state <= 30; ++state)
            unseeded.insert(draw(state, false).Surname.Name.Str());
        QCOMPARE(unseeded, (std::set<std::string>{"A", "B", "C"}));

        // Also when the file is missing (a later command finds it gone): the skills and scores
        // drawn after it follow from the reseed.
        dir.Remove("LastNames.dat");
        // A new database object opened after the file is gone, standing for the next command.
        const TNameDatabase later(dir.Dir(), messages);
        TCharacter first{}, second{};
        Source.SetState(3);
        // The options leave the reseed at its default. The two records can be equal only if the
        // reseed happens although there is no surname to pick, since the states 3 and 4 would
        // otherwise lead to different skills and scores.
        QVERIFY(!GenerateCharacter({later, Source, TGenerationLimits{}}, {TGender::Male, 1, false}, first));
        Source.SetState(4);
        QVERIFY(!GenerateCharacter({later, Source, TGenerationLimits{}}, {TGender::Male, 1, false}, second));
        QVERIFY(Bytes(first) == Bytes(second));
    }

    // Without surnames the character is still drawn and the message comes once. The composed names
    // must end after the last forename, without a trailing blank.
    void missingSurnameFile()
    {
        TFixtureCopy db("db");
        db.Remove("LastNames.dat");
        // One line can offer several spellings joined by a hyphen, and a draw takes one of them.
        // The test needs both to appear, so it depends on the state set below; a change in the
        // number or order of draws before the forenames calls for another state.
        db.Write("Male_Names.dat", "John-Paul|Two spellings\r\n");
        // This state draws John for the first forename and Paul for the second.
        Source.SetState(5);
        TRecordingMessages messages;
        const TCharacter record = Go(db.Dir(), messages, {TGender::Male, 2, false});
        QCOMPARE(Shown(messages), QStringList("ERROR Getting Last Names"));
        QCOMPARE(record.FullName.Str(), "John Paul"s);
        QCOMPARE(record.ShortName.Str(), "J. P."s);
        QVERIFY(record.Surname.Name.Empty() && record.Surname.Origin.Empty() &&
                record.Surname.Meaning.Empty());
    }

    // Without the table each reading is reported and left empty, while the names themselves are
    // drawn as usual.
    void missingNumerologyTable()
    {
        TFixtureCopy db("db");
        db.Remove("Numerology.ini");
        TRecordingMessages messages;
        const TCharacter record = Go(db.Dir(), messages, {TGender::Female, 2, false});
        // Each forename, the full name and the surname.
        QCOMPARE(Shown(messages), QStringList(4, "ERROR"));
        QVERIFY(record.Forenames[0].Numerology.Empty() && record.Forenames[1].Numerology.Empty());
        QVERIFY(record.Surname.Numerology.Empty() && record.FullNameNumerology.Empty());
        QCOMPARE(record.FullName.Str(), "Anna Anna Smith"s);
    }

    // These files exist but have no usable line, which counts as an error, unlike a missing file,
    // which is reported and passed over. A surname line needs more than one bar: "SMITH" and
    // "SMITH|" are both refused.
    void brokenNameFileChangesNothing_data()
    {
        QTest::addColumn<std::string>("file");
        QTest::addColumn<std::string>("bytes");
        QTest::newRow("empty forename file") << "Male_Names.dat"s
                                             << ""s;
        QTest::newRow("forename file of empty lines") << "Male_Names.dat"s
                                                      << "\r\n\r\n"s;
        QTest::newRow("empty surname file") << "LastNames.dat"s
                                            << ""s;
        QTest::newRow("surname without origin") << "LastNames.dat"s
                                                << "SMITH\r\n"s;
        QTest::newRow("surname followed by one bar") << "LastNames.dat"s
                                                     << "SMITH|\r\n"s;
    }
    // In the surname rows the forenames have already been drawn when the error comes, and still
    // the record must not change. So names may be stored only once all of them are complete.
    void brokenNameFileChangesNothing()
    {
        QFETCH(std::string, file);
        QFETCH(std::string, bytes);
        TFixtureCopy db("db");
        db.Write(file, bytes);
        TRecordingMessages messages;
        const TCharacter before = Earlier();
        TCharacter record = before;
        // The record is passed by reference and looked at after the exception; the cast to void
        // tells the compiler that the unused result is intended.
        QVERIFY_THROWS_EXCEPTION(EStringListError, (void)GenerateCharacter({TNameDatabase(db.Dir(), messages),
                                                                            Source, TGenerationLimits{}},
                                                                           {TGender::Male, 2, true}, record));
        QVERIFY(Bytes(record) == Bytes(before));
    }

    // The record is filled in stages, and an error in a later stage does not take back the earlier
    // ones. Here names and physique are in place when opening the skill file throws.
    void unreadableSkillFileAfterTheNames()
    {
        TFixtureCopy db("db");
        if (MakeUnreadable(db, "Skills.dat").empty())
            QSKIP("no file here refuses to be read");
        TRecordingMessages messages;
        const TCharacter before = Earlier();
        TCharacter record = before;
        QVERIFY_THROWS_EXCEPTION(EFOpenError, (void)GenerateCharacter({TNameDatabase(db.Dir(), messages),
                                                                       Source, TGenerationLimits{}},
                                                                      {TGender::Female, 2, true}, record));
        // Names, gender and physique are committed; the skills and scores are as they were.
        QCOMPARE(record.ForenameCount, uint8_t(2));
        QCOMPARE(record.FullName.Str(), "Anna Anna Smith"s);
        QCOMPARE(record.Gender, uint8_t(1));
        QCOMPARE(record.Physique.EyeColor.Str(), "Green"s);
        // Compared as raw memory against the filled record, so even a single skill slot written
        // before the failure would show.
        QVERIFY(std::memcmp(record.Skills, before.Skills, sizeof record.Skills) == 0);
        QCOMPARE(record.Strength, before.Strength);
        QCOMPARE(record.Magic, before.Magic);
    }

    // Forenames beyond the new count are not cleared, so whoever reads the record has to go by
    // ForenameCount and not by which slots hold text.
    void fewerForenamesKeepTheOlderSlots()
    {
        TFixtureCopy db("db");
        db.Write("Female_Names.dat",
                 "Anna|Grace\r\nMaria|Bitter\r\nEdith|Rich war\r\nJoan|Gift\r\nRose|Flower\r\n");
        TRecordingMessages messages;
        const TCharacter five = Go(db.Dir(), messages, {TGender::Female, 5, false});
        db.Write("Female_Names.dat", "Zoe|Life\r\n");
        // The record with five forenames is the start of the second draw. The one-line file
        // written in between makes the new names differ from those they replace.
        const TCharacter two = Go(db.Dir(), messages, {TGender::Female, 2, false}, five);
        QCOMPARE(two.ForenameCount, uint8_t(2));
        QCOMPARE(two.Forenames[0].Name.Str(), "Zoe"s);
        QCOMPARE(two.Forenames[1].Name.Str(), "Zoe"s);
        // Eight slots from index 2 on, those the second draw of two forenames must not touch.
        // Whole slots are compared, so meanings and readings are covered along with the names.
        const auto laterSlots = [](const TCharacter& r) {
            return std::string(reinterpret_cast<const char*>(&r.Forenames[2]), 8 * sizeof(TNameSlot));
        };
        QVERIFY(laterSlots(two) == laterSlots(five));
        QCOMPARE(two.FullName.Str(), "Zoe Zoe Smith"s);
    }

    // The start record is filled with 0x5A, so zero bytes in this stretch must have been written
    // by the draw: physique is cleared when it is switched off, not left over from the earlier
    // character. The scores start at 255, so anything lower shows they were drawn again.
    void physicalOffLeavesPhysiqueZero()
    {
        TRecordingMessages messages;
        const TCharacter record = Go(SourceFixture("db"), messages, {TGender::Male, 1, false}, Earlier());
        QVERIFY(Bytes(record).substr(13073, 168) == std::string(168, '\0'));
        for (uint8_t score : {record.Strength, record.Endurance, record.Health, record.Magic})
            QVERIFY(score < 255);
    }

    // The low limit must lie below the top, because the top itself is not drawn: 7 and 7 leave
    // nothing. Both at 0 is the exception and is accepted, while 5 and 0 are refused. An empty
    // text in the last column means no problem.
    void heightLimitsProblem_data()
    {
        QTest::addColumn<int>("gender");
        QTest::addColumn<int>("maleLow");
        QTest::addColumn<int>("maleTop");
        QTest::addColumn<int>("femaleLow");
        QTest::addColumn<int>("femaleTop");
        QTest::addColumn<std::string>("problem");
        QTest::newRow("default, male") << 0 << 5 << 7 << 4 << 6 << ""s;
        QTest::newRow("default, no gender") << 2 << 5 << 7 << 4 << 6 << ""s;
        QTest::newRow("both zero") << 0 << 0 << 0 << 4 << 6 << ""s;
        QTest::newRow("low equals top")
            << 0 << 7 << 7 << 4 << 6
            << "The height limits in tessarin.ini admit no height: MaleLowHeight (7) must be below MaleTopHeight (7) in section [Options]."s;
        QTest::newRow("top zero")
            << 0 << 5 << 0 << 4 << 6
            << "The height limits in tessarin.ini admit no height: MaleLowHeight (5) must be below MaleTopHeight (0) in section [Options]."s;
        QTest::newRow("female low above top")
            << 1 << 5 << 7 << 6 << 5
            << "The height limits in tessarin.ini admit no height: FemaleLowHeight (6) must be below FemaleTopHeight (5) in section [Options]."s;
        QTest::newRow("no gender uses the female limits")
            << 2 << 5 << 7 << 6 << 6
            << "The height limits in tessarin.ini admit no height: FemaleLowHeight (6) must be below FemaleTopHeight (6) in section [Options]."s;
        QTest::newRow("the other gender's limits do not matter") << 0 << 5 << 7 << 6 << 6 << ""s;
    }
    // First asks the check directly, then expects GenerateCharacter to give the very same message
    // for the same limits.
    void heightLimitsProblem()
    {
        QFETCH(int, gender);
        QFETCH(int, maleLow);
        QFETCH(int, maleTop);
        QFETCH(int, femaleLow);
        QFETCH(int, femaleTop);
        QFETCH(std::string, problem);
        TGenerationLimits limits;
        limits.MaleLowHeight = static_cast<uint8_t>(maleLow);
        limits.MaleTopHeight = static_cast<uint8_t>(maleTop);
        limits.FemaleLowHeight = static_cast<uint8_t>(femaleLow);
        limits.FemaleTopHeight = static_cast<uint8_t>(femaleTop);
        // value_or turns the absence of a problem into an empty text, which is how the rows write
        // it.
        QCOMPARE(HeightLimitsProblem(limits, GenderOf(gender), "tessarin.ini").value_or(""), problem);

        // Go refuses such limits before changing anything, and ignores them without physique.
        TRecordingMessages messages;
        const TNameDatabase db(SourceFixture("db"), messages);
        TCharacter record = Earlier();
        // Kept to prove that the refusal comes before the first draw: had a number been taken from
        // the source, its state would have moved.
        const uint32_t state = Source.State();
        QCOMPARE(GenerateCharacter({db, Source, limits}, {GenderOf(gender), 1, true}, record).value_or(""),
                 problem);
        // For limits without a problem the call above has really drawn a character, so the checks
        // for an unchanged record do not apply.
        if (problem.empty())
            return;
        QVERIFY(Bytes(record) == Bytes(Earlier()));
        QCOMPARE(Source.State(), state);
        // The same limits again with physique off: no height is needed, so they are not examined
        // and the character is drawn. The count changing from 5 to 1 shows that it was.
        QVERIFY(!GenerateCharacter({db, Source, limits}, {GenderOf(gender), 1, false}, record));
        QCOMPARE(record.ForenameCount, uint8_t(1));
    }

    // The message names the values the user typed beside those in use, only when they differ.
    void heightMessageShowsTheValuesAsWritten_data()
    {
        // Rows name only what they change; the other limit keeps its default of 5 for the low and
        // 7 for the top.
        QTest::addColumn<std::string>("options");
        QTest::addColumn<std::string>("limits");
        QTest::newRow("written as in use") << "MaleLowHeight=7\n"s
                                           << "MaleLowHeight (7) must be below MaleTopHeight (7)"s;
        QTest::newRow("hex for the same number") << "MaleLowHeight=$7\nMaleTopHeight=0x07\n"s
                                                 << "MaleLowHeight (7) must be below MaleTopHeight (7)"s;
        // A limit is held in one byte: -1 has its low 8 bits all set and becomes 255.
        QTest::newRow("below 0 keeps the low 8 bits")
            << "MaleLowHeight=-1\n"s
            << "MaleLowHeight (255 in use; \"-1\" in the file) must be below MaleTopHeight (7)"s;
        // 260 is 256 + 4, so 4 is left in the low 8 bits, and the low limit of 5 is no longer
        // below it.
        QTest::newRow("above 255 keeps the low 8 bits")
            << "MaleTopHeight=260\n"s
            << "MaleLowHeight (5) must be below MaleTopHeight (4 in use; \"260\" in the file)"s;
        QTest::newRow("both differ") << "MaleLowHeight=$FFFFFFFF\nMaleTopHeight=256\n"s
                                     << "MaleLowHeight (255 in use; \"$FFFFFFFF\" in the file) must be below "
                                        "MaleTopHeight (0 in use; \"256\" in the file)"s;
        // Text that is not a number is not read up to its first odd character: "5 ft" gives the
        // default 7 and not 5. The low limit is set to 7 so that the pair is refused and the
        // message appears.
        QTest::newRow("malformed falls back to the default")
            << "MaleLowHeight=7\nMaleTopHeight=5 ft\n"s
            << "MaleLowHeight (7) must be below MaleTopHeight (7 in use; \"5 ft\" in the file)"s;
        QTest::newRow("empty value")
            << "MaleLowHeight=9\nMaleTopHeight=\n"s
            << "MaleLowHeight (9) must be below MaleTopHeight (7 in use; \"\" in the file)"s;
        // Fifty digits fit no number, so the default 7 is in use. The message quotes the first 40
        // characters and puts three dots after them.
        QTest::newRow("long value cut") << "MaleLowHeight=9\nMaleTopHeight=" + std::string(50, '9') + "\n"
                                        << "MaleLowHeight (9) must be below MaleTopHeight (7 in use; \"" +
                                               std::string(40, '9') + "...\" in the file)";
    }
    // Goes through the settings reader instead of filling the limits by hand, because the text as
    // written is known only from the file.
    void heightMessageShowsTheValuesAsWritten()
    {
        QFETCH(std::string, options);
        QFETCH(std::string, limits);
        TFixtureDir dir;
        const TGenerationLimits read =
            ReadGenerationLimits(dir.Write("tessarin.ini", "[Options]\n" + options));
        QCOMPARE(HeightLimitsProblem(read, TGender::Male, "tessarin.ini").value_or(""),
                 "The height limits in tessarin.ini admit no height: " + limits + " in section [Options].");
    }

    // Ages run from LowAge to AgeRange - 1; LowAge 0 draws as before. Limits that admit no age give
    // a message and change nothing, with physique only.
    void ageLimits_data()
    {
        // lowest and highest are the ends of the ages expected, both included; they are not used
        // in rows with a problem. A range of 0 together with a low age of 0 is accepted and gives
        // age 0, while 20 and 20 are refused.
        QTest::addColumn<std::string>("options");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::addColumn<std::string>("problem");
        QTest::newRow("default") << ""s << 0 << 39 << ""s;
        QTest::newRow("low bound") << "LowAge=16\nAgeRange=20\n"s << 16 << 19 << ""s;
        QTest::newRow("one age") << "LowAge=19\nAgeRange=20\n"s << 19 << 19 << ""s;
        QTest::newRow("range 0 gives 0") << "AgeRange=0\n"s << 0 << 0 << ""s;
        QTest::newRow("low equals range")
            << "LowAge=20\nAgeRange=20\n"s << 0 << 0
            << "The age limits in tessarin.ini admit no age: LowAge (20) must be below AgeRange (20) in section [Options]."s;
        // -1 is stored as 255, which is not below the default range of 40, so the message shows
        // both the value in use and the one written.
        QTest::newRow("low above range, as written")
            << "LowAge=-1\n"s << 0 << 0
            << "The age limits in tessarin.ini admit no age: LowAge (255 in use; \"-1\" in the file) must be below AgeRange (40) in section [Options]."s;
    }
    void ageLimits()
    {
        QFETCH(std::string, options);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        QFETCH(std::string, problem);
        TFixtureDir dir;
        const TGenerationLimits limits = ReadGenerationLimits(dir.Write("tessarin.ini", "[Options]\n" + options));
        QCOMPARE(AgeLimitsProblem(limits, "tessarin.ini").value_or(""), problem);
        TRecordingMessages messages;
        const TNameDatabase db(SourceFixture("db"), messages);
        // Refused limits leave the filled record untouched as long as physique is asked for. With
        // physique off the same limits do not matter and the second call succeeds.
        if (!problem.empty()) {
            TCharacter record = Earlier();
            QCOMPARE(GenerateCharacter({db, Source, limits}, {TGender::Male, 1, true}, record).value_or(""),
                     problem);
            QVERIFY(Bytes(record) == Bytes(Earlier()));
            QVERIFY(!GenerateCharacter({db, Source, limits}, {TGender::Male, 1, false}, record));
            return;
        }
        std::set<int> ages;
        for (uint32_t k = 0; k < 400; ++k) {
            // Every draw after the surname's follows from the clock.
            Source.SetRandomizeSource([k] { return k; });
            TCharacter record;
            // k % 3 runs through the three genders in turn, so the age limits are tried for each
            // of them.
            QVERIFY(!GenerateCharacter({db, Source, limits}, {GenderOf(int(k % 3)), 1, true}, record));
            ages.insert(record.Physique.Age);
        }
        QCOMPARE(*ages.begin(), lowest);
        QCOMPARE(*ages.rbegin(), highest);
        // The ends alone would allow gaps. The count closes them: 16 to 19 needs 19 - 16 + 1 = 4
        // different ages.
        QCOMPARE(int(ages.size()), highest - lowest + 1);
    }

    // Over many characters: a trait is always one that fits the age, shown without its mark, and
    // every trait that fits some age is drawn.
    void traitsFitTheAge()
    {
        TFixtureCopy dir("db");
        // A mark follows the bar and includes its ends: 35- is from 35 on, -10 is up to 10, and
        // 16-50 is both. A line without a mark fits every age.
        const std::string traits = "plain one\nplain two\ngreying|35-\nwhite|60-\nchubby|-10\nstubbled|16-50\n";
        // One file for each gender, and each for a different trait; the file for no gender has no
        // prefix. The remaining trait files stay as the fixture has them.
        for (const char* file : {"Male_EyeColor.dat", "Female_HairColor.dat", "Nose.dat"})
            dir.Write(file, traits);
        TGenerationLimits limits;
        // Ages then run to 99. The default range ends at 39, where the line marked 60- could not
        // come up.
        limits.AgeRange = 100;
        TRecordingMessages messages;
        const TNameDatabase db(dir.Dir(), messages);
        // The keys are the texts without their marks, so a trait stored with its mark would not be
        // found below. 255 stands for an open upper end, as an age in the record cannot be above
        // it.
        const std::map<std::string, std::pair<int, int>> ages = {
            {"plain one", {0, 255}}, {"plain two", {0, 255}}, {"greying", {35, 255}},
            {"white", {60, 255}},    {"chubby", {0, 10}},     {"stubbled", {16, 50}}};
        std::set<std::string> seen;
        for (uint32_t k = 0; k < 3000; ++k) {
            Source.SetRandomizeSource([k] { return k; });
            TCharacter record;
            const int gender = int(k % 3);
            QVERIFY(!GenerateCharacter({db, Source, limits}, {GenderOf(gender), 1, true}, record));
            // Picks the trait whose file was replaced for this gender; the others come from lines
            // the map does not know.
            const TShortString<25>& trait = gender == 0   ? record.Physique.EyeColor
                                            : gender == 1 ? record.Physique.HairColor
                                                          : record.Physique.Nose;
            const auto found = ages.find(trait.Str());
            QVERIFY2(found != ages.end(), trait.Str().c_str());
            const int age = record.Physique.Age;
            QVERIFY2(age >= found->second.first && age <= found->second.second,
                     qPrintable(QString("%1 at %2").arg(QString::fromStdString(trait.Str())).arg(age)));
            seen.insert(trait.Str());
        }
        // Every trait seen was found in the map, so equal sizes mean that all six came up at least
        // once.
        QCOMPARE(seen.size(), ages.size());
        QVERIFY(messages.Shown.empty());
    }

    // A mark that fits no age leaves its line out, and no fitting line leaves the trait empty
    // rather than shown against the age: each is told with its file, once in a command however
    // many characters it draws, and again in the next command.
    void traitProblemsAreTold_data()
    {
        // In the message %1 stands for the path of the file and %2 for the age, both known only
        // when the test runs.
        QTest::addColumn<std::string>("traits");
        QTest::addColumn<std::string>("mouth"); // empty: the age decides
        QTest::addColumn<std::string>("message");
        QTest::newRow("ages reversed")
            << "crooked|50-10\nthin\n"s
            << "thin"s
            << "Line 1 of \"%1\" is left out: its age mark \"50-10\" fits no age (the first age is above the second)."s;
        // Line numbers count empty lines, so the wide line is number 3. The line marked 60- is
        // valid and is not reported, though no character here is old enough for it.
        QTest::newRow("beyond any age")
            << "thin\n\nwide|999-\nred|60-\n"s
            << "thin"s
            << "Line 3 of \"%1\" is left out: its age mark \"999-\" fits no age (no character is older than 254)."s;
        // The age range is one byte and is itself excluded, so 255 at most gives ages up to 254,
        // and a mark starting at 255 can fit nobody.
        QTest::newRow("older than the byte")
            << "thin\nwide|255-\n"s
            << "thin"s
            << "Line 2 of \"%1\" is left out: its age mark \"255-\" fits no age (no character is older than 254)."s;
        QTest::newRow("no line fits the age")
            << "toothless|60-\n"s
            << ""s
            << "No line of \"%1\" fits the age %2: the trait is left empty."s;
    }
    void traitProblemsAreTold()
    {
        QFETCH(std::string, traits);
        QFETCH(std::string, mouth);
        QFETCH(std::string, message);
        TFixtureCopy dir("db");
        const std::string path = dir.Write("Male_Mouth.dat", traits);
        // This fills in the path; the age, where the text has one, is left open until the first
        // character is drawn.
        QString expected = QString::fromStdString(message).arg(QString::fromStdString(path));
        // Each round has its own database object and its own messages, and so stands for a command
        // of its own. The second must report the problem anew.
        for (int command = 0; command < 2; ++command) {
            TRecordingMessages messages;
            const TNameDatabase db(dir.Dir(), messages);
            std::set<int> ages;
            for (uint32_t k = 0; k < 30; ++k) {
                Source.SetRandomizeSource([k] { return k; });
                TCharacter record;
                QVERIFY(
                    !GenerateCharacter({db, Source, TGenerationLimits{}}, {TGender::Male, 1, true}, record));
                QVERIFY(record.Physique.Age < 40);
                QCOMPARE(record.Physique.Mouth.Str(), mouth);
                // The age told is the first character's.
                if (command == 0 && ages.empty() && expected.contains("%2"))
                    expected = expected.arg(record.Physique.Age);
                ages.insert(record.Physique.Age);
            }
            // Characters of different ages must have been drawn, otherwise a message repeated for
            // each new age would go unnoticed.
            QVERIFY(ages.size() > 1);
            QCOMPARE(Shown(messages), QStringList{expected});
        }
    }

    // A surname is drawn among those the gender bears and in its form; no gender may draw any,
    // in the first form written.
    void surnamesFollowTheGender_data()
    {
        QTest::addColumn<int>("gender");
        QTest::addColumn<std::vector<std::string>>("expected");
        // The expected names are in alphabetical order, because they are compared with the
        // contents of an ordered set.
        QTest::newRow("male") << 0 << std::vector<std::string>{"Singh", "Smirnov", "Smith"};
        QTest::newRow("female") << 1 << std::vector<std::string>{"Kaur", "Smirnova", "Smith"};
        // Smirnova is not expected: a line with two forms gives the male one, written first, when
        // there is no gender. Kaur still comes, as its line has nothing before the slash.
        QTest::newRow("no gender") << 2 << std::vector<std::string>{"Kaur", "Singh", "Smirnov", "Smith"};
    }
    void surnamesFollowTheGender()
    {
        QFETCH(int, gender);
        QFETCH(std::vector<std::string>, expected);
        TFixtureCopy dir("db");
        // The slash parts the male form from the female one. An empty side means that gender does
        // not bear the name, so Singh is for men and Kaur for women; Smith, without a slash, is
        // for both.
        dir.Write("LastNames.dat", "Smirnov/Smirnova|Russian|quiet\nSingh/|Indian|lion\n/Kaur|Indian|princess\n"
                                   "Smith|English|smith\n");
        TRecordingMessages messages;
        const TNameDatabase db(dir.Dir(), messages);
        std::set<std::string> drawn;
        // The surname pick follows directly on the reseed, so the clock value decides it; 300
        // values have to reach every surname expected.
        for (uint32_t clock = 1; clock <= 300; ++clock) {
            Source.SetRandomizeSource([clock] { return clock; });
            TCharacter record;
            QVERIFY(
                !GenerateCharacter({db, Source, TGenerationLimits{}}, {GenderOf(gender), 1, false}, record));
            drawn.insert(record.Surname.Name.Str());
            // The readings are of the form drawn.
            QCOMPARE(record.Surname.Numerology.Str(), db.GetNumerology(record.Surname.Name.View()));
            QVERIFY(record.FullName.Str().ends_with(" " + record.Surname.Name.Str()));
        }
        QCOMPARE(std::vector<std::string>(drawn.begin(), drawn.end()), expected);
    }

    // The shipped lists: over many characters of each gender, a surname form borne by the other
    // gender alone never comes, and no trait comes at an age its mark leaves out.
    void shippedDatabaseFitsTheCharacter()
    {
        const std::string dataDir = TESSARIN_SOURCE_DB "/";
        // The forms only the other gender bears, by gender.
        std::set<std::string> notFor[2];
        for (const std::string& line : LinesOf(ReadAll(dataDir + "LastNames.dat"))) {
            // The name field ends at the first bar; in a line without one the whole line is taken.
            const std::string field = line.substr(0, line.find('|'));
            const std::string male(SurnameForm(field, TGender::Male)),
                female(SurnameForm(field, TGender::Female));
            // Equal forms are borne by both genders and ruled out for neither. Otherwise the male
            // form is barred for women and the female one for men, in the proper case in which the
            // record holds it.
            if (male != female) {
                notFor[1].insert(ProperCaseLower(male));
                notFor[0].insert(ProperCaseLower(female));
            }
        }
        // A name borne by one gender only has an empty form for the other, which the loop put into
        // a set. It is no surname, so it is taken out again.
        notFor[0].erase("");
        notFor[1].erase("");
        // The ages of each marked trait, as the record shows it, by gender and trait.
        const char* const traitFiles[] = {"EyeColor.dat", "FaceShape.dat", "HairColor.dat", "Mouth.dat", "Nose.dat"};
        std::map<std::string, std::pair<int, int>> marks[3][5];
        for (int gender = 0; gender < 3; ++gender)
            for (int k = 0; k < 5; ++k)
                for (const std::string& line :
                     LinesOf(ReadAll(dataDir + GenderPrefix(GenderOf(gender)) + traitFiles[k]))) {
                    const TTraitLine read = ReadTraitLine(line);
                    // A line without a mark reads as 0 to INT_MAX. Only lines with a limit are
                    // kept, so a trait missing from the map counts as fitting any age.
                    if (read.MinAge > 0 || read.MaxAge < INT_MAX)
                        marks[gender][k][std::string(read.Text.substr(0, 25))] = {read.MinAge, read.MaxAge};
                }
        TGenerationLimits limits;
        limits.AgeRange = 100;
        TRecordingMessages messages;
        const TNameDatabase db(dataDir, messages);
        for (uint32_t k = 0; k < 3000; ++k) {
            Source.SetRandomizeSource([k] { return k; });
            const int gender = int(k % 3);
            TCharacter record;
            QVERIFY(!GenerateCharacter({db, Source, limits}, {GenderOf(gender), 1, true}, record));
            // No gender may bear any surname, so there is nothing to rule out for gender 2.
            if (gender < 2)
                QVERIFY2(!notFor[gender].count(record.Surname.Name.Str()),
                         (record.Surname.Name.Str() + " for gender " + std::to_string(gender)).c_str());
            const TPhysique& body = record.Physique;
            const TShortString<25>* traits[] = {&body.EyeColor, &body.FaceShape, &body.HairColor, &body.Mouth,
                                                &body.Nose};
            for (int k = 0; k < 5; ++k) {
                const TShortString<25>* trait = traits[k];
                const auto mark = marks[gender][k].find(trait->Str());
                QVERIFY2(mark == marks[gender][k].end() ||
                             (body.Age >= mark->second.first && body.Age <= mark->second.second),
                         (trait->Str() + " at " + std::to_string(body.Age)).c_str());
            }
        }
        QVERIFY(messages.Shown.empty());
    }

    // A re-roll draws its part again and leaves every other byte of the record as it was; new
    // names bring their readings and a new full name, short name and full name reading.
    void rerollChangesOnlyItsPart_data()
    {
        // The part is carried as the number of its enum value, which also serves as the index into
        // the table of byte ranges in the test.
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("gender");
        QTest::newRow("forenames, male") << int(TCharacterPart::Forenames) << 0;
        QTest::newRow("forenames, no gender") << int(TCharacterPart::Forenames) << 2;
        QTest::newRow("surname, female") << int(TCharacterPart::Surname) << 1;
        QTest::newRow("physique, female") << int(TCharacterPart::Physique) << 1;
        QTest::newRow("skills") << int(TCharacterPart::Skills) << 0;
        QTest::newRow("scores") << int(TCharacterPart::Scores) << 2;
    }
    void rerollChangesOnlyItsPart()
    {
        QFETCH(int, part);
        QFETCH(int, gender);
        // Begin is included and End is not, so neighbouring parts can share an offset without
        // overlapping.
        struct TRange
        {
            size_t Begin, End;
        };
        // The bytes of each part, and those of the names made from the first names and surname.
        const TRange forenames{0, offsetof(TCharacter, Surname)};
        const TRange surname{offsetof(TCharacter, Surname), offsetof(TCharacter, FullName)};
        const TRange composed{offsetof(TCharacter, FullName), offsetof(TCharacter, Gender)};
        // In the order of the enum TCharacterPart, which is not the order in the record: there the
        // skills lie before the physique. A new part or a moved field has to be followed here.
        const TRange ranges[] = {forenames,
                                 surname,
                                 {offsetof(TCharacter, Physique), offsetof(TCharacter, Strength)},
                                 {offsetof(TCharacter, Skills), offsetof(TCharacter, Physique)},
                                 {offsetof(TCharacter, Strength), sizeof(TCharacter)}};
        std::vector<TRange> mayChange{ranges[part]};
        // Forenames and surname come first in the enum. A re-roll of either also renews the full
        // name, the short name and the full name reading.
        if (part <= int(TCharacterPart::Surname))
            mayChange.push_back(composed);

        TRecordingMessages messages;
        const TNameDatabase db(TESSARIN_SOURCE_DB "/", messages);
        const TDrawOptions options{GenderOf(gender), 3, true};
        for (uint32_t k = 1; k <= 20; ++k) {
            Source.SetRandomizeSource([k] { return k; });
            TCharacter before;
            QVERIFY(!GenerateCharacter({db, Source, TGenerationLimits{}}, options, before));
            TCharacter after = before;
            // Another clock value than the one the character was made with, so that the part is
            // drawn from other numbers.
            Source.SetRandomizeSource([k] { return k + 1000; });
            QVERIFY(!RerollPart({db, Source, TGenerationLimits{}}, options, TCharacterPart(part), after));
            const std::string a = Bytes(before), b = Bytes(after);
            bool changed = false;
            for (size_t at = 0; at < a.size(); ++at) {
                const bool inPart = std::any_of(mayChange.begin(), mayChange.end(),
                                                [at](const TRange& r) { return at >= r.Begin && at < r.End; });
                QVERIFY2(inPart || a[at] == b[at], qPrintable(QString("byte %1 changed").arg(at)));
                // Counts only differences in the part itself. A change in the composed names alone
                // would not show that the part was drawn again.
                changed |= at >= ranges[part].Begin && at < ranges[part].End && a[at] != b[at];
            }
            QVERIFY(changed);
            // The names and their readings agree.
            std::string fullName;
            // Builds the expected full name from the slots in use, each followed by a blank, so
            // the surname can be added directly.
            for (int n = 0; n < after.ForenameCount; ++n) {
                const TNameSlot& slot = after.Forenames[n];
                QCOMPARE(slot.Numerology.Str(), db.GetNumerology(slot.Name.View()));
                fullName += slot.Name.Str() + " ";
            }
            QCOMPARE(after.FullName.Str(), fullName + after.Surname.Name.Str());
            QCOMPARE(after.FullNameNumerology.Str(), db.GetNumerology(after.FullName.View()));
            QCOMPARE(after.Surname.Numerology.Str(), db.GetNumerology(after.Surname.Name.View()));
        }
        QVERIFY(messages.Shown.empty());
    }

    // A re-roll that cannot be drawn says why and changes nothing.
    void rerollRefusesWhatGoRefuses()
    {
        TRecordingMessages messages;
        TNameDatabase db(TESSARIN_SOURCE_DB "/", messages);
        TCharacter record = Earlier();
        // The filled record holds 0x5A in this field, which is none of the genders 0 to 2. It is
        // given the value that belongs to the options used below.
        record.Gender = 2;
        TGenerationLimits limits;
        // 9 lies above both default tops, so neither the male nor the female pair admits a height.
        limits.MaleLowHeight = 9;
        limits.FemaleLowHeight = 9;
        QVERIFY(RerollPart({db, Source, limits}, {TGender::None, 1, true}, TCharacterPart::Physique, record));
        // The culture is known to the database but has no forenames in the file for no gender, so
        // the message names that file and not a missing culture.
        QCOMPARE(RerollPart({db, Source, limits}, {TGender::None, 1, true, {"Anglo-Saxon"}},
                            TCharacterPart::Forenames, record)
                     .value_or(""),
                 "No first name in \"" TESSARIN_SOURCE_DB "/Names.dat\" is of the culture \"Anglo-Saxon\"."s);
        // The expected record is made afresh in place, with the same gender set as above, and must
        // match in every byte after both refusals.
        QVERIFY(Bytes(record) == Bytes([] {
                    TCharacter earlier = Earlier();
                    earlier.Gender = 2;
                    return earlier;
                }()));
    }

    // A re-roll of names for a culture that has none to give (a misspelt one, a surname where the
    // culture had no family names) says so and keeps the character's names.
    void rerollKeepsNamesACultureCannotGive_data()
    {
        // Two kinds of refusal: a culture found in none of the name files, and one that exists but
        // has no surnames. The message repeats the culture as it was typed, so egyptian stays in
        // small letters.
        QTest::addColumn<std::string>("culture");
        QTest::addColumn<int>("part");
        QTest::addColumn<std::string>("problem");
        const std::string db = TESSARIN_SOURCE_DB "/";
        QTest::newRow("surname, no such culture")
            << "koreen"s << int(TCharacterPart::Surname)
            << "The name files in \"" + db + "\" have no culture \"koreen\".";
        QTest::newRow("forenames, no such culture")
            << "koreen"s << int(TCharacterPart::Forenames)
            << "The name files in \"" + db + "\" have no culture \"koreen\".";
        for (const char* culture : {"Aztec", "egyptian", "Anglo-Saxon"})
            QTest::addRow("surname, %s: no family names", culture)
                << std::string(culture) << int(TCharacterPart::Surname)
                << "The culture \"" + std::string(culture) + "\" has no family names: no surname in \"" + db +
                       "LastNames.dat\" is of it, and the surname is left as it is.";
    }
    void rerollKeepsNamesACultureCannotGive()
    {
        QFETCH(std::string, culture);
        QFETCH(int, part);
        QFETCH(std::string, problem);
        TRecordingMessages messages;
        TNameDatabase db(TESSARIN_SOURCE_DB "/", messages);
        TCharacter record{};
        record.Gender = 0;
        // Starts from a complete character drawn without a culture. The surname must not be empty,
        // or leaving it as it is would prove nothing.
        QVERIFY(!GenerateCharacter({db, Source, TGenerationLimits{}}, {TGender::Male, 2, false}, record));
        QVERIFY(!record.Surname.Name.Empty());
        const TCharacter before = record;
        QCOMPARE(RerollPart({db, Source, TGenerationLimits{}}, {TGender::Male, 2, false, {culture}},
                            TCharacterPart(part), record)
                     .value_or(""),
                 problem);
        QVERIFY(Bytes(record) == Bytes(before));
        QVERIFY(messages.Shown.empty());
    }

    // Both filters at once: the message names the pair, not the culture alone.
    void cultureAndOriginThatNothingMeets()
    {
        TRecordingMessages messages;
        TNameDatabase db(TESSARIN_SOURCE_DB "/", messages);
        TCharacter record = Earlier();
        // The braces hold the culture first and then the text looked for in the label of the
        // meaning. The refusal comes as a returned message, and the filled record stays as it was.
        QCOMPARE(GenerateCharacter({db, Source, TGenerationLimits{}},
                                   {TGender::Male, 1, false, {"aztec", "spanish"}}, record)
                     .value_or(""),
                 "No first name in \"" TESSARIN_SOURCE_DB
                 "/Male_Names.dat\" is of the culture \"aztec\" and has "
                 "a meaning labelled containing \"spanish\"."s);
        QVERIFY(Bytes(record) == Bytes(Earlier()));
    }

    // With a culture chosen every first name and surname is of it, whatever the case it is named
    // in; a culture without family names gives none; a gender it has no names for is told so.
    void cultureChoosesTheNames_data()
    {
        // A culture that has no names for the chosen gender gets another message than one unknown
        // to all name files. Egyptian has an empty problem: a new character simply goes without a
        // surname, whereas a re-roll of the surname alone is refused.
        QTest::addColumn<std::string>("culture");
        QTest::addColumn<int>("gender");
        QTest::addColumn<std::string>("problem");
        QTest::newRow("Japanese, male") << "Japanese"s << 0 << ""s;
        QTest::newRow("korean, female") << "korean"s << 1 << ""s;
        QTest::newRow("Yoruba, no gender") << "Yoruba"s << 2 << ""s;
        QTest::newRow("Egyptian: no surnames") << "Egyptian"s << 1 << ""s;
        QTest::newRow("Anglo-Saxon has no names for no gender")
            << "Anglo-Saxon"s << 2
            << "No first name in \"" TESSARIN_SOURCE_DB "/Names.dat\" is of the culture \"Anglo-Saxon\"."s;
        QTest::newRow("no such culture")
            << "Atlantean"s << 0
            << "The name files in \"" TESSARIN_SOURCE_DB "/\" have no culture \"Atlantean\"."s;
    }
    void cultureChoosesTheNames()
    {
        QFETCH(std::string, culture);
        QFETCH(int, gender);
        QFETCH(std::string, problem);
        TRecordingMessages messages;
        TNameDatabase db(TESSARIN_SOURCE_DB "/", messages);
        // Takes the first entry of the last bracket in a meaning. In "pine tree (Japanese, old)"
        // the bracket is at 10 and the comma at 19, so the 19 - 10 - 1 = 8 characters from 11 on
        // give Japanese.
        const auto culturesOf = [&](const std::string& meaning) {
            const size_t open = meaning.rfind('(');
            return meaning.substr(open + 1, meaning.find_first_of(",)", open) - open - 1);
        };
        for (uint32_t k = 0; k < 1000; ++k) {
            Source.SetRandomizeSource([k] { return k; });
            TCharacter record = Earlier();
            const auto result = GenerateCharacter({db, Source, TGenerationLimits{}},
                                                  {GenderOf(gender), 2, false, {culture}}, record);
            QCOMPARE(result.value_or(""), problem);
            // The refusal does not depend on the numbers drawn, so one round is enough for these
            // rows.
            if (!problem.empty()) {
                QVERIFY(Bytes(record) == Bytes(Earlier()));
                return;
            }
            // Compared without regard to case, since the row may write korean where the file has a
            // capital.
            for (int n = 0; n < record.ForenameCount; ++n)
                QVERIFY2(SameText(culturesOf(record.Forenames[n].Meaning.Str()), culture),
                         record.Forenames[n].Meaning.Str().c_str());
            if (culture == "Egyptian")
                QCOMPARE(record.Surname.Name.Str(), ""s);
            else
                QVERIFY2(SameText(record.Surname.Origin.Str(), culture), record.Surname.Origin.Str().c_str());
        }
        QVERIFY(messages.Shown.empty());
    }

    // The file name in the message is the one handed in, not a fixed one. The low limit of 8 is
    // refused against the default top of 7.
    void settingsNameInTheMessage()
    {
        TGenerationLimits limits;
        limits.MaleLowHeight = 8;
        QCOMPARE(
            HeightLimitsProblem(limits, TGender::Male, "Tess.ini").value_or(""),
            "The height limits in Tess.ini admit no height: MaleLowHeight (8) must be below MaleTopHeight (7) in section [Options]."s);
    }
};

// Runs the tests without a window system. The moc file has to be included after the class, because
// a class with Q_OBJECT defined in a source file gets its generated code this way.
QTEST_GUILESS_MAIN(TestGenerator)
#include "tst_generator.moc"
