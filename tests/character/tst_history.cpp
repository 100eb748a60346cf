#include <QDir>
#include <QFile>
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
        QCOMPARE(NameOf(history.Current()), "Character " + std::to_string(added));
    }

    // A character let go again counts towards the limit once more.
    void unkeepingReturnsToTheLimit()
    {
        THistory history("");
        history.Add(Named(1));
        history.SetKept(true);
        for (int k = 2; k <= 101; ++k)
            history.Add(Named(k));
        QCOMPARE(history.Count(), size_t(101));
        history.Open(0);
        history.SetKept(false);
        QCOMPARE(history.Count(), size_t(100));
        QCOMPARE(NameOf(&history.Entry(0)), "Character 2"s);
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
        QCOMPARE(messages[0], "The history file \"" + folder + "00000002.tschar\" could not be read and was set aside as \"" +
                                  folder + "00000002.tschar.damaged\".");
        QCOMPARE(history.Count(), size_t(2));
        QCOMPARE(NameOf(&history.Entry(0)), "Character 1"s);
        QCOMPARE(NameOf(&history.Entry(1)), "Character 3"s);
        QVERIFY(QFile::exists(QString::fromStdString(folder + "00000002.tschar.damaged")));
        // New characters never take the place of one read.
        history.Add(Named(4));
        QVERIFY(QFile::exists(QString::fromStdString(folder + "00000004.tschar")));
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

    // A file that cannot be written keeps the character for this run and says why.
    void unwritableFolderKeepsTheCharacterForTheRun()
    {
        const TFixtureDir dir;
        dir.Write("blocked", "a file where the folder should be");
        THistory history(dir.Dir() + "blocked/");
        const std::optional<std::string> problem = history.Add(Named(1));
        QVERIFY(problem);
        QVERIFY2(problem->rfind("The character could not be kept in the history: ", 0) == 0, problem->c_str());
        QCOMPARE(NameOf(history.Current()), "Character 1"s);
        QVERIFY(history.Add(Named(2)).has_value());
        QCOMPARE(history.Count(), size_t(2));
    }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
