/*
 * Exercises a TSession from end to end against real files, checking returned values, files on disk
 * and recorded messages. Qt Test runs init before and cleanup after each test function or data
 * row, so a test begins with two new folders, a database of one-line lists and a started session
 * inside its first command. With a single line per list the drawn names are known in advance.
 * Messages from the session collect in one shared recorder, whose contents show what was reported
 * and how often. Tests that need other settings, a history or another page file start the session
 * again or replace it.
 */
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

#include "CharacterSheet.h"
#include "Errors.h"
#include "Files.h"
#include "Fixture.h"
#include "PageOutput.h"
#include "ProgramPaths.h"
#include "Random.h"
#include "RecordingMessages.h"
#include "Session.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

namespace {
// Copies the whole record as raw memory, so a comparison covers every field and also bytes past
// the end of a stored text. This works only while TCharacter holds its data in itself; a pointer
// member would compare addresses. The same bytes follow the version byte in a character file.
std::string RecordBytes(const TCharacter& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

bool Contains(const TPage& page, const std::string& text)
{
    return PageBytes(page).find(text) != std::string::npos;
}
} // namespace

// The commands of the program run as calls, with no window: what each returns to show, what it
// leaves in the page file and the current character.
class TestSession : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFixtureDir> FDb;
    std::unique_ptr<TFixtureDir> FRun; // the program's folder: settings and page file
    TRecordingMessages FShown;
    // Declared after the recorder it reports to, so it is destroyed first. It is null between
    // cleanup and the next Start, and Session() must not be called then.
    std::unique_ptr<TSession> FSession;

    TSession& Session() { return *FSession; }
    std::string PageFile() const { return FRun->Path("tessarin.html"); }

    // Replaces the session but keeps both folders, so a test can call it again with settings text
    // and still use the database from init. Empty settings write no file, and the session then
    // starts with a path at which nothing exists.
    void Start(const std::string& settings = {}, bool withPageFile = true)
    {
        if (!settings.empty())
            FRun->Write("tessarin.ini", settings);
        FSession = std::make_unique<TSession>(FShown);
        // A constant seed source keeps the draws independent of the moment the test runs.
        Session().ReseedFrom([] { return 1234u; });
        Session().Start({FDb->Dir(), FRun->Path("tessarin.ini"), withPageFile ? PageFile() : ""});
        Session().BeginCommand();
    }

private slots:
    void init()
    {
        // The database must be in place and old messages gone before Start, so that anything
        // reported from the start on counts for this test.
        FDb = std::make_unique<TFixtureDir>();
        FRun = std::make_unique<TFixtureDir>();
        WriteOneLineDatabase(*FDb);
        FShown.Shown.clear();
        Start();
    }

    // Ends the session while its folders still exist; the next init replaces them.
    void cleanup() { FSession.reset(); }

    void goDrawsTheCurrentCharacter()
    {
        // The request holds the gender, the number of first names and whether physical attributes
        // are drawn. The female list has one name, so two first names give "Anna Anna".
        const TGoResult go = Session().Go({TGender::Female, 2, true});
        const TCharacter& c = Session().CurrentCharacter();
        QVERIFY(!go.Message);
        QCOMPARE(RecordBytes(go.Character), RecordBytes(c));
        QCOMPARE(c.FullName.Str(), "Anna Anna Smith"s);
        QCOMPARE(c.Physique.EyeColor.Str(), "Female_EyeColor value"s);
        QCOMPARE(c.Gender, uint8_t(1));
        // The record keeps the gender as a byte: 1 for Female above, 255 for None here.
        QCOMPARE(Session().Go({TGender::None, 1, false}).Character.Gender, uint8_t(255));
        // Nothing is written until a page is asked for.
        QVERIFY(!Session().HasPageFile());
        const TPage sheet = BuildCharacterSheet(c, nmAllNames, true);
        Session().WritePageFile(sheet);
        QCOMPARE(ReadAll(PageFile()), PageBytes(sheet));
        QVERIFY(Session().HasPageFile());
        QVERIFY(FShown.Shown.empty());
    }

