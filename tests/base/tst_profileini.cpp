#include <QTest>

#include "Fixture.h"
#include "ProfileIni.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

class TestProfileIni : public QObject
{
    Q_OBJECT

private slots:
    void integerSyntax_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << "300"s << true << 300;
        QTest::newRow("leading blanks") << "   12"s << true << 12;
        QTest::newRow("plus") << "+7"s << true << 7;
        QTest::newRow("minus") << "-1"s << true << -1;
        QTest::newRow("leading zeros") << "007"s << true << 7;
        QTest::newRow("dollar hex") << "$8"s << true << 8;
        QTest::newRow("x hex") << "x1F"s << true << 31;
        QTest::newRow("X hex") << "Xff"s << true << 255;
        QTest::newRow("0x hex") << "0x8"s << true << 8;
        QTest::newRow("0X hex") << "0X10"s << true << 16;
        QTest::newRow("eight hex digits wrap") << "$FFFFFFFF"s << true << -1;
        QTest::newRow("int max") << "2147483647"s << true << 2147483647;
        QTest::newRow("int min") << "-2147483648"s << true << int(-2147483648LL);
        QTest::newRow("empty") << ""s << false << 0;
        QTest::newRow("blanks only") << "  "s << false << 0;
        QTest::newRow("trailing text") << "8 ft"s << false << 0;
        QTest::newRow("sign alone") << "-"s << false << 0;
        QTest::newRow("above int max") << "2147483648"s << false << 0;
        QTest::newRow("below int min") << "-2147483649"s << false << 0;
        QTest::newRow("nine hex digits") << "$100000000"s << false << 0;
        QTest::newRow("hex without digits") << "0x"s << false << 0;
        QTest::newRow("signed hex") << "-$8"s << false << 0;
        QTest::newRow("bad hex digit") << "$8G"s << false << 0;
        QTest::newRow("decimal point") << "1.5"s << false << 0;
    }
    void integerSyntax()
    {
        QFETCH(std::string, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const auto parsed = ParseProfileInteger(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, value);
    }

    void namesMatchWithoutCaseAndValuesAreTrimmed()
    {
        const TProfileIni ini = TProfileIni::FromText("[other]\r\nKey=wrong\r\n"
                                                      "[OPTIONS]\r\n"
                                                      "  agerange =  55  \r\n"
                                                      "AgeRange=66\r\n"
                                                      "novalue\r\n"
                                                      "empty=\r\n"
                                                      "[Options]\r\nAgeRange=77\r\n");
        QCOMPARE(ini.ReadString("options", "AGERANGE", "def"), "55"s); // first section, first key
        QCOMPARE(ini.ReadString("Options", "empty", "def"), ""s);
        QCOMPARE(ini.ReadString("Options", "novalue", "def"), "def"s);
        QCOMPARE(ini.ReadString("Options", "Key", "def"), "def"s);
        QCOMPARE(ini.ReadString("Missing", "Key", "def"), "def"s);
        QVERIFY(!ParseProfileInteger(ini.ReadString("Options", "empty", "def")));
    }

    void valuesAreCutAt2047Characters()
    {
        const TProfileIni ini = TProfileIni::FromText("[S]\nk=" + std::string(3000, 'a') + "\n");
        QCOMPARE(ini.ReadString("S", "k", "").size(), size_t(2047));
    }

    void missingFileReadsAsEmpty()
    {
        const TProfileIni ini = TProfileIni::FromFile("/nonexistent/folder/x.ini");
        QCOMPARE(ini.ReadString("Table", "1", "d"), "d"s);
    }

    void byteOrderMarkIsSkipped()
    {
        const TProfileIni ini = TProfileIni::FromText("\xEF\xBB\xBF[Table]\n1=AJS\n");
        QCOMPARE(ini.ReadString("Table", "1", ""), "AJS"s);
    }
};

QTEST_GUILESS_MAIN(TestProfileIni)
#include "tst_profileini.moc"
