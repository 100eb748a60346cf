/*
 * Builds character records in memory, has BuildCharacterSheet turn them into pages and checks the
 * lines. Whole pages are compared with golden files through CompareWithGolden, for the sample
 * record under each option pair and for an all-zero record. The other tests change one aspect of a
 * record, such as the gender, the forename count, the string lengths or markup in the texts, and
 * look at the lines it affects. The records share no state, so the tests can run in any order.
 */
#include <QTest>

#include "CharacterSheet.h"
#include "Fixture.h"
#include "PageOutput.h"

using namespace std::string_literals;

// Needed for std::string columns in the test tables, whose values are carried in a QVariant.
Q_DECLARE_METATYPE(std::string)

namespace {
// Sets the three texts and leaves Origin and Initial alone; callers that need those set them
// separately.
void SetSlot(TNameSlot& slot, std::string_view name, std::string_view meaning, std::string_view numerology)
{
    slot.Name = name;
    slot.Meaning = meaning;
    slot.Numerology = numerology;
}

// Three forenames, a fourth stale slot that must not show, and fields the sheet never shows.
TCharacter SampleRecord()
{
    // The braces zero the record first, so whatever is not set below holds the value it has in
    // allZeroRecord.
    TCharacter r{};
    r.Gender = 1;
    r.ForenameCount = 3;
    SetSlot(r.Forenames[0], "John", "God is gracious", "Three: joy");
    r.Forenames[0].Origin = "Hidden origin";
    r.Forenames[0].Initial = 'J';
    SetSlot(r.Forenames[1], "Paul", "Small", "Four: order");
    SetSlot(r.Forenames[2], "Mark", "Warlike", "Six: care");
    // Lies past ForenameCount, so the count alone keeps it off the page.
    SetSlot(r.Forenames[3], "Stale", "Old", "Nine");
    SetSlot(r.Surname, "Smith", "Worker in metal & iron", "Eight: power");
    r.Surname.Origin = "English";
    r.FullName = "John Paul Mark Smith";
    r.ShortName = "J. P. M. Smith";
    r.FullNameNumerology = "Seven: the seeker";
    // The loop below takes one entry per skill slot, so this array must have at least SkillCount
    // of them. The name Archery occurs twice, and the levels include 0 and 255, the ends of a
    // uint8_t.
    const std::pair<const char*, uint8_t> skills[] = {
        {"Archery", 42}, {"Swimming", 0}, {"Herbalism", 99}, {"Archery", 255}};
    for (int k = 0; k < SkillCount; ++k) {
        r.Skills[k].Name = skills[k].first;
        r.Skills[k].Level = skills[k].second;
    }
    r.Physique.EyeColor = "Grey";
    r.Physique.FaceShape = "Oval";
    r.Physique.HairColor = "Auburn";
    r.Physique.Mouth = "Wide";
    r.Physique.Reserved = "HIDDEN";
    r.Physique.Nose = "Aquiline";
    r.Physique.Height = "5' 10\"";
    r.Physique.Age = 27;
    r.Strength = 200;
    r.Endurance = 13;
    r.Health = 0;
    r.Magic = 254;
    return r;
}

// TESSARIN_TEST_DATA has to be a string literal, as it is joined to the path literal behind it at
// compile time.
std::string Golden(const std::string& name)
{
    return ReadAll(TESSARIN_TEST_DATA "/golden/sheet/" + name);
}

// Compares line by line so that a failure names the line.
void CompareWithGolden(const TPage& page, const std::string& goldenName)
{
    // QVERIFY2 and QCOMPARE return from this helper alone, not from the test that called it.
    // Callers therefore make it their last statement.
    const std::string golden = Golden(goldenName);
    QVERIFY2(!golden.empty(), goldenName.c_str());
    size_t start = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        // Every golden line, the last one too, must end in CR LF. With "A\r\nB\r\n" the line ends
        // are found at 1 and 4, and start moves from 0 to 3 to 6, the size of the text.
        const size_t end = golden.find("\r\n", start);
        QVERIFY2(end != std::string::npos,
                 qPrintable(QString("page longer than golden at line %1").arg(i + 1)));
        QCOMPARE(page[i], golden.substr(start, end - start));
        start = end + 2;
    }
    // Fails when the golden text goes on after the page's last line; the loop itself notices just
    // a page that is too long.
    QCOMPARE(start, golden.size());
    // The loop compares lines without their ends, so this checks the bytes as they are written
    // out.
    QCOMPARE(PageBytes(page), golden);
}

