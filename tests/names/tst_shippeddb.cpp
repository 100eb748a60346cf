#include <QTest>

#include <set>

#include "Files.h"
#include "Numerology.h"
#include "ProfileIni.h"
#include "RecordingMessages.h"
#include "Utf8.h"
#include "uStrTools.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

namespace {
const std::string Db = TESSARIN_SOURCE_DB "/";

enum TFormat
{
    FirstNames,
    Surnames,
    Traits,
    Skills
};

std::string Where(const std::string& file, size_t index)
{
    return file + " line " + std::to_string(index + 1);
}
} // namespace

// Every shipped file read with the program's own readers, every line checked for its format.
class TestShippedDatabase : public QObject
{
    Q_OBJECT

private slots:
    void listFiles_data()
    {
        QTest::addColumn<std::string>("file");
        QTest::addColumn<int>("format");
        for (const char* prefix : {"Male_", "Female_", ""}) {
            QTest::newRow((prefix + "Names.dat"s).c_str()) << prefix + "Names.dat"s << int(FirstNames);
            for (const char* trait :
                 {"EyeColor.dat", "FaceShape.dat", "HairColor.dat", "Mouth.dat", "Nose.dat"})
                QTest::newRow((prefix + std::string(trait)).c_str())
                    << prefix + std::string(trait) << int(Traits);
        }
        QTest::newRow("LastNames.dat") << "LastNames.dat"s << int(Surnames);
        QTest::newRow("Skills.dat") << "Skills.dat"s << int(Skills);
    }
    void listFiles()
    {
        QFETCH(std::string, file);
        QFETCH(int, format);
        const std::string bytes = ReadFileBytes(Db + file);
        QVERIFY2(IsValidUtf8(bytes), file.c_str());
        QVERIFY2(bytes.find('\r') == std::string::npos, (file + " has CR line ends").c_str());
        const std::vector<std::string> lines = SplitLines(bytes);
        QVERIFY2(!lines.empty(), file.c_str());

        std::set<std::string> seen;
        TStringList fields;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const std::string where = Where(file, i);
            QVERIFY2(!line.empty(), (where + " is empty").c_str());
            QVERIFY2(line.front() != ' ' && line.back() != ' ', (where + " has blanks at an end").c_str());
            std::vector<std::string> names;
            switch (format) {
            case FirstNames:
            case Surnames: {
                SplitString(fields, line, '|');
                const int expected = format == FirstNames ? 2 : 3;
                QVERIFY2(fields.Count() == expected, (where + ": wrong number of fields").c_str());
                for (const std::string& field : fields.Items())
                    QVERIFY2(!field.empty() && field.size() <= 255,
                             (where + ": empty or long field").c_str());
                if (format == FirstNames) {
                    TStringList variants;
                    SplitString(variants, fields[0], '-');
                    names = variants.Items();
                } else {
                    names = {fields[0]};
                }
                break;
            }
            case Traits:
                QVERIFY2(line.size() <= 25, (where + " is longer than 25 bytes").c_str());
                names = {line};
                break;
            case Skills:
                QVERIFY2(line.size() <= 255, (where + " is too long").c_str());
                names = {line};
                break;
            }
            for (const std::string& name : names) {
                QVERIFY2(!name.empty(), (where + ": empty variant").c_str());
                QVERIFY2(seen.insert(UpperCase(name)).second, (where + ": duplicate " + name).c_str());
            }
        }
    }

    void numerologyTableReadsEveryDigit()
    {
        const TProfileIni ini = TProfileIni::FromFile(Db + "Numerology.ini");
        std::set<char> letters;
        for (int row = 1; row <= 8; ++row) {
            const std::string value = ini.ReadString("Table", std::to_string(row), "");
            QVERIFY2(!value.empty(), qPrintable(QString("row %1").arg(row)));
            for (char c : value) {
                QVERIFY2(c >= 'A' && c <= 'Z',
                         qPrintable(QString("row %1 holds more than letters").arg(row)));
                QVERIFY2(letters.insert(c).second, qPrintable(QString("letter %1 twice").arg(c)));
            }
        }
        QCOMPARE(letters.size(), size_t(26));
        for (int digit = 0; digit <= 9; ++digit) {
            const std::string reading = ini.ReadString("Numerology", std::to_string(digit), "Unknown");
            QVERIFY2(reading != "Unknown" && !reading.empty(), qPrintable(QString("reading %1").arg(digit)));
        }
        TRecordingMessages messages;
        QVERIFY(!GetNumerology(Db, "Tessarin", messages).empty());
        QVERIFY(messages.Shown.empty());
    }
};

QTEST_GUILESS_MAIN(TestShippedDatabase)
#include "tst_shippeddb.moc"