    // Each session draws from its own source: another session's draws between two of its own
    // change nothing.
    void sessionsNeverShareDraws()
    {
        TRecordingMessages otherShown;
        TSession one(FShown), other(otherShown);
        for (TSession* session : {&one, &other}) {
            // The lambda carries its own clock, and each pass of the loop makes a new one. Both
            // sessions therefore see the same seeds, 1077, 2054, 3031 and so on, however their
            // calls interleave.
            session->ReseedFrom([clock = 100u]() mutable { return clock += 977; });
            session->Start({FDb->Dir(), FRun->Path("tessarin.ini"), ""});
            session->BeginCommand();
        }
        std::vector<std::string> drawn, otherDrawn;
        for (int k = 0; k < 3; ++k) {
            drawn.push_back(RecordBytes(one.Go({TGender::Female, 2, true}).Character));
            // The other session draws twice for each single draw of the first, ending with six
            // characters against three. A shared source would shift the sequence of both.
            for (int twice = 0; twice < 2; ++twice)
                otherDrawn.push_back(RecordBytes(other.Go({TGender::Female, 2, true}).Character));
        }
        // Without this check the comparison below would also pass if every draw gave the same
        // record. The names cannot differ here, so the difference lies in other fields.
        QVERIFY(drawn[0] != drawn[1] && drawn[1] != drawn[2]);
        QCOMPARE(drawn, std::vector<std::string>(otherDrawn.begin(), otherDrawn.begin() + 3));
    }

    void heightLimitsThatAdmitNoHeightAreAMessage()
    {
        Start("[Options]\nFemaleLowHeight=9\n");
        const TGoResult go = Session().Go({TGender::Female, 1, true});
        QVERIFY(go.Message);
        // The message has to name the settings file, the setting and its value, so that the user
        // can find what to change.
        QVERIFY2(go.Message->find("tessarin.ini") != std::string::npos &&
                     go.Message->find("FemaleLowHeight (9)") != std::string::npos,
                 go.Message->c_str());
        // A failed draw leaves the current character as it was, here the zero-filled record of a
        // session just started.
        QCOMPARE(RecordBytes(Session().CurrentCharacter()), std::string(sizeof(TCharacter), '\0'));
        QCOMPARE(RecordBytes(go.Character), RecordBytes(Session().CurrentCharacter()));
        // Without physical attributes the limits do not matter.
        QVERIFY(!Session().Go({TGender::Female, 1, false}).Message);
    }

    void browsesAndLookupsGiveTheirFindings()
    {
        const auto browse = Session().Browse(TBrowseList::Surnames);
        QVERIFY(browse);
        QCOMPARE(browse->Rows.size(), size_t(1));
        QCOMPARE(std::string(browse->Rows[0].Name), "SMITH"s);
        QCOMPARE(std::string(browse->Rows[0].Origin), "English"s);
        QVERIFY(Contains(BuildBrowsePage(browse->List, browse->Rows), "<TD>SMITH</TD><TD>English</TD>"));
        // The rows stay readable after the next command has read the database afresh.
        Session().BeginCommand();
        // This draw makes the new command read the lists again, so the rows must not depend on
        // storage that a fresh read replaces.
        Session().Go({TGender::Male, 1, false});
        QCOMPARE(std::string(browse->Rows[0].Meaning), "metalworker"s);

        // Lookups ignore case: "ANNA" here and "smith" below both find their entries.
        const auto found = Session().FirstNameLookup("ANNA", TGender::Female);
        QVERIFY(found);
        QCOMPARE(found->Entry.Meaning, "grace"s);
        // The male list is searched for a male character: Anna is not there.
        QVERIFY(!Session().FirstNameLookup("Anna", TGender::Male));
        QCOMPARE(Session().SurnameLookup("smith")->Entry.Origin, "English"s);

        const TNumerologyLookup numerology = Session().NumerologyLookup("Tab Kat");
        QCOMPARE(numerology.Words.size(), size_t(2));
        QVERIFY(FShown.Shown.empty());
    }

    void saveAsCopiesThePageFile()
    {
        const TPage page = BuildNumerologyPage(Session().NumerologyLookup("Tab Kat"));
        Session().WritePageFile(page);
        const std::string saved = FRun->Path("saved.html");
        // The copy is taken from the page file on disk, so the page has to be written first.
        Session().SavePageAs(saved);
        QCOMPARE(ReadAll(saved), PageBytes(page));
        Session().DeletePageFile();
        QVERIFY(!FileExists(PageFile()));
    }