// The lines between the first-name header row and the table's end.
TPage ForenameRows(const TPage& page)
{
    // The page must contain a header row: the result starts one line after it, and stepping past
    // the end of a page without one would be undefined.
    const auto header = std::find_if(page.begin(), page.end(), [](const std::string& line) {
        return line.find("bgcolor=\"Silver\"") != std::string::npos;
    });
    // Searching from the header on passes over tables closed earlier. With no forenames the end
    // follows the header directly and the result is empty.
    const auto end = std::find(header, page.end(), "</TABLE>");
    return TPage(header + 1, end);
}
} // namespace

class TestCharacterSheet : public QObject
{
    Q_OBJECT

private slots:
    // The three numerology modes, each with and without the physical part. The mode is held as an
    // int and cast back in the test.
    void optionCombinations_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("physical");
        QTest::addColumn<std::string>("golden");
        QTest::newRow("off") << int(nmOff) << false << "off.html"s;
        QTest::newRow("off, physical") << int(nmOff) << true << "off_physical.html"s;
        QTest::newRow("full name only") << int(nmFullNameOnly) << false << "fullname.html"s;
        QTest::newRow("full name only, physical") << int(nmFullNameOnly) << true << "fullname_physical.html"s;
        QTest::newRow("all names") << int(nmAllNames) << false << "allnames.html"s;
        QTest::newRow("all names, physical") << int(nmAllNames) << true << "allnames_physical.html"s;
    }
    void optionCombinations()
    {
        QFETCH(int, mode);
        QFETCH(bool, physical);
        QFETCH(std::string, golden);
        CompareWithGolden(BuildCharacterSheet(SampleRecord(), TNumerologyMode(mode), physical), golden);
    }

    // Empty names and zero counts must still give a complete page, here with every option on.
    void allZeroRecord()
    {
        const TCharacter empty{};
        CompareWithGolden(BuildCharacterSheet(empty, nmAllNames, true), "empty_record.html");
    }

    // Gender 0 alone gives the blue banner; any other value in the table, valid or not, gives the
    // violet one.
    void bannerColour_data()
    {
        QTest::addColumn<int>("gender");
        QTest::addColumn<std::string>("line");
        const std::string blue = R"(<table bgcolor="#92C5EF" width=60% align="Center">)";
        const std::string violet = R"(<table bgcolor="#D294ED" width=60% align="Center">)";
        QTest::newRow("male") << 0 << blue;
        QTest::newRow("female") << 1 << violet;
        QTest::newRow("other value") << 2 << violet;
        QTest::newRow("255") << 255 << violet;
    }
    void bannerColour()
    {
        QFETCH(int, gender);
        QFETCH(std::string, line);
        TCharacter record = SampleRecord();
        record.Gender = static_cast<uint8_t>(gender);
        // The banner is the third line of the page; at() throws if the page is shorter.
        QCOMPARE(BuildCharacterSheet(record, nmOff, false).at(2), line);
    }

    void forenameRows_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rows");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("ten") << 10 << 10;
        // A damaged count never reads past the ten slots.
        QTest::newRow("eleven") << 11 << 10;
        QTest::newRow("255") << 255 << 10;
    }
    // All ten slots are filled whatever the count, so the number of rows depends on the count
    // alone.
    void forenameRows()
    {
        QFETCH(int, count);
        QFETCH(int, rows);
        TCharacter record{};
        for (int k = 0; k < MaxForenames; ++k)
            SetSlot(record.Forenames[k], "Name" + std::to_string(k), "Meaning" + std::to_string(k), "N");
        // The surname slot follows the ten forename slots in memory.
        record.Surname.Name = "Beyond";
        record.ForenameCount = static_cast<uint8_t>(count);
        // In this mode a row has two cells, name and meaning, so the "N" readings do not appear;
        // with nmAllNames a third cell follows.
        const TPage shown = ForenameRows(BuildCharacterSheet(record, nmFullNameOnly, false));
        // A mismatch returns here, which keeps the indexing below within the rows found.
        QCOMPARE(int(shown.size()), rows);
        for (int k = 0; k < rows; ++k)
            QCOMPARE(shown[size_t(k)], "<TR align=\"center\"><TD>Name" + std::to_string(k) +
                                           "</TD><TD>Meaning" + std::to_string(k) + "</TD></TR>");
    }

    // Each text gets a length byte larger than its field. The sheet must stop at the field's size:
    // of the 26 letters it shows a to y.
    void damagedLengthsStopAtTheField()
    {
        TCharacter record{};
        TPhysique& p = record.Physique;
        const std::string letters = "abcdefghijklmnopqrstuvwxyz";
        for (TShortString<25>* field :
             {&p.EyeColor, &p.FaceShape, &p.HairColor, &p.Mouth, &p.Reserved, &p.Nose}) {
            *field = letters;
            // Set after the assignment, so that the length no longer matches the text just stored.
            field->Len = 255;
        }
        p.Height = "1234567890";
        p.Height.Len = 200;
        p.Age = 99;
        const TPage page = BuildCharacterSheet(record, nmOff, true);
        const std::string first25 = letters.substr(0, 25);
        // The suffix s makes these elements std::string like the others; a braced list in a range
        // for needs one common type.
        for (const std::string& line :
             {"<B>Height</B>:1234567890<BR>"s, "<B>Age</B>:99<BR>"s, "<B>Hair Color</B>:" + first25 + "<BR>",
              "<B>Eye Color</B>:" + first25 + "<BR>", "<B>Mouth</B>:" + first25 + "<BR>",
              "<B>Nose</B>:" + first25 + "<BR>", "<B>Face Shape</B>:" + first25 + "<BR>"})
            QVERIFY2(std::find(page.begin(), page.end(), line) != page.end(), line.c_str());
    }

    void fieldValuesAreEscaped()
    {
        // Lower case matters: the sheet writes its own bold tags as <B>, so a <b> on the page can
        // come just from a field that was not escaped.
        const std::string markup = "<b>x</b>";
        const std::string escaped = "&lt;b&gt;x&lt;/b&gt;";
        TCharacter record{};
        record.ForenameCount = 2;
        for (TNameSlot* slot : {&record.Forenames[0], &record.Forenames[1], &record.Surname}) {
            SetSlot(*slot, markup, markup, markup);
            // The surname's origin is shown and counts among its four texts. A forename's is not,
            // so showing it would raise the total.
            slot->Origin = markup;
        }
        for (TShortString<255>* text : {&record.FullName, &record.ShortName, &record.FullNameNumerology})
            *text = markup;
        for (TSkillSlot& skill : record.Skills)
            skill.Name = markup;
        // Reserved is left out of the list, as the sheet has no line for it.
        TPhysique& p = record.Physique;
        for (TShortString<25>* trait : {&p.EyeColor, &p.FaceShape, &p.HairColor, &p.Mouth, &p.Nose})
            *trait = markup;
        p.Height = markup;

        // All names and the physical part are on, so that every text the sheet can show is on this
        // page.
        const TPage page = BuildCharacterSheet(record, nmAllNames, true);
        int shown = 0;
        for (const std::string& line : page) {
            QVERIFY2(line.find("<b>") == std::string::npos, line.c_str());
            // Counts each occurrence, as one line may hold several. The total must be 24: fewer
            // means a field was lost or escaped differently, more means a hidden one was shown.
            for (size_t at = line.find(escaped); at != std::string::npos; at = line.find(escaped, at + 1))
                ++shown;
        }
        // Title, short name, full name, its reading; 3 per forename row; 4 of the surname; height and
        // five traits; four skills.
        QCOMPARE(shown, 4 + 2 * 3 + 4 + 6 + 4);
        QCOMPARE(ForenameRows(page).at(0), "<TR align=\"center\"><TD>" + escaped + "</TD><TD>" + escaped +
                                               "</TD><TD>" + escaped + "</TD></TR>");
    }
};

QTEST_GUILESS_MAIN(TestCharacterSheet)
#include "tst_charactersheet.moc"
