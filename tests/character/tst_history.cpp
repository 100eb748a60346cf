#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

#include "CharacterFile.h"
#include "Errors.h"
#include "Fixture.h"
#include "History.h"

using namespace std::string_literals;

namespace {
TCharacter Named(int number)
{
    TCharacter record{};
    record.FullName = "Character " + std::to_string(number);
    record.ForenameCount = 1;
    record.Forenames[0].Name = "Character";
    return record;
}

std::string NameOf(const THistory::TEntry* entry)
{
    return entry ? entry->Record.FullName.Str() : "none"s;
}

QStringList Files(const std::string& folder)
{
    return QDir(QString::fromStdString(folder)).entryList(QDir::Files, QDir::Name);
}
} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    // Back and Forward walk the characters in the order shown and stop at either end; a new
    // character goes to the end even when an older one is on screen.
    void walkingTheHistory()
    {
        THistory history("");
        QCOMPARE(NameOf(history.Back()), "none"s);
        QCOMPARE(NameOf(history.Forward()), "none"s);
        QVERIFY(!history.Current());
        for (int k = 1; k <= 5; ++k)
            history.Add(Named(k));
        QCOMPARE(NameOf(history.Current()), "Character 5"s);
        QCOMPARE(NameOf(history.Forward()), "none"s);
        QCOMPARE(NameOf(history.Back()), "Character 4"s);
        QCOMPARE(NameOf(history.Back()), "Character 3"s);
        QCOMPARE(NameOf(history.Back()), "Character 2"s);
        QCOMPARE(NameOf(history.Back()), "Character 1"s);
        QCOMPARE(NameOf(history.Back()), "none"s);
        QCOMPARE(NameOf(history.Current()), "Character 1"s);
        QCOMPARE(NameOf(history.Forward()), "Character 2"s);
        history.Add(Named(6));
        QCOMPARE(history.Count(), size_t(6));
        QCOMPARE(NameOf(history.Current()), "Character 6"s);
        QCOMPARE(NameOf(history.Back()), "Character 5"s);
        QCOMPARE(NameOf(history.Open(0)), "Character 1"s);
        QCOMPARE(NameOf(history.Open(6)), "none"s);
        QCOMPARE(history.CurrentIndex(), size_t(0));
    }

    // Beyond the limit the oldest characters that are not kept leave, on disk too; kept ones stay
    // however old, and the history reads back as it was.
    void limitKeepsTheKeptAndSurvivesARestart_data()
    {
        QTest::addColumn<int>("added");
        QTest::addColumn<QList<int>>("kept");
        QTest::newRow("under the limit") << 40 << QList<int>{};
        QTest::newRow("at the limit") << 100 << QList<int>{};
        QTest::newRow("over the limit") << 130 << QList<int>{};
        QTest::newRow("kept ones stay") << 130 << QList<int>{2, 50};
    }
    void limitKeepsTheKeptAndSurvivesARestart()
    {
        QFETCH(int, added);
        QFETCH(QList<int>, kept);
        const TFixtureDir dir;
        const std::string folder = dir.Dir() + "history/";
        {
            THistory history(folder);
            QVERIFY(history.Load().empty());
            for (int k = 1; k <= added; ++k) {
                history.Add(Named(k));
                if (kept.contains(k))
                    history.SetKept(true);
            }
        }
        // The kept ones and the newest Limit of the others, in the order shown.
        QList<int> unkept;
        for (int k = 1; k <= added; ++k)
            if (!kept.contains(k))
                unkept.append(k);
        QList<int> expected = unkept.mid(std::max<qsizetype>(0, unkept.size() - qsizetype(THistory::Limit)));
        expected.append(kept);
        std::sort(expected.begin(), expected.end());

        THistory history(folder);
        QVERIFY(history.Load().empty());
        QList<int> read;
        for (size_t k = 0; k < history.Count(); ++k) {
            const std::string name = history.Entry(k).Record.FullName.Str();
            read.append(std::stoi(name.substr(name.find(' ') + 1)));
            QCOMPARE(history.Entry(k).Kept, kept.contains(read.back()));
        }
        QCOMPARE(read, expected);
        QCOMPARE(Files(folder).size(), expected.size());
        QCOMPARE(NameOf(history.Current()), "none"s);
        QCOMPARE(NameOf(history.Back()), "Character " + std::to_string(added));
    }

    // After a start nothing is current until a character is shown: nothing to keep, and Back goes
    // to the newest character.
    void nothingIsCurrentAfterALoad()
    {
        const TFixtureDir dir;
        const std::string folder = dir.Dir() + "history/";
        {
            THistory history(folder);
            for (int k = 1; k <= 3; ++k)
                history.Add(Named(k));
            history.Back();
            QVERIFY(!history.SetKept(true));
        }
        THistory history(folder);
        QVERIFY(history.Load().empty());
        QCOMPARE(history.Count(), size_t(3));
        QCOMPARE(NameOf(history.Current()), "none"s);
        QCOMPARE(history.CurrentIndex(), history.Count());
        QVERIFY(!history.CanGoForward() && history.CanGoBack());
        QVERIFY(!history.SetKept(true));
        QCOMPARE(Files(folder), (QStringList{"00000001.tschar", "00000002-kept.tschar", "00000003.tschar"}));
        QCOMPARE(NameOf(history.Forward()), "none"s);
        QCOMPARE(NameOf(history.Back()), "Character 3"s);
        QCOMPARE(NameOf(history.Back()), "Character 2"s);
        QVERIFY(history.Current()->Kept);

        THistory empty(dir.Dir() + "none/");
        QVERIFY(empty.Load().empty());
        QVERIFY(!empty.CanGoBack());
        QCOMPARE(NameOf(empty.Back()), "none"s);
    }

    // A kept character let go again is never removed while it is current, so Keep toggles the
    // same character; once it is no longer current it counts towards the limit like the others.
    void unkeepingNeverRemovesTheCurrent_data()
    {
        QTest::addColumn<int>("keptAt");
        QTest::newRow("the oldest one kept") << 1;
        QTest::newRow("one kept in the middle") << 50;
    }
    void unkeepingNeverRemovesTheCurrent()
    {
        QFETCH(int, keptAt);
        const TFixtureDir dir;
        const std::string folder = dir.Dir() + "history/";
        {
            THistory history(folder);
            for (int k = 1; k <= int(THistory::Limit) + 1; ++k) {
                history.Add(Named(k));
                if (k == keptAt)
                    QVERIFY(!history.SetKept(true));
            }
        }
        THistory history(folder);
        QVERIFY(history.Load().empty());
        QCOMPARE(history.Count(), THistory::Limit + 1);
        QCOMPARE(NameOf(history.Open(size_t(keptAt - 1))), "Character " + std::to_string(keptAt));
        for (const bool kept : {false, true, false}) {
            QVERIFY(!history.SetKept(kept));
            QCOMPARE(NameOf(history.Current()), "Character " + std::to_string(keptAt));
            QCOMPARE(history.Current()->Kept, kept);
            QCOMPARE(qsizetype(history.Count()), Files(folder).size());
            QVERIFY(Files(folder).contains(QString::asprintf("%08d%s.tschar", keptAt, kept ? "-kept" : "")));
        }
        history.Add(Named(int(THistory::Limit) + 2));
        QCOMPARE(history.Count(), THistory::Limit);
        QCOMPARE(NameOf(&history.Entry(0)), "Character 3"s);
        QCOMPARE(Files(folder).size(), qsizetype(THistory::Limit));
    }

    // A damaged file is set aside with a message; the others are read; other files are no
    // characters of the history.
    void damagedFilesAreSetAside()
    {
        const TFixtureDir dir;
        const std::string folder = dir.Dir() + "history/";
        {
            THistory history(folder);
            for (int k = 1; k <= 3; ++k)
                history.Add(Named(k));
        }
        dir.Write("history/00000002.tschar", "not a character");
        dir.Write("history/notes.txt", "mine");
        dir.Write("history/extra.tschar", std::string(CharacterFileSize, '\0'));
        THistory history(folder);
        const std::vector<std::string> messages = history.Load();
        QCOMPARE(messages.size(), size_t(1));
        QCOMPARE(messages[0], "The history file \"" + folder +
                                  "00000002.tschar\" could not be read and was set aside as \"" + folder +
                                  "00000002.tschar.damaged\".");
        QCOMPARE(history.Count(), size_t(2));
        QCOMPARE(NameOf(&history.Entry(0)), "Character 1"s);
        QCOMPARE(NameOf(&history.Entry(1)), "Character 3"s);
        QVERIFY(QFile::exists(QString::fromStdString(folder + "00000002.tschar.damaged")));
        // New characters never take the place of one read.
        history.Add(Named(4));
        QVERIFY(QFile::exists(QString::fromStdString(folder + "00000004.tschar")));
    }

    // A folder left over the limit (by hand, or by a crash) is trimmed at the start, newest first:
    // the files that go are never read, and a damaged one among the newest makes room for an older.
    void loadTrimsWithoutReadingWhatGoes()
    {
        const TFixtureDir dir;
        const std::string folder = dir.Dir() + "history/";
        const int last = int(THistory::Limit) + 32;
        QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
        for (int k = 1; k <= last; ++k)
            SaveCharacter(
                Named(k),
                dir.Path(QString::asprintf("history/%08d%s.tschar", k, k == 5 ? "-kept" : "").toStdString()));
        dir.Write("history/00000003.tschar", "damaged, and too old to be read");
        dir.Write("history/00000120.tschar", "damaged among the newest");
        THistory history(folder);
        QCOMPARE(history.Load(),
                 std::vector<std::string>{"The history file \"" + folder +
                                          "00000120.tschar\" could not be read and was set aside as \"" +
                                          folder + "00000120.tschar.damaged\"."});
        // The kept one, and the newest Limit of the others that can be read.
        QStringList expected{"00000005-kept.tschar"};
        QList<int> read{5};
        for (int k = last; expected.size() <= qsizetype(THistory::Limit); --k)
            if (k != 120) {
                expected << QString::asprintf("%08d.tschar", k);
                read << k;
            }
        expected << "00000120.tschar.damaged";
        expected.sort();
        std::sort(read.begin(), read.end());
        QCOMPARE(Files(folder), expected);
        QCOMPARE(history.Count(), THistory::Limit + 1);
        for (size_t k = 0; k < history.Count(); ++k) {
            QCOMPARE(NameOf(&history.Entry(k)), "Character " + std::to_string(read[qsizetype(k)]));
            QCOMPARE(history.Entry(k).Kept, k == 0);
        }
        history.Add(Named(last + 1));
        QVERIFY(QFile::exists(
            QString::fromStdString(folder + QString::asprintf("%08d.tschar", last + 1).toStdString())));
    }

    // A new character never takes a name that is in the folder, whatever holds it: a folder, a
    // file set aside, a file another window wrote since the start.
    void newEntriesNeverTakeANamePresent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<bool>("afterTheStart");
        QTest::newRow("a folder named like a character") << "00000004.tschar" << true << false;
        QTest::newRow("a folder named like a kept one") << "00000004-kept.tschar" << true << false;
        QTest::newRow("a damaged file set aside") << "00000004.tschar.damaged" << false << false;
        QTest::newRow("a damaged kept file set aside") << "00000004-kept.tschar.damaged" << false << false;
        QTest::newRow("a character another window wrote") << "00000004.tschar" << false << true;
    }
    void newEntriesNeverTakeANamePresent()
    {
        QFETCH(QString, name);
        QFETCH(bool, isFolder);
        QFETCH(bool, afterTheStart);
        const TFixtureDir dir;
        const std::string folder = dir.Dir() + "history/";
        {
            THistory history(folder);
            for (int k = 1; k <= 3; ++k)
                history.Add(Named(k));
        }
        std::string bytes;
        const auto place = [&] {
            if (isFolder) {
                QVERIFY(QDir().mkpath(QString::fromStdString(folder) + name));
            } else {
                SaveCharacter(Named(99), folder + name.toStdString());
                bytes = ReadAll(folder + name.toStdString());
            }
        };
        if (!afterTheStart)
            place();
        THistory history(folder);
        QVERIFY(history.Load().empty());
        if (afterTheStart)
            place();
        for (int k = 4; k <= 6; ++k) {
            const std::optional<std::string> added = history.Add(Named(k));
            QVERIFY2(!added, added ? added->c_str() : "");
            const std::optional<std::string> kept = history.SetKept(k == 4);
            QVERIFY2(!kept, kept ? kept->c_str() : "");
        }
        // The name stands as it was, alone with its number.
        QCOMPARE(QFileInfo(QString::fromStdString(folder) + name).isDir(), isFolder);
        if (!isFolder)
            QCOMPARE(ReadAll(folder + name.toStdString()), bytes);
        QCOMPARE(Files(folder).filter(QRegularExpression("^00000004")),
                 isFolder ? QStringList{} : QStringList{name});

        THistory again(folder);
        QVERIFY(again.Load().empty());
        QStringList names;
        for (size_t k = 0; k < again.Count(); ++k)
            names << QString::fromStdString(again.Entry(k).Record.FullName.Str());
        QStringList expected{"Character 1", "Character 2", "Character 3"};
        if (afterTheStart)
            expected << "Character 99";
        expected << "Character 4"
                 << "Character 5"
                 << "Character 6";
        QCOMPARE(names, expected);
    }

    void missingFolderIsAnEmptyHistory()
    {
        const TFixtureDir dir;
        THistory history(dir.Dir() + "none/");
        QVERIFY(history.Load().empty());
        QCOMPARE(history.Count(), size_t(0));
        history.Add(Named(1));
        QCOMPARE(Files(dir.Dir() + "none/"), QStringList{"00000001.tschar"});
    }

    // A history that cannot be written says so once, at the first write that fails (a new
    // character or a Keep), and then keeps this run's characters in memory without a word.
    void unwritableFolderIsSaidOnce_data()
    {
        QTest::addColumn<bool>("keepFirst");
        QTest::newRow("first a new character") << false;
        QTest::newRow("first a Keep") << true;
    }
    void unwritableFolderIsSaidOnce()
    {
        QFETCH(bool, keepFirst);
        const TFixtureDir dir;
        const std::string folder = dir.Dir() + "history/";
        {
            THistory history(folder);
            for (int k = 1; k <= 2; ++k)
                history.Add(Named(k));
        }
        THistory history(folder);
        QVERIFY(history.Load().empty());
        // Even root cannot write into a file that stands where the folder was.
        QVERIFY(QDir(QString::fromStdString(folder)).removeRecursively());
        dir.Write("history", "a file where the folder should be");
        std::vector<std::optional<std::string>> problems;
        if (keepFirst) {
            history.Back();
            problems.push_back(history.SetKept(true));
        }
        for (int k = 3; k <= 5; ++k) {
            problems.push_back(history.Add(Named(k)));
            problems.push_back(history.SetKept(true));
            problems.push_back(history.SetKept(false));
        }
        QVERIFY(problems.front());
        QVERIFY2(problems.front()->rfind(
                     "Characters cannot be saved in the history folder \"" + folder +
                         "\", so this run's history is kept only until the program closes.\n\n",
                     0) == 0,
                 problems.front()->c_str());
        QVERIFY(
            std::all_of(problems.begin() + 1, problems.end(), [](const auto& problem) { return !problem; }));
        QCOMPARE(history.Count(), size_t(5));
        QCOMPARE(NameOf(history.Current()), "Character 5"s);
        QCOMPARE(history.Entry(1).Kept, keepFirst);
        QCOMPARE(ReadAll(dir.Path("history")), "a file where the folder should be"s);
    }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