    void characterFilesRoundTrip()
    {
        Session().Go({TGender::Male, 1, true});
        const std::string hero = RecordBytes(Session().CurrentCharacter());
        const std::string file = FRun->Path("hero.tschar");
        Session().SaveCharacter(file);
        // A character file is one version byte, 1, followed by the raw record, so its length is
        // sizeof(TCharacter) + 1. A change to the record's layout changes the file format too.
        QCOMPARE(ReadAll(file), "\x01"s + hero);

        // With another name in the list the next character is sure to differ from the saved one,
        // so loading visibly brings the old one back. The new command is needed because a list
        // already read is kept until the command ends.
        FDb->Write("Male_Names.dat", "Paul|small\n");
        Session().BeginCommand();
        Session().Go({TGender::Male, 1, true});
        QCOMPARE(Session().CurrentCharacter().FullName.Str(), "Paul Smith"s);

        const TLoadedCharacter loaded = Session().LoadCharacter(file);
        QCOMPARE(loaded.Result, TLoadResult::Loaded);
        QCOMPARE(RecordBytes(Session().CurrentCharacter()), hero);
        QCOMPARE(RecordBytes(loaded.Character), hero);

        // A refused file says so once and gives the unchanged character.
        const std::string damaged = FRun->Write("damaged.tschar", "\x01short");
        QCOMPARE(Session().LoadCharacter(damaged).Result, TLoadResult::Damaged);
        QCOMPARE(RecordBytes(Session().LoadCharacter(damaged).Character), hero);
        QCOMPARE(RecordBytes(Session().CurrentCharacter()), hero);
        // Two loads of the damaged file within one command leave a single message.
        QCOMPARE(FShown.Shown, std::vector<std::string>{"Damaged Character File"});
        QCOMPARE(Session().LoadCharacter(FRun->Path("none.tschar")).Result, TLoadResult::Missing);

        // The bytes of a file read the same, and what follows the record is not read.
        QCOMPARE(Session().ReadCharacter("\x02" + hero).Result, TLoadResult::WrongVersion);
        // Draws a "Paul Smith" first, so that the check after reading cannot pass on a hero still
        // current from before.
        Session().Go({TGender::Male, 1, true});
        const TLoadedCharacter read = Session().ReadCharacter("\x01"s + hero + "trailing");
        QCOMPARE(read.Result, TLoadResult::Loaded);
        QCOMPARE(RecordBytes(Session().CurrentCharacter()), hero);
    }

    // A re-roll draws a part of the character shown again; after a start nothing is shown, even
    // with characters in the history, and the empty record is never drawn from.
    void rerollNeedsACharacterShown_data()
    {
        QTest::addColumn<bool>("earlierRun");
        QTest::newRow("an empty history") << false;
        QTest::newRow("a history from an earlier run") << true;
    }
    void rerollNeedsACharacterShown()
    {
        QFETCH(bool, earlierRun);
        // The fields are the data folder, settings file, page file, whether the page folder is the
        // program's own, and the history folder, which is passed with its trailing separator.
        const TSessionSetup setup{FDb->Dir(), FRun->Path("tessarin.ini"), "", false,
                                  FRun->Path("history") + "/"};
        // The earlier session ends with this block, and its character stays behind in the history
        // folder for the next start to find.
        if (earlierRun) {
            TSession earlier(FShown);
            earlier.Start(setup);
            earlier.Go({TGender::Female, 2, true});
        }
        Session().Start(setup);
        // The count is 0 or 1 depending on the data row; a refused re-roll must add nothing to it.
        const size_t count = Session().History().Count();
        const TGoResult refused = Session().Reroll(TCharacterPart::Surname, {TGender::Male, 1, false});
        QCOMPARE(refused.Message.value_or("none"), "There is no current character to re-roll."s);
        QCOMPARE(RecordBytes(refused.Character), RecordBytes(TCharacter{}));
        QCOMPARE(RecordBytes(Session().CurrentCharacter()), RecordBytes(TCharacter{}));
        QCOMPARE(Session().History().Count(), count);

        // With an earlier run, Back makes its character current; with an empty history it fails
        // and one is drawn instead. Both rows go on with one female character in the history.
        if (!Session().Back())
            Session().Go({TGender::Female, 2, true});
        const TGoResult drawn = Session().Reroll(TCharacterPart::Skills, {TGender::Male, 1, false});
        QVERIFY2(!drawn.Message, drawn.Message.value_or("").c_str());
        // Only the named part is drawn again. The request asks for a male with one first name, yet
        // both of Anna's names stay. The result is a new history entry, hence 1 + 1 = 2.
        QCOMPARE(drawn.Character.FullName.Str(), "Anna Anna Smith"s);
        QCOMPARE(Session().History().Count(), size_t(2));
        QVERIFY(FShown.Shown.empty());
    }

