#include <QTest>

#include <algorithm>

#include "Fixture.h"
#include "GenerationLimits.h"
#include "ProgramPaths.h"
#include "Random.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void paths_data()
    {
        QTest::addColumn<std::string>("program");
        QTest::addColumn<std::string>("dataDir");
        QTest::addColumn<std::string>("settings");
        QTest::addColumn<std::string>("page");
        QTest::newRow("folder") << "/opt/tools/tessarin"s
                                << "/opt/tools/DB"s
                                << "/opt/tools/tessarin.ini"s
                                << "/opt/tools/tessarin.html"s;
        QTest::newRow("root") << "/tessarin"s
                              << "/DB"s
                              << "/tessarin.ini"s
                              << "/tessarin.html"s;
        QTest::newRow("extension replaced") << "C:\\Tools\\app.exe"s
                                            << "C:\\Tools\\DB"s
                                            << "C:\\Tools\\app.ini"s
                                            << "C:\\Tools\\app.html"s;
        QTest::newRow("drive root") << "C:\\app.exe"s
                                    << "C:\\DB"s
                                    << "C:\\app.ini"s
                                    << "C:\\app.html"s;
        QTest::newRow("dot in folder only") << "/a.b/tessarin"s
                                            << "/a.b/DB"s
                                            << "/a.b/tessarin.ini"s
                                            << "/a.b/tessarin.html"s;
    }
    void paths()
    {
        QFETCH(std::string, program);
        QFETCH(std::string, dataDir);
        QFETCH(std::string, settings);
        QFETCH(std::string, page);
        QCOMPARE(DataDirFor(program), dataDir + FolderSeparator); // "DB" and this platform's separator
        QCOMPARE(SettingsFileFor(program), settings);
        QCOMPARE(PageFileFor(program), page);
    }

    void cachedPageFileIsOnePerProgramFolder()
    {
        const std::string cache = "/home/ann/.cache/Korvessa/Tessarin/";
        const std::string installed = CachedPageFileFor("/usr/lib/tessarin/tessarin", cache);
        // A folder in the cache, then the page file's usual name.
        QVERIFY(installed.starts_with(cache));
        const std::string rest = installed.substr(cache.size());
        QCOMPARE(std::count(rest.begin(), rest.end(), FolderSeparator), 1);
        QCOMPARE(ExtractFileName(installed), "tessarin.html"s);
        // A cache folder named without its separator gets this platform's.
        QCOMPARE(CachedPageFileFor("/usr/lib/tessarin/tessarin", "/home/ann/.cache/Korvessa/Tessarin"),
                 "/home/ann/.cache/Korvessa/Tessarin"s + FolderSeparator + rest);
        // Two programs of one folder share the folder under their own names; two installs of one
        // name never share a page file.
        const std::string renamed = CachedPageFileFor("/usr/lib/tessarin/tessarin2", cache);
        QCOMPARE(ProgramFolder(renamed), ProgramFolder(installed));
        QCOMPARE(ExtractFileName(renamed), "tessarin2.html"s);
        QVERIFY(CachedPageFileFor("/opt/games/lib/tessarin/tessarin", cache) != installed);
        QVERIFY(CachedPageFileFor("/usr/lib/tessarin2/tessarin", cache) != installed);
    }

    void randomStaysInBounds_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("11") << 11;
        QTest::newRow("255") << 255;
        QTest::newRow("int max") << 2147483647;
    }
    void randomStaysInBounds()
    {
        TRandom random;
        QFETCH(int, n);
        random.SetState(12345);
        int low = n, high = -1;
        for (int i = 0; i < 5000; ++i) {
            const int r = random.Random(n);
            low = std::min(low, r);
            high = std::max(high, r);
        }
        QVERIFY(low >= 0);
        QVERIFY(high <= std::max(n - 1, 0));
        if (n >= 2 && n <= 255) {
            QCOMPARE(low, 0); // every value is reachable, both ends included
            QCOMPARE(high, n - 1);
        }
    }

    void everyDrawAdvancesTheState()
    {
        TRandom random;
        random.SetState(0);
        random.Random(0);
        QCOMPARE(random.State(), 1u);
        random.Random(5);
        QCOMPARE(random.State(), 134775814u);
        // The draw is the high half of state * n.
        random.SetState(0xFFFFFFFFu / 134775813u);
        const uint32_t next = random.State() * 134775813u + 1u;
        QCOMPARE(random.Random(100), int((uint64_t(next) * 100) >> 32));
    }

    void randomizeReadsTheClock()
    {
        TRandom random;
        random.SetRandomizeSource([] { return 86399999u; });
        random.Randomize();
        QCOMPARE(random.State(), 86399999u);
        random.SetRandomizeSource({});
        random.Randomize();
        QVERIFY(random.State() < 86400000u);
    }

    void limits_data()
    {
        QTest::addColumn<std::string>("ini");
        QTest::addColumn<QList<int>>("expected"); // AgeRange, FemaleTop, MaleTop, FemaleLow, MaleLow
        QTest::newRow("defaults for an empty file") << ""s << QList<int>{40, 6, 7, 4, 5};
        QTest::newRow("low 8 bits") << "[Options]\nAgeRange=300\nFemaleTopHeight=256\nMaleTopHeight=-1\n"s
                                    << QList<int>{44, 0, 255, 4, 5};
        QTest::newRow("hex forms") << "[Options]\nMaleTopHeight=0x8\nFemaleTopHeight=$8\nMaleLowHeight=X3\n"s
                                   << QList<int>{40, 8, 8, 4, 3};
        QTest::newRow("malformed is default")
            << "[Options]\nMaleTopHeight=8 ft\nAgeRange=\n"s << QList<int>{40, 6, 7, 4, 5};
        QTest::newRow("section in capitals")
            << "[OPTIONS]\nagerange=20\nFEMALELOWHEIGHT=2\n"s << QList<int>{20, 6, 7, 2, 5};
        QTest::newRow("other section ignored") << "[Other]\nAgeRange=20\n"s << QList<int>{40, 6, 7, 4, 5};
    }
    void limits()
    {
        QFETCH(std::string, ini);
        QFETCH(QList<int>, expected);
        TFixtureDir dir;
        const TGenerationLimits l = ReadGenerationLimits(dir.Write("tessarin.ini", ini));
        QCOMPARE(
            (QList<int>{l.AgeRange, l.FemaleTopHeight, l.MaleTopHeight, l.FemaleLowHeight, l.MaleLowHeight}),
            expected);
    }

    void limitsKeepTheTextAsWritten()
    {
        TFixtureDir dir;
        const TGenerationLimits l =
            ReadGenerationLimits(dir.Write("tessarin.ini", "[Options]\nAgeRange= 300 \nmalelowheight=8 ft\n"
                                                           "FemaleLowHeight=\n[Other]\nMaleTopHeight=9\n"));
        QCOMPARE(l.AgeRangeText, std::optional("300"s));
        QCOMPARE(l.MaleLowHeightText, std::optional("8 ft"s));
        QCOMPARE(l.FemaleLowHeightText, std::optional(""s));
        QCOMPARE(l.MaleTopHeightText, std::optional<std::string>());
        QCOMPARE(l.FemaleTopHeightText, std::optional<std::string>());
    }

    void missingSettingsFileGivesDefaults()
    {
        const TGenerationLimits l = ReadGenerationLimits("/nonexistent/tessarin.ini");
        QCOMPARE(
            (QList<int>{l.AgeRange, l.FemaleTopHeight, l.MaleTopHeight, l.FemaleLowHeight, l.MaleLowHeight}),
            (QList<int>{40, 6, 7, 4, 5}));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
