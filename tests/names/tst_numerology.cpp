/*
 * Checks how a text is scored into a reading: a character is worth the sum of the numbers of the
 * table rows that hold it, the digits of the total are added up until one is left, and that digit
 * picks the entry under [Numerology]. The tests write Numerology.ini into a folder of their own
 * before a database is made on it, then compare both the reading and the messages recorded on the
 * way.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "Fixture.h"
#include "NameDatabase.h"
#include "Numerology.h"
#include "RecordingMessages.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

namespace {
// The random source the database objects of these tests draw from.
TRandom Source;

// Goes last in the ini texts because it opens a new section; rows added after it would not belong
// to [Table]. Its CRLF line ends also meet rows ending in a bare LF, so a file may mix the two.
const std::string Readings = "[Numerology]\r\n0=Zero\r\n1=One\r\n2=Two\r\n3=Three\r\n4=Four\r\n"
                             "5=Five\r\n6=Six\r\n7=Seven\r\n8=Eight\r\n9=Nine\r\n";
// A is worth 1 + 3, J 1, S 1, B 2, K 2, T 2, X 4, the blank 4, Y 4; rows 5 to 8 are absent.
const std::string TestTable = "[Table]\r\n1=AJS\r\n2=BKT\r\n3=A\r\n4=x y\r\n" + Readings;
} // namespace

namespace {
// The reading of text as one command reads it: the folder's table read afresh.
std::string Reading(const TFixtureDir& dir, std::string_view text, IMessages& messages)
{
    // The database lives only for this expression, so a later call makes a new one and sees what
    // the file holds by then.
    return TNameDatabase(dir.Dir(), messages).GetNumerology(text);
}
} // namespace

class TestNumerology : public QObject
{
    Q_OBJECT

private slots:
    void readings_data()
    {
        QTest::addColumn<std::string>("ini");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("reading");
        QTest::newRow("letter in two rows") << TestTable << "Jab"s
                                            << "Seven"s;
        // Tab is 2 + 4 + 2 = 8, the blank 4 and Kat 8, which makes 20 and then 2 + 0 = 2.
        QTest::newRow("blank is a member") << TestTable << "Tab Kat"s
                                           << "Two"s;
        QTest::newRow("text case ignored") << TestTable << "jab"s
                                           << "Seven"s;
        QTest::newRow("row case ignored") << TestTable << "XY"s
                                          << "Eight"s;
        QTest::newRow("empty text") << TestTable << ""s
                                    << "Zero"s;
        QTest::newRow("in no row") << TestTable << "Zed"s
                                   << "Zero"s;
        QTest::newRow("sum 9") << TestTable << "aaj"s
                               << "Nine"s;
        QTest::newRow("sum 18") << TestTable << "aaaab"s
                                << "Nine"s;
        // 24 times 4 plus 3 is 99, then 18, then 9; stopping after one pass would leave a number
        // with no entry.
        QTest::newRow("sum 99 takes two passes") << TestTable << std::string(24, 'a') + "jjj"s
                                                 << "Nine"s;
        QTest::newRow("sum 19 takes two passes") << TestTable << "aaaajjj"s
                                                 << "One"s;
        QTest::newRow("absent reading") << "[Table]\n1=AJS\n2=BKT\n3=A\n[Numerology]\n0=Zero\n"s
                                        << "Jab"s
                                        << "Unknown"s;
        // A key that is there with no value gives an empty reading; Unknown is kept for a missing
        // key, as in the row above.
        QTest::newRow("empty reading") << "[Table]\n1=AJS\n2=BKT\n3=A\n[Numerology]\n7=\n"s
                                       << "Jab"s
                                       << ""s;
        QTest::newRow("no table") << Readings << "Jab"s
                                  << "Zero"s;
        QTest::newRow("row 9 is not read") << "[Table]\n1=A\n9=Z\n" + Readings << "Zed"s
                                           << "Zero"s;
        QTest::newRow("rows up to 8 are read") << "[Table]\n5=Z\n8=E\n" + Readings << "Zed"s
                                               << "Four"s;
        // Repeats within a row add nothing, unlike a letter in two rows, which earns both numbers.
        QTest::newRow("repeated member counts once per row") << "[Table]\n2=AaA\n" + Readings << "a"s
                                                             << "Two"s;
        // The two bytes are the cases of one letter in Latin-1. Kept apart, the text scores 3
        // times 1; folded together, each byte would earn 1 + 2 and the result would be Nine.
        QTest::newRow("case of ASCII letters only")
            << "[Table]\n1=\xC9\n2=\xE9\n" + Readings << "\xC9\xC9\xC9"s
            << "Three"s;
        QTest::newRow("punctuation in a row") << "[Table]\n6=A,B\n" + Readings << "O'Neil, Jr"s
                                              << "Six"s;
    }
    void readings()
    {
        QFETCH(std::string, ini);
        QFETCH(std::string, text);
        QFETCH(std::string, reading);
        const TFixtureDir dir;
        dir.Write("Numerology.ini", ini);
        TRecordingMessages messages;
        QCOMPARE(Reading(dir, text, messages), reading);
        QVERIFY(messages.Shown.empty());
    }

    void missingFileShowsErrorEachCall()
    {
        const TFixtureDir dir;
        TRecordingMessages messages;
        QCOMPARE(Reading(dir, "Jab", messages), ""s);
        // With no file even an empty text gives an empty reading and an error, where a readable
        // table would give Zero.
        QCOMPARE(Reading(dir, "", messages), ""s);
        QCOMPARE(messages.Shown, (std::vector<std::string>{"ERROR", "ERROR"}));
    }

    void folderOfThatNameIsMissingFile()
    {
        const TFixtureDir dir;
        // Something does exist at the path here, so a bare check for existence would not be enough
        // to tell the file is missing.
        QVERIFY(QDir().mkdir(QString::fromStdString(dir.Path("Numerology.ini"))));
        TRecordingMessages messages;
        QCOMPARE(Reading(dir, "Jab", messages), ""s);
        QCOMPARE(messages.Shown, std::vector<std::string>{"ERROR"});
    }

    void unreadableFileReadsAsEmpty()
    {
        const TFixtureDir dir;
        const QString path = QString::fromStdString(dir.Write("Numerology.ini", TestTable));
        QFile::setPermissions(path, QFileDevice::Permissions());
        if (QFile(path).open(QIODevice::ReadOnly)) {
            // Permissions do not stop root; a write-only kernel setting does.
            QFile::remove(path);
            // The link needs the name free, hence the removal first. Where the target does not
            // exist, QFile::exists follows the link and returns false, and the test is skipped.
            QFile::link("/proc/sys/vm/compact_memory", path);
            if (QFile(path).open(QIODevice::ReadOnly) || !QFile::exists(path))
                QSKIP("no way to make an unreadable file here");
        }
        TRecordingMessages messages;
        const TNameDatabase db(dir.Dir(), messages);
        // A file that is there but cannot be opened counts as one with no entries: the sum is 0,
        // key 0 is missing, and no message is shown. The database is a named object here because
        // its error text is asked for afterwards.
        QCOMPARE(db.GetNumerology("Jab"), "Unknown"s);
        QVERIFY(messages.Shown.empty());
        // Why is kept for those that must not pass it over in silence.
        QVERIFY2(db.NumerologyReadError().find("Numerology.ini") != std::string::npos,
                 db.NumerologyReadError().c_str());
    }

    void eachCommandReadsTheFileAfresh()
    {
        const TFixtureDir dir;
        TRecordingMessages messages;
        dir.Write("Numerology.ini", TestTable);
        QCOMPARE(Reading(dir, "Jab", messages), "Seven"s);
        // Only J scores now, so Jab drops from 7 to 1; a table kept from the first reading would
        // still give Seven.
        dir.Write("Numerology.ini", "[Table]\n1=J\n" + Readings);
        QCOMPARE(Reading(dir, "Jab", messages), "One"s);
    }
};

QTEST_GUILESS_MAIN(TestNumerology)
#include "tst_numerology.moc"