    // A history that cannot be written is said once; the characters are drawn all the same.
    void anUnwritableHistoryIsSaidOnce()
    {
        // A plain file under the folder's name keeps the folder from being made.
        FRun->Write("history", "a file where the folder should be");
        Session().Start({FDb->Dir(), FRun->Path("tessarin.ini"), "", false, FRun->Path("history") + "/"});
        for (int k = 0; k < 3; ++k) {
            // Each draw is a command of its own, so the single message expected below holds across
            // commands, not just within one.
            Session().BeginCommand();
            QCOMPARE(Session().Go({TGender::Male, 1, false}).Character.FullName.Str(), "John Smith"s);
        }
        QCOMPARE(FShown.Shown.size(), size_t(1));
        // Comparing rfind from position 0 with 0 tests for a prefix and leaves the rest of the
        // text open.
        QVERIFY2(FShown.Shown[0].rfind("Characters cannot be saved in the history folder", 0) == 0,
                 FShown.Shown[0].c_str());
        // The history in memory counts all three characters although none reached the disk.
        QCOMPARE(Session().History().Count(), size_t(3));
    }

    void eachCommandReadsTheDatabaseOnceAndReportsOnce()
    {
        // Removing the list still takes effect after BeginCommand in init, because a list is read
        // at the first draw that needs it.
        FDb->Remove("Male_Names.dat");
        Session().Go({TGender::Male, 3, false});
        // Two draws of three first names each meet the missing list, but the command reports it
        // once.
        Session().Go({TGender::Male, 3, false});
        QCOMPARE(FShown.Shown, std::vector<std::string>{"ERROR Getting First Name"});

        // Within the command the list stays as first read; the next command reads it afresh.
        FDb->Write("Male_Names.dat", "John|God is gracious\n");
        Session().Go({TGender::Male, 1, false});
        // The failed read is remembered as well: the file is back, yet the name has no first name
        // until the next command.
        QCOMPARE(Session().CurrentCharacter().FullName.Str(), "Smith"s);
        Session().BeginCommand();
        Session().Go({TGender::Male, 1, false});
        QCOMPARE(Session().CurrentCharacter().FullName.Str(), "John Smith"s);
        QCOMPARE(FShown.Shown.size(), size_t(1));
    }

    void aProgramFolderLeftWritableKeepsThePageFileBesideIt()
    {
        const std::string program = FRun->Path("tessarin");
        const TSessionSetup setup = SetupForProgram(program, FDb->Path("cache"));
        QCOMPARE(setup.PageFile, PageFile());
        QVERIFY(!setup.PageFolderIsOwn);
        QCOMPARE(setup.SettingsFile, FRun->Path("tessarin.ini"));
        QCOMPARE(setup.DataDir, FRun->Path("DB") + FolderSeparator);
    }

