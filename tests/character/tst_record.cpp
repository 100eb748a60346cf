#include <QTest>

#include <cstring>

#include "Character.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

class TestRecord : public QObject
{
    Q_OBJECT

private slots:
    void startsAsZeroBytes()
    {
        TCharacter record{};
        std::vector<unsigned char> bytes(sizeof record, 0xFF);
        std::memcpy(bytes.data(), &record, sizeof record);
        QVERIFY(std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; }));
        QCOMPARE(sizeof record, size_t(13245));
    }

    void fieldsLandAtTheirFileOffsets()
    {
        TCharacter record{};
        record.Forenames[9].Initial = 'Z';
        record.Skills[1].Name = "Archery";
        record.Physique.Height = "5' 10\"";
        record.Magic = 200;
        const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
        QCOMPARE(bytes[1025 * 9 + 1024], 'Z');
        QCOMPARE(bytes[12302], 7);
        QCOMPARE(std::memcmp(bytes + 12303, "Archery", 7), 0);
        QCOMPARE(bytes[13229], 6);
        QCOMPARE(bytes[13244], 200);
    }

    void assignmentKeepsTheFirstCharacters_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("kept255");
        QTest::addColumn<std::string>("kept25");
        const std::string a300(300, 'a');
        const std::string trait40 = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
        QTest::newRow("short text whole") << "Anna"s
                                          << "Anna"s
                                          << "Anna"s;
        QTest::newRow("300 characters") << a300 << a300.substr(0, 255) << a300.substr(0, 25);
        QTest::newRow("trait of 40") << trait40 << trait40 << trait40.substr(0, 25);
        // 24 ASCII bytes then a two-byte character: the cut at 25 drops the partial character.
        const std::string utf8 = std::string(24, 'x') + "\xC3\xA9" + "y";
        QTest::newRow("utf-8 not split") << utf8 << utf8 << std::string(24, 'x');
        // Not UTF-8: bytes are kept as bytes.
        const std::string latin = std::string(24, 'x') + "\xE9\xE9";
        QTest::newRow("8-bit bytes cut plainly") << latin << latin << std::string(24, 'x') + "\xE9";
        QTest::newRow("empty") << ""s
                               << ""s
                               << ""s;
    }
    void assignmentKeepsTheFirstCharacters()
    {
        QFETCH(std::string, text);
        QFETCH(std::string, kept255);
        QFETCH(std::string, kept25);
        TShortString<255> wide{};
        TShortString<25> narrow{};
        wide = text;
        narrow = text;
        QCOMPARE(wide.Str(), kept255);
        QCOMPARE(narrow.Str(), kept25);
        QCOMPARE(int(narrow.Len), int(kept25.size()));
    }

    void damagedLengthNeverReadsPastTheField()
    {
        TPhysique physique{};
        std::memset(&physique, 'q', sizeof physique);
        physique.Height.Len = 200;
        QCOMPARE(physique.Height.Str(), std::string(10, 'q'));
        QVERIFY(!physique.Height.LengthInRange());
    }

    void genderPrefix()
    {
        QCOMPARE(GenderPrefix(TGender::Male), "Male_"s);
        QCOMPARE(GenderPrefix(TGender::Female), "Female_"s);
        QCOMPARE(GenderPrefix(TGender::None), ""s);
        // The window's item: none chosen, or one it does not have, is no gender.
        QCOMPARE(GenderOf(0), TGender::Male);
        QCOMPARE(GenderOf(1), TGender::Female);
        QCOMPARE(GenderOf(-1), TGender::None);
        QCOMPARE(GenderOf(2), TGender::None);
        QCOMPARE(static_cast<uint8_t>(TGender::None), uint8_t(255));
    }
};

QTEST_GUILESS_MAIN(TestRecord)
#include "tst_record.moc"
