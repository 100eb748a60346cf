#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "ByteText.h"
#include "Formats.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

namespace {
constexpr std::string_view Replacement = "\xEF\xBF\xBD"; // U+FFFD

// Every text field of a character, list row, lookup, reading and culture holds field.
std::string RenderedEverywhere(const std::string& field, TFormat format)
{
    TCharacter c{};
    for (auto* text : {&c.FullName, &c.ShortName, &c.FullNameNumerology})
        *text = field;
    c.ForenameCount = 1;
    for (TNameSlot* slot : {&c.Forenames[0], &c.Surname}) {
        slot->Name = field;
        slot->Origin = field;
        slot->Meaning = field;
        slot->Numerology = field;
    }
    for (auto* trait : {&c.Physique.EyeColor, &c.Physique.FaceShape, &c.Physique.HairColor, &c.Physique.Mouth,
                        &c.Physique.Nose})
        *trait = field;
    c.Physique.Height = field;
    for (TSkillSlot& skill : c.Skills)
        skill.Name = field;
    std::string out;
    TCharacterRenderer characters(format, {nmAllNames, true});
    characters.Begin(out);
    characters.Add(out, c);
    characters.End(out);
    const std::vector<TBrowseRow> rows{{field, field, field, field}};
    RenderBrowse(out, format, TBrowseList::Surnames, rows);
    RenderBrowse(out, format, TBrowseList::Male, rows);
    RenderLookup(out, format, {{field, field, field}, field}, true);
    RenderNumerology(out, format, {field, field, {{field, field}}});
    RenderCultures(out, format, {{field, 1, 2, 3, 4}});
    return out;
}

// The control characters in out, C1 ones as UTF-8, other than the line ends and tabs that are
// the renderers' own.
std::string ControlsIn(std::string_view out)
{
    std::string found;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F)
            found += out[i];
        if (c == 0xC2 && i + 1 < out.size() && static_cast<unsigned char>(out[i + 1]) < 0xA0)
            found += out.substr(i, 2);
    }
    return found;
}

TCharacter ReadCharacter()
{
    TCharacter c{};
    c.FullName = "Aldric Thorne";
    c.FullNameNumerology = "FULL-READING";
    c.ForenameCount = 1;
    c.Forenames[0].Name = "Aldric";
    c.Forenames[0].Numerology = "FIRST-READING";
    c.Surname.Name = "Thorne";
    c.Surname.Origin = "English";
    c.Surname.Numerology = "SURNAME-READING";
    return c;
}
} // namespace

// The plain renderers (text and Markdown), checked against what the window's sheet shows and against
// the bytes of the files they show.
class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    // A control character in a field is shown as U+FFFD in text and Markdown: it never reaches the
    // terminal, nor breaks a line or a column. Ordinary text comes out as it always has. JSON
    // escapes it.
    void controlCharactersAreShownNotSent_data()
    {
        QTest::addColumn<std::string>("field");
        QTest::addColumn<std::string>("shown"); // as UTF-8, short enough for every field
        QTest::newRow("escape sequence retitling the terminal") << "\x1b]0;x\x07"s
                                                                << "\xEF\xBF\xBD]0;x\xEF\xBF\xBD"s;
        QTest::newRow("carriage return over the name") << "Evil\rOk"s
                                                       << "Evil\xEF\xBF\xBDOk"s;
        QTest::newRow("NUL") << "A\0B"s
                             << "A\xEF\xBF\xBD"s + "B";
        QTest::newRow("line feed and tab") << "A\nB\tC"s
                                           << "A\xEF\xBF\xBD"s + "B\xEF\xBF\xBD" + "C";
        QTest::newRow("DEL and a C0 control") << "A\x7f\x01"s
                                              << "A\xEF\xBF\xBD\xEF\xBF\xBD"s;
        QTest::newRow("C1 control in UTF-8") << "A\xC2\x9B"s + "31m"
                                             << "A\xEF\xBF\xBD"s + "31m";
        // Not UTF-8, so Windows-1252: 0x81 is one of the five bytes it leaves undefined, read as
        // U+0081; 0x9B is U+203A.
        QTest::newRow("C1 control from Windows-1252") << "R\x81\xE9\x9B"s
                                                      << "R\xEF\xBF\xBD\xC3\xA9\xE2\x80\xBA"s;
        QTest::newRow("ordinary UTF-8") << "Zo\xC3\xAB ~^'"s
                                        << "Zo\xC3\xAB ~^'"s;
        QTest::newRow("ordinary Windows-1252") << "Zo\xEB"s
                                               << "Zo\xC3\xAB"s;
    }
    void controlCharactersAreShownNotSent()
    {
        QFETCH(std::string, field);
        QFETCH(std::string, shown);
        for (const TFormat format : {TFormat::Text, TFormat::Markdown}) {
            const QByteArray out = QByteArray::fromStdString(RenderedEverywhere(field, format));
            QCOMPARE(QByteArray::fromStdString(ControlsIn(out.toStdString())), QByteArray());
            QCOMPARE(out, QByteArray::fromStdString(RenderedEverywhere(shown, format)));
        }
        // JSON keeps the very character, escaped.
        for (const TFormat format : {TFormat::Json, TFormat::JsonLines})
            QCOMPARE(QByteArray::fromStdString(ControlsIn(RenderedEverywhere(field, format))), QByteArray());
        std::string json;
        RenderLookup(json, TFormat::Json, {{field, "", ""}, ""}, false);
        QCOMPARE(QJsonDocument::fromJson(QByteArray::fromStdString(json)).object()["name"].toString(),
                 DecodeBytes(field));
    }

    // The readings each form shows for each numerology option: the sheet's rules. The surname's
    // reading is on the sheet whatever the option says.
    void readingsFollowTheSheet_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("fullName");
        QTest::addColumn<bool>("forenames");
        QTest::newRow("off") << int(nmOff) << false << false;
        QTest::newRow("full name only") << int(nmFullNameOnly) << true << false;
        QTest::newRow("all names") << int(nmAllNames) << true << true;
    }
    void readingsFollowTheSheet()
    {
        QFETCH(int, mode);
        QFETCH(bool, fullName);
        QFETCH(bool, forenames);
        for (const TFormat format : {TFormat::Html, TFormat::Text, TFormat::Markdown}) {
            std::string out;
            TCharacterRenderer(format, {TNumerologyMode(mode), false}).Add(out, ReadCharacter());
            const QByteArray shown = QByteArray::fromStdString(out);
            QVERIFY2(shown.contains("SURNAME-READING"), shown.constData());
            QCOMPARE(shown.contains("FULL-READING"), fullName);
            QCOMPARE(shown.contains("FIRST-READING"), forenames);
        }
    }
};

QTEST_APPLESS_MAIN(TestFormats)
#include "tst_formats.moc"