    void aReadOnlyProgramFolderPutsThePageFileInTheCache()
    {
        // A separate folder takes the restricted permissions, so those made by init stay writable.
        TFixtureDir program;
        QFile::setPermissions(QString::fromStdString(program.Dir()),
                              QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        if (IsWritableFolder(program.Dir()))
            QSKIP("this user writes into read-only folders (root)");
        const std::string cache = FDb->Path("cache");
        const TSessionSetup setup = SetupForProgram(program.Path("tessarin"), cache);
        // Write access returns before the comparisons, since a failing QCOMPARE leaves the
        // function at once and would otherwise skip this step.
        QFile::setPermissions(QString::fromStdString(program.Dir()),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(setup.PageFile, CachedPageFileFor(program.Path("tessarin"), cache));
        QVERIFY(setup.PageFolderIsOwn);
        QCOMPARE(setup.DataDir, program.Path("DB") + FolderSeparator);
    }

    // The page file of a program in a read-only folder: its folder in the cache is made for it and
    // goes with it.
    void aPageFolderOfItsOwnComesAndGoesWithThePageFile()
    {
        const std::string cache = FRun->Path("cache/Korvessa/Tessarin");
        const std::string pageFile = CachedPageFileFor("/usr/lib/tessarin/tessarin", cache);
        FSession = std::make_unique<TSession>(FShown);
        // The last field marks the page folder as the program's own, which allows DeletePageFile
        // to remove it along with the page.
        Session().Start({FDb->Dir(), FRun->Path("tessarin.ini"), pageFile, true});
        Session().BeginCommand();
        QVERIFY(!Session().HasPageFile());
        Session().DeletePageFile(); // nothing there yet

        const TPage sheet =
            BuildCharacterSheet(Session().Go({TGender::Male, 1, false}).Character, nmOff, false);
        // Writing creates the missing folders on the way, the cache folder included.
        Session().WritePageFile(sheet);
        QCOMPARE(ReadAll(pageFile), PageBytes(sheet));
        const std::string saved = FRun->Path("saved.html");
        Session().SavePageAs(saved);
        QCOMPARE(ReadAll(saved), PageBytes(sheet));

        Session().DeletePageFile();
        QVERIFY(!FileExists(pageFile));
        QVERIFY(!QFileInfo::exists(QString::fromStdString(ProgramFolder(pageFile))));
        // Removal stops at the page's own folder; the cache above it stays.
        QVERIFY(QFileInfo(QString::fromStdString(cache)).isDir());

        // Another file in the folder (another copy's page file) keeps it.
        Session().WritePageFile(sheet);
        const std::string other = ProgramFolder(pageFile) + "other.html";
        // Opening for writing creates an empty file, and the temporary closes it at the end of the
        // statement.
        QFile(QString::fromStdString(other)).open(QIODevice::WriteOnly);
        Session().DeletePageFile();
        QVERIFY(!FileExists(pageFile));
        QVERIFY(FileExists(other));
        QVERIFY(FShown.Shown.empty());
    }

    void aPageFolderThatCannotBeMadeIsAnError()
    {
        // Write returns the path of the file it made, so the page path runs through a plain file
        // and no folder can be created there.
        const std::string pageFile = FRun->Write("cache", "a file, not a folder") + "/key/tessarin.html";
        FSession = std::make_unique<TSession>(FShown);
        Session().Start({FDb->Dir(), FRun->Path("tessarin.ini"), pageFile, true});
        Session().BeginCommand();
        // The failure surfaces as an exception when the page is written; starting the session with
        // such a path does not raise it.
        QVERIFY_THROWS_EXCEPTION(EFCreateError, Session().WritePageFile({"<HTML>"}));
    }

    void theCommandLineSharesTheWindowsSetup()
    {
        const std::string cli = FRun->Path("tessarin-cli");
        // With neither a data folder nor a settings file given, both come from the program's
        // folder. The settings file is still tessarin.ini, although the program here is called
        // tessarin-cli.
        const TSessionSetup setup = SetupForCommandLine(cli, std::nullopt, std::nullopt);
        const TSessionSetup window = SetupForProgram(FRun->Path("tessarin"), FDb->Path("cache"));
        QCOMPARE(setup.SettingsFile, window.SettingsFile);
        QCOMPARE(setup.DataDir, window.DataDir);
        QCOMPARE(setup.PageFile, ""s);
        // A folder given without its separator gets one; a settings file is taken as given.
        const TSessionSetup given = SetupForCommandLine(cli, FDb->Path("other"), FDb->Path("my.ini"));
        QCOMPARE(given.DataDir, FDb->Path("other") + FolderSeparator);
        QCOMPARE(given.SettingsFile, FDb->Path("my.ini"));
    }
};

// Supplies a main without a GUI application, so the tests need no display. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
