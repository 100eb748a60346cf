#include <QTest>

#include "Errors.h"
#include "uStrTools.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)

class TestStrTools : public QObject
{
    Q_OBJECT

private slots:
    void properCaseLower_data()
    {
        QTest::addColumn<std::string>("input");
        QTest::addColumn<std::string>("expected");
        QTest::newRow("apostrophe splits") << "o'brien"s
                                           << "O Brien"s;
        QTest::newRow("upper apostrophe") << "O'BRIEN"s
                                          << "O Brien"s;
        QTest::newRow("hyphen is no delimiter") << "smith-jones"s
                                                << "Smith-jones"s;
        QTest::newRow("upper hyphen") << "SMITH-JONES"s
                                      << "Smith-jones"s;
        QTest::newRow("all caps") << "MACDONALD"s
                                  << "Macdonald"s;
        QTest::newRow("blank runs and full stop") << "  van   der berg. "s
                                                  << "Van Der Berg"s;
        QTest::newRow("full stop inside") << "st. john"s
                                          << "St John"s;
        QTest::newRow("parentheses") << "(none)"s
                                     << "None"s;
        QTest::newRow("apostrophe and hyphen") << "d'arcy-smith"s
                                               << "D Arcy-smith"s;
        QTest::newRow("slash is no delimiter") << "jean/luc"s
                                               << "Jean/luc"s;
        QTest::newRow("digit first") << "1st"s
                                     << "1st"s;
        QTest::newRow("empty") << ""s
                               << ""s;
        QTest::newRow("only delimiters") << "?!."s
                                         << ""s;
        QTest::newRow("tab between words") << "anna\tmaria"s
                                           << "Anna Maria"s;
        QTest::newRow("line breaks") << "anna\r\nmaria\n"s
                                     << "Anna Maria"s;
        QTest::newRow("letter above 127 kept") << "\xC3\xA9mile \xE9LODIE"s
                                               << "\xC3\xA9mile \xE9lodie"s;
    }
    void properCaseLower()
    {
        QFETCH(std::string, input);
        QFETCH(std::string, expected);
        QCOMPARE(ProperCaseLower(input), expected);
    }

    void splitString_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::vector<std::string>>("pieces");
        QTest::newRow("two fields") << "Anna|grace"s << std::vector<std::string>{"Anna", "grace"};
        QTest::newRow("one field") << "Anna"s << std::vector<std::string>{"Anna"};
        QTest::newRow("trailing delimiter") << "Anna|"s << std::vector<std::string>{"Anna"};
        QTest::newRow("leading delimiter") << "|grace"s << std::vector<std::string>{"", "grace"};
        QTest::newRow("adjacent delimiters") << "a||b"s << std::vector<std::string>{"a", "", "b"};
        QTest::newRow("trailing after two") << "a|b|"s << std::vector<std::string>{"a", "b"};
        QTest::newRow("lone delimiter") << "|"s << std::vector<std::string>{""};
        QTest::newRow("two delimiters") << "||"s << std::vector<std::string>{"", ""};
        QTest::newRow("empty has none") << ""s << std::vector<std::string>{};
    }
    void splitString()
    {
        QFETCH(std::string, text);
        QFETCH(std::vector<std::string>, pieces);
        const std::vector<std::string_view> split = SplitFields(text, '|');
        QCOMPARE(std::vector<std::string>(split.begin(), split.end()), pieces);
    }

    void splitIsCaseSensitiveOnOneCharacter()
    {
        QCOMPARE(SplitFields("aXbxc", 'x'), (std::vector<std::string_view>{"aXb", "c"}));
    }

    void wordDelimsAreTheEighteen()
    {
        QCOMPARE(WordDelims.count(), size_t(18));
        for (int code : {9, 10, 13, 32, 33, 34, 39, 40, 41, 44, 46, 58, 59, 63, 91, 93, 123, 125})
            QVERIFY2(WordDelims.test(size_t(code)), qPrintable(QString::number(code)));
    }
};

QTEST_GUILESS_MAIN(TestStrTools)
#include "tst_strtools.moc"
