/*
 * Checks the HTML pages that name and numerology lookups produce, line by line, against pages
 * spelled out in the tests. A test writes small data files into a temporary folder, opens a
 * TNameDatabase on it, runs a lookup and hands the result to a page builder. Messages the database
 * raises go to a recorder, so a test can also tell whether a problem was reported or passed
 * quietly. The expected readings have the form "r" and a digit, supplied by the Numerology.ini
 * that the fixture writes.
 */
#include <QTest>

#include "CommandMessages.h"
#include "Errors.h"
#include "Fixture.h"
#include "LookupPages.h"
#include "RecordingMessages.h"
#include "TestTable.h"

using namespace std::string_literals;

// QTest stores data columns as QVariant, so the types of the columns must be known to the
// meta-type system, and the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(TPage)

namespace {
// The random source the database objects of these tests draw from.
TRandom Source;

// Builds the expected page from parts that are already escaped: nothing is escaped here, so a row
// with markup must pass entities. The word lines go between the reading of the whole text and the
// closing line, in the order given.
TPage NumerologyPage(const std::string& heading, const std::string& reading, const TPage& words)
{
    TPage page{"<HTML><HEAD><TITLE>Numerology For " + heading + "</TITLE></HEAD><BODY>", "<BODY>",
               "<H1 align=\"center\">" + heading + "</H1>", "<P align=\"center\"><I>" + reading + "</I></P>"};
    page.insert(page.end(), words.begin(), words.end());
    page.push_back("</BODY></HTML>");
    return page;
}

// The closing tags are lower case while the opening ones are not; the comparison is byte for byte,
// so the mixture is part of what is expected.
std::string WordLine(const std::string& word, const std::string& reading)
{
    return "<P><B>" + word + "</b> <I>" + reading + "</i></P>";
}

// The pages of the lookups as the window's commands make them: nothing when the name is not found.
std::optional<TPage> SurnamePage(const TNameDatabase& db, std::string_view name)
{
    const auto found = LookUpSurname(db, name);
    return found ? std::optional(BuildNameLookupPage(*found, true)) : std::nullopt;
}

// The prefix picks the list to search: "Male_" goes with Male_Names.dat and "Female_" with
// Female_Names.dat.
std::optional<TPage> FirstNamePage(const TNameDatabase& db, std::string_view name, const std::string& prefix)
{
    const auto found = LookUpFirstName(db, name, prefix);
    return found ? std::optional(BuildNameLookupPage(*found, false)) : std::nullopt;
}

TPage NumerologyPageOf(std::string_view text, const TNameDatabase& db)
{
    return BuildNumerologyPage(LookUpNumerology(text, db));
}
} // namespace

