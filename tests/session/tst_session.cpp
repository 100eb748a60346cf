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
    std::unique_ptr<TSession> FSession;

    TSession& Session() { return *FSession; }
    std::string PageFile() const { return FRun->Path("tessarin.html"); }

    void Start(const std::string& settings = {}, bool withPageFile = true)
    {
        if (!settings.empty())
            FRun->Write("tessarin.ini", settings);
        FSession = std::make_unique<TSession>(FShown);
        Session().Start({FDb->Dir(), FRun->Path("tessarin.ini"), withPageFile ? PageFile() : ""});
        Session().BeginCommand();
    }

private slots:
    void init()
    {
        FDb = std::make_unique<TFixtureDir>();
        FRun = std::make_unique<TFixtureDir>();
        WriteOneLineDatabase(*FDb);
        FShown.Shown.clear();
        SetRandomizeSource([] { return 1234u; });
        Start();
    }

    void cleanup()
    {
        FSession.reset();
        SetRandomizeSource({});
    }

    void goWritesTheSheetToThePageFile()
    {
        const TShow show = Session().Go({1, 2, true, nmAllNames});
        const TCharacter& c = Session().CurrentCharacter();
        QCOMPARE(c.FullName.Str(), "Anna Anna Smith"s);
        QCOMPARE(c.Physique.EyeColor.Str(), "Female_EyeColor value"s);
        QCOMPARE(show.Kind, TShow::skPageFile);
        QCOMPARE(show.Page, BuildCharacterSheet(c, nmAllNames, true));
        QCOMPARE(ReadAll(PageFile()), PageBytes(show.Page));
        QVERIFY(Session().HasPageFile());
        QVERIFY(FShown.Shown.empty());
    }

    void heightLimitsThatAdmitNoHeightAreAMessage()
    {
        Start("[Options]\nFemaleLowHeight=9\n");
        const TShow show = Session().Go({1, 1, true, nmOff});
        QCOMPARE(show.Kind, TShow::skMessage);
        QVERIFY2(show.Message.find("tessarin.ini") != std::string::npos &&
                     show.Message.find("FemaleLowHeight (9)") != std::string::npos,
                 show.Message.c_str());
        QCOMPARE(RecordBytes(Session().CurrentCharacter()), std::string(sizeof(TCharacter), '\0'));
        QVERIFY(!Session().HasPageFile());
        // Without physical attributes the limits do not matter.
        QCOMPARE(Session().Go({1, 1, false, nmOff}).Kind, TShow::skPageFile);
    }

    void browsesAndLookupsLeaveThePageFile()
    {
        Session().Go({0, 1, false, nmOff});
        const std::string sheet = ReadAll(PageFile());

        const TShow browse = Session().Browse(TBrowseList::Surnames);
        QCOMPARE(browse.Kind, TShow::skPage);
        QVERIFY(Contains(browse.Page, "<TD>SMITH</TD><TD>English</TD>"));

        const TShow found = Session().FirstNameLookup("ANNA", 1);
        QCOMPARE(found.Kind, TShow::skPage);
        QVERIFY(Contains(found.Page, "<P><B>Meaning:</B>grace</P>"));
        // The male list is searched for gender 0: Anna is not there.
        QCOMPARE(Session().FirstNameLookup("Anna", 0).Kind, TShow::skNothing);
        QVERIFY(Contains(Session().SurnameLookup("smith").Page, "<P><B>Origin:</B>English</P>"));
        QCOMPARE(ReadAll(PageFile()), sheet);

        // A numerology page replaces it; Save As copies whichever was written last.
        const TShow numerology = Session().NumerologyLookup("Tab Kat");
        QCOMPARE(numerology.Kind, TShow::skPageFile);
        QCOMPARE(ReadAll(PageFile()), PageBytes(numerology.Page));
        const std::string saved = FRun->Path("saved.html");
        Session().SavePageAs(saved);
        QCOMPARE(ReadAll(saved), PageBytes(numerology.Page));
        Session().DeletePageFile();
        QVERIFY(!FileExists(PageFile()));
        QVERIFY(FShown.Shown.empty());
    }

    void characterFilesRoundTrip()
    {
        Session().Go({0, 1, true, nmOff});
        const std::string hero = RecordBytes(Session().CurrentCharacter());
        const std::string file = FRun->Path("hero.tschar");
        Session().SaveCharacter(file);
        QCOMPARE(ReadAll(file), "\x01"s + hero);

        FDb->Write("Male_Names.dat", "Paul|small\n");
        Session().BeginCommand();
        Session().Go({0, 1, true, nmOff});
        QCOMPARE(Session().CurrentCharacter().FullName.Str(), "Paul Smith"s);

        const TShow loaded = Session().LoadCharacter(file, {nmFullNameOnly, true});
        QCOMPARE(RecordBytes(Session().CurrentCharacter()), hero);
        QCOMPARE(loaded.Kind, TShow::skPageFile);
        QCOMPARE(loaded.Page, BuildCharacterSheet(Session().CurrentCharacter(), nmFullNameOnly, true));

        // A refused file says so once and shows the unchanged character again.
        const std::string damaged = FRun->Write("damaged.tschar", "\x01short");
        QCOMPARE(Session().LoadCharacter(damaged, {nmOff, false}).Kind, TShow::skPageFile);
        Session().LoadCharacter(damaged, {nmOff, false});
        QCOMPARE(RecordBytes(Session().CurrentCharacter()), hero);
        QCOMPARE(FShown.Shown, std::vector<std::string>{"Damaged Character File"});
    }

    void eachCommandReadsTheDatabaseOnceAndReportsOnce()
    {
        FDb->Remove("Male_Names.dat");
        Session().Go({0, 3, false, nmOff});
        Session().Go({0, 3, false, nmOff});
        QCOMPARE(FShown.Shown, std::vector<std::string>{"ERROR Getting First Name"});

        // Within the command the list stays as first read; the next command reads it afresh.
        FDb->Write("Male_Names.dat", "John|God is gracious\n");
        Session().Go({0, 1, false, nmOff});
        QCOMPARE(Session().CurrentCharacter().FullName.Str(), "Smith"s);
        Session().BeginCommand();
        Session().Go({0, 1, false, nmOff});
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
        QCOMPARE(setup.DataDir, FRun->Path("DB/"));
    }

    void aReadOnlyProgramFolderPutsThePageFileInTheCache()
    {
        TFixtureDir program;
        QFile::setPermissions(QString::fromStdString(program.Dir()),
                              QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        if (IsWritableFolder(program.Dir()))
            QSKIP("this user writes into read-only folders (root)");
        const std::string cache = FDb->Path("cache");
        const TSessionSetup setup = SetupForProgram(program.Path("tessarin"), cache);
        QFile::setPermissions(QString::fromStdString(program.Dir()),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(setup.PageFile, CachedPageFileFor(program.Path("tessarin"), cache));
        QVERIFY(setup.PageFolderIsOwn);
        QCOMPARE(setup.DataDir, program.Path("DB/"));
    }

    // The page file of a program in a read-only folder: its folder in the cache is made for it and
    // goes with it.
    void aPageFolderOfItsOwnComesAndGoesWithThePageFile()
    {
        const std::string cache = FRun->Path("cache/Korvessa/Tessarin");
        const std::string pageFile = CachedPageFileFor("/usr/lib/tessarin/tessarin", cache);
        FSession = std::make_unique<TSession>(FShown);
        Session().Start({FDb->Dir(), FRun->Path("tessarin.ini"), pageFile, true});
        Session().BeginCommand();
        QVERIFY(!Session().HasPageFile());
        Session().DeletePageFile(); // nothing there yet

        const TShow show = Session().Go({0, 1, false, nmOff});
        QCOMPARE(show.Kind, TShow::skPageFile);
        QCOMPARE(ReadAll(pageFile), PageBytes(show.Page));
        const std::string saved = FRun->Path("saved.html");
        Session().SavePageAs(saved);
        QCOMPARE(ReadAll(saved), PageBytes(show.Page));

        Session().DeletePageFile();
        QVERIFY(!FileExists(pageFile));
        QVERIFY(!QFileInfo::exists(QString::fromStdString(ProgramFolder(pageFile))));
        QVERIFY(QFileInfo(QString::fromStdString(cache)).isDir());

        // Another file in the folder (another copy's page file) keeps it.
        Session().NumerologyLookup("Jab");
        const std::string other = ProgramFolder(pageFile) + "other.html";
        QFile(QString::fromStdString(other)).open(QIODevice::WriteOnly);
        Session().DeletePageFile();
        QVERIFY(!FileExists(pageFile));
        QVERIFY(FileExists(other));
        QVERIFY(FShown.Shown.empty());
    }

    void aPageFolderThatCannotBeMadeIsAnError()
    {
        const std::string pageFile = FRun->Write("cache", "a file, not a folder") + "/key/tessarin.html";
        FSession = std::make_unique<TSession>(FShown);
        Session().Start({FDb->Dir(), FRun->Path("tessarin.ini"), pageFile, true});
        Session().BeginCommand();
        QVERIFY_THROWS_EXCEPTION(EFCreateError, Session().Go({0, 1, false, nmOff}));
        QCOMPARE(Session().CurrentCharacter().FullName.Str(), "John Smith"s);
    }

    void withoutAPageFilePagesAreHandedBack()
    {
        Start({}, false);
        const TShow show = Session().Go({0, 1, false, nmOff});
        QCOMPARE(show.Kind, TShow::skPage);
        QCOMPARE(show.Page, BuildCharacterSheet(Session().CurrentCharacter(), nmOff, false));
        QVERIFY(!FileExists(PageFile()));
        QVERIFY(!Session().HasPageFile());
        QCOMPARE(Session().NumerologyLookup("Jab").Kind, TShow::skPage);
        Session().DeletePageFile();
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