class TestLookupPages : public QObject
{
    Q_OBJECT

private slots:
    void numerologyPage_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<TPage>("expected");
        QTest::newRow("one word, no word lines") << "Jab"s << NumerologyPage("Jab", "r7", {});
        // Tab 8, Kat 8 and the blank 4 make 20, which reduces to 2. The blank counts in the whole
        // text but in neither word.
        QTest::newRow("two words") << "Tab Kat"s
                                   << NumerologyPage("Tab Kat", "r2",
                                                     {WordLine("Tab", "r8"), WordLine("Kat", "r8")});
        // Five blanks worth 4 each, Jab 7, Kat 8: 35 -> 8.
        QTest::newRow("blanks around and between")
            << "  Jab  Kat "s
            << NumerologyPage("  Jab  Kat ", "r8", {WordLine("Jab", "r7"), WordLine("Kat", "r8")});
        // Three blanks of 4 make 12, which reduces to 3. There is a reading but no word to list.
        QTest::newRow("only blanks") << "   "s << NumerologyPage("   ", "r3", {});
        // The tab adds nothing to the sum: 7 + 8 + 4 for the blank is 19, then 10, then 1. The
        // heading keeps the tab, while the word line shows Jab without it.
        QTest::newRow("control characters trimmed from words")
            << "Jab\t Kat"s
            << NumerologyPage("Jab\t Kat", "r1", {WordLine("Jab", "r7"), WordLine("Kat", "r8")});
        // Readings are taken from the typed text, before escaping: the lone ampersand gives r0,
        // although its entity has letters in it. The whole is 6 + 0 + 4 and two blanks of 4, so 18
        // and then 9.
        QTest::newRow("typed markup is escaped")
            << "<b>x & y"s
            << NumerologyPage("&lt;b&gt;x &amp; y", "r9",
                              {WordLine("&lt;b&gt;x", "r6"), WordLine("&amp;", "r0"), WordLine("y", "r4")});
    }
    void numerologyPage()
    {
        QFETCH(std::string, text);
        QFETCH(TPage, expected);
        TFixtureDir db;
        db.Write("Numerology.ini", NumerologyTestIni);
        TRecordingMessages messages;
        QCOMPARE(NumerologyPageOf(text, TNameDatabase(db.Dir(), messages)), expected);
        QVERIFY(messages.Shown.empty());
    }

    // With no table the page is still built, with empty readings. It needs three of them, for the
    // text and for both words, yet a single message is expected for the whole command.
    void numerologyPageWithoutTable()
    {
        TFixtureDir db;
        TRecordingMessages shown;
        TCommandMessages messages(shown);
        // Opens the command within which TCommandMessages is expected to pass on the repeated
        // error once.
        messages.BeginCommand();
        QCOMPARE(NumerologyPageOf("Tab Kat", TNameDatabase(db.Dir(), messages)),
                 NumerologyPage("Tab Kat", "", {WordLine("Tab", ""), WordLine("Kat", "")}));
        QCOMPARE(shown.Shown, std::vector<std::string>{"ERROR"});
    }

    void surnameLookup()
    {
        TFixtureDir db;
        db.Write("Numerology.ini", NumerologyTestIni);
        // Both Smith lines match "smith" when case is ignored; the second one has markup in its
        // meaning, to show that fields from the file are escaped as well.
        db.Write("LastNames.dat", "Smith|English|metalworker\nSMITH|Scottish|smith <b>\nLee|Chinese|plum\n");
        TRecordingMessages messages;
        const TNameDatabase names(db.Dir(), messages);
        // Found in another case: the last match, in the file's spelling. S1 M0 I0 T2 H0 = 3.
        QCOMPARE(SurnamePage(names, "smith"),
                 (TPage{"<HTML><HEAD><TITLE>Lookup For SMITH</TITLE></HEAD><BODY>", "<BODY>",
                        "<H1 align=\"center\">SMITH</H1>", "<P><B>Origin:</B>Scottish</P>",
                        "<P><B>Meaning:</B>smith &lt;b&gt;</P>", "<P><B>Numerology:</B>r3</P>",
                        "</BODY></HTML>"}));
        QVERIFY(!SurnamePage(names, "Smyth").has_value());
        QVERIFY(messages.Shown.empty());
    }

    void firstNameLookup()
    {
        TFixtureDir db;
        db.Write("Numerology.ini", NumerologyTestIni);
        // The hyphen separates variants of one entry, so John is found through "Jon-John" and
        // shares its meaning.
        db.Write("Male_Names.dat", "Jon-John|Gift\nAnna|Grace\n");
        db.Write("Female_Names.dat", "Anna|Grace\n\nEve|Life\n");
        TRecordingMessages messages;
        const TNameDatabase names(db.Dir(), messages);
        // The variant that matched, as the file spells it. J1 O0 H0 N0 = 1.
        QCOMPARE(FirstNamePage(names, "JOHN", "Male_"),
                 (TPage{"<HTML><HEAD><TITLE>Lookup For John</TITLE></HEAD><BODY>", "<BODY>",
                        "<H1 align=\"center\">John</H1>", "<P><B>Meaning:</B>Gift</P>",
                        "<P><B>Numerology:</B>r1</P>", "</BODY></HTML>"}));
        // A male-only name is not found among the female names.
        QVERIFY(!FirstNamePage(names, "John", "Female_").has_value());
        QVERIFY(FirstNamePage(names, "anna", "Female_").has_value());
        // The blank line is no entry: an empty text finds nothing rather than failing on it.
        QVERIFY(!FirstNamePage(names, "", "Female_").has_value());
        QVERIFY(messages.Shown.empty());
    }

    // The recorder is used directly, without TCommandMessages, so each lookup's messages appear in
    // full and in order.
    void missingFilesAreReportedByTheLookups()
    {
        TFixtureDir db;
        TRecordingMessages messages;
        const TNameDatabase names(db.Dir(), messages);
        QVERIFY(!SurnamePage(names, "Smith").has_value());
        QVERIFY(!FirstNamePage(names, "Anna", "").has_value());
        // The numerology of the name not found is still asked for, and the table is missing too.
        QCOMPARE(messages.Shown, (std::vector<std::string>{"ERROR Getting Last Names", "ERROR",
                                                           "ERROR Getting First Name", "ERROR"}));
    }

    void malformedMatchingSurnameEndsTheCommand()
    {
        TFixtureDir db;
        db.Write("Numerology.ini", NumerologyTestIni);
        // The short line comes last, so it is the match that counts. The lookup must throw rather
        // than fall back on the complete line before it.
        db.Write("LastNames.dat", "Smith|English|metalworker\nSmith\n");
        TRecordingMessages messages;
        const TNameDatabase names(db.Dir(), messages);
        QVERIFY_THROWS_EXCEPTION(EStringListError, SurnamePage(names, "smith"));
    }
};

QTEST_GUILESS_MAIN(TestLookupPages)
#include "tst_lookuppages.moc"
