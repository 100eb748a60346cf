/*
 * Builds small name databases in a fixture folder, turns them into browse pages and compares the
 * pages with the HTML or text written out here. The page tests pass a list and a TNameDatabase to
 * BrowsePage, which gives the page's lines, or no value when the list's file is absent. Framed
 * supplies the frame around expected rows, so the cases state just the rows. The last test needs
 * no files: it gives one hand-made row to the text functions and checks the row's text and the
 * whole page's text against each other.
 */
#include <QTest>

#include "BrowsePage.h"
#include "BrowsePages.h"
#include "CommandMessages.h"
#include "Errors.h"
#include "Fixture.h"
#include "RecordingMessages.h"
#include "TestTable.h"

using namespace std::string_literals;

// Test table columns travel through QVariant, so a type used in addColumn and QFETCH has to be
// known to the meta-object system.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(TPage)

namespace {
// The random source the database objects of these tests draw from.
TRandom Source;

// The columns of both first-name lists; these rows have three cells and no origin.
const std::string FirstHeader = "<TR bgcolor=\"Silver\" align=\"center\"><TD width=10%><B>Name</B></TD>"
                                "<TD><B>Meaning</B></TD><TD width=80%><B>Numerology</B></TD></TR>";
// Surname rows have four cells, with the origin between name and meaning.
const std::string SurnameHeader = "<TR bgcolor=\"Silver\" align=\"center\"><TD width=10%><B>Name</B></TD>"
                                  "<TD width=10%><B>Origin</B></TD><TD><B>Meaning</B></TD>"
                                  "<TD width=80%><B>Numerology</B></TD></TR>";

// Four lines stand before the rows and two after them. Row n, counted from 0, is therefore page[4
// + n], and a page has rows + 6 lines; the tests below index by this.
TPage Framed(const std::string& title, const std::string& header, const TPage& rows)
{
    TPage page{"<HTML><HEAD><TITLE>" + title + "</TITLE></HEAD>", "<BODY>", "<TABLE border=1>", header};
    page.insert(page.end(), rows.begin(), rows.end());
    page.push_back("</TABLE>");
    page.push_back("</BODY></HTML>");
    return page;
}
} // namespace

class TestBrowsePages : public QObject
{
    Q_OBJECT

private slots:
    void pages_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<std::string>("file");
        QTest::addColumn<std::string>("content");
        QTest::addColumn<TPage>("expected");

        // CR LF, LF and a lone CR each end a line here. "Anna" without a bar gets an empty
        // meaning, "|grace" an empty name whose reading is that of 0, and the third field of
        // "Jab|gift|extra" is dropped.
        QTest::newRow("first names in file order") // variants whole, duplicates kept, empty line no row
            << int(TBrowseList::Male) << "Male_Names.dat"s
            << "Jab|gift\r\nJab-Kat|x\n\nAnna\n|grace\rJab|gift|extra\n"s
            << Framed("Browse Male Names", FirstHeader,
                      {"<TR><TD>Jab</TD><TD>gift</TD><TD>r7</TD></TR>",
                       "<TR><TD>Jab-Kat</TD><TD>x</TD><TD>r6</TD></TR>",
                       "<TR><TD>Anna</TD><TD></TD><TD>r8</TD></TR>",
                       "<TR><TD></TD><TD>grace</TD><TD>r0</TD></TR>",
                       "<TR><TD>Jab</TD><TD>gift</TD><TD>r7</TD></TR>"});
        // "Anna|" gives the same row as "Anna" without a bar in the case above.
        QTest::newRow("female title")
            << int(TBrowseList::Female) << "Female_Names.dat"s
            << "Anna|\n"s
            << Framed("Browse Female Names", FirstHeader, {"<TR><TD>Anna</TD><TD></TD><TD>r8</TD></TR>"});
        // An empty file is still a list: the page has its frame and header and no rows, unlike
        // that of a missing file, which gives no page.
        QTest::newRow("no lines") << int(TBrowseList::Male) << "Male_Names.dat"s
                                  << ""s << Framed("Browse Male Names", FirstHeader, {});
        QTest::newRow("markup is shown, not run")
            << int(TBrowseList::Female) << "Female_Names.dat"s
            << "X<Y|a&b \"c\"\n"s
            << Framed("Browse Female Names", FirstHeader,
                      {"<TR><TD>X&lt;Y</TD><TD>a&amp;b &quot;c&quot;</TD><TD>r8</TD></TR>"});
        // A surname line may lack its meaning, as "Kat|Welsh" does, but not its origin;
        // surnameWithoutOriginEndsTheCommand covers that.
        QTest::newRow("surnames") // missing meaning, empty line skipped, duplicates kept
            << int(TBrowseList::Surnames) << "LastNames.dat"s
            << "Jab|English|gift\nKat|Welsh\n\nJab|English|gift\n"s
            << Framed("Browse Surnames", SurnameHeader,
                      {"<TR><TD>Jab</TD><TD>English</TD><TD>gift</TD><TD>r7</TD></TR>",
                       "<TR><TD>Kat</TD><TD>Welsh</TD><TD></TD><TD>r8</TD></TR>",
                       "<TR><TD>Jab</TD><TD>English</TD><TD>gift</TD><TD>r7</TD></TR>"});
    }
    void pages()
    {
        QFETCH(int, list);
        QFETCH(std::string, file);
        QFETCH(std::string, content);
        QFETCH(TPage, expected);
        // Each case gets a folder of its own with the test table and one name file.
        TFixtureDir db;
        db.Write("Numerology.ini", NumerologyTestIni);
        db.Write(file, content);
        TRecordingMessages messages;
        const auto page = BrowsePage(TBrowseList(list), TNameDatabase(db.Dir(), messages));
        // A failed QVERIFY returns from the test, so the dereference on the next line never meets
        // an empty optional.
        QVERIFY(page.has_value());
        QCOMPARE(*page, expected);
        QVERIFY(messages.Shown.empty());
    }

    // The cut has to come first for the reading to agree with the name shown. With the 256th
    // letter counted, the sum would be 259 -> 16 -> 7, and the row would say r7 instead of r3.
    void fieldsAreCutAt255BeforeTheNumerology()
    {
        TFixtureDir db;
        db.Write("Numerology.ini", NumerologyTestIni);
        // 255 J's are worth 255 -> 12 -> 3; the 256th character (an A, worth 4) is cut off.
        db.Write("Male_Names.dat", std::string(255, 'J') + "A|" + std::string(300, 'm') + "\n");
        TRecordingMessages messages;
        const TPage page = *BrowsePage(TBrowseList::Male, TNameDatabase(db.Dir(), messages));
        // The meaning is cut at the same length: 300 m's go in and 255 come out.
        QCOMPARE(page[4], "<TR><TD>" + std::string(255, 'J') + "</TD><TD>" + std::string(255, 'm') +
                              "</TD><TD>r3</TD></TR>");
    }

    // The female list in the same folder still gives its page, so the empty results come from the
    // absent files and not from the folder.
    void missingListShowsNothingAndSaysNothing()
    {
        TFixtureDir db;
        db.Write("Numerology.ini", NumerologyTestIni);
        db.Write("Female_Names.dat", "Anna|grace\n");
        TRecordingMessages messages;
        QVERIFY(!BrowsePage(TBrowseList::Male, TNameDatabase(db.Dir(), messages)).has_value());
        QVERIFY(!BrowsePage(TBrowseList::Surnames, TNameDatabase(db.Dir(), messages)).has_value());
        QVERIFY(BrowsePage(TBrowseList::Female, TNameDatabase(db.Dir(), messages)).has_value());
        QVERIFY(messages.Shown.empty());
    }

    // Both lines lack a usable origin and must end in the same error, although the second has a
    // bar.
    void surnameWithoutOriginEndsTheCommand_data()
    {
        QTest::addColumn<std::string>("line");
        QTest::newRow("no bar") << "Bad"s;
        QTest::newRow("single trailing bar") << "Bad|"s;
    }
    void surnameWithoutOriginEndsTheCommand()
    {
        QFETCH(std::string, line);
        TFixtureDir db;
        db.Write("Numerology.ini", NumerologyTestIni);
        // A good line comes first, to show that one bad line ends the whole page by an exception
        // instead of being skipped.
        db.Write("LastNames.dat", "Jab|English|gift\n" + line + "\n");
        TRecordingMessages messages;
        try {
            BrowsePage(TBrowseList::Surnames, TNameDatabase(db.Dir(), messages));
            QFAIL("no error");
        } catch (const EStringListError& e) {
            QCOMPARE(std::string(e.what()), "List index out of bounds (2)"s);
        }
    }

    // A command reads the table once for all its rows; the next command reads it afresh.
    void tableIsReadOncePerCommand()
    {
        TFixtureDir db;
        db.Write("Numerology.ini", NumerologyTestIni);
        db.Write("Male_Names.dat", "Jab|gift\nKat|x\n");
        TRecordingMessages messages;
        const TNameDatabase command(db.Dir(), messages);
        // This lookup comes before the file is rewritten, so the object has its table by then and
        // must go on using it.
        QCOMPARE(command.GetNumerology("Jab"), "r7"s);
        // The new file has no [Table] section, so no letter has a value. A name then adds up to 0
        // and gets the reading of 0, "changed".
        db.Write("Numerology.ini", "[Numerology]\n0=changed\n");
        const TPage page = *BrowsePage(TBrowseList::Male, command);
        QCOMPARE(page[4], "<TR><TD>Jab</TD><TD>gift</TD><TD>r7</TD></TR>"s);
        QCOMPARE(page[5], "<TR><TD>Kat</TD><TD>x</TD><TD>r8</TD></TR>"s);
        // A new database object stands for the next command and has to see the rewritten file.
        const TPage next = *BrowsePage(TBrowseList::Male, TNameDatabase(db.Dir(), messages));
        QCOMPARE(next[5], "<TR><TD>Kat</TD><TD>x</TD><TD>changed</TD></TR>"s);
    }

    // Three rows ask for a reading, yet one message is shown. The rows are still built, with an
    // empty last cell.
    void missingNumerologyTableIsReportedOncePerCommand()
    {
        TFixtureDir db;
        db.Write("Male_Names.dat", "Jab|gift\nKat|x\nAnna|y\n");
        TRecordingMessages shown;
        TCommandMessages messages(shown);
        // The wrapper passes messages on to the recorder, where the test counts them.
        messages.BeginCommand();
        const TPage page = *BrowsePage(TBrowseList::Male, TNameDatabase(db.Dir(), messages));
        QCOMPARE(shown.Shown, std::vector<std::string>{"ERROR"});
        QCOMPARE(page[4], "<TR><TD>Jab</TD><TD>gift</TD><TD></TD></TR>"s);
        // Three rows and the six lines of the frame.
        QCOMPARE(page.size(), size_t(9));
    }

    // A row's text is what the page shows of its cells, one to a line: blanks read as HTML reads
    // them, Windows-1252 bytes decoded, markup characters as they are. The page's text adds the
    // header's titles and a line break before each cell and at the end.
    void rowAndPageText_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<std::string>("name");
        QTest::addColumn<std::string>("meaning");
        QTest::addColumn<std::string>("text");
        QTest::newRow("plain") << int(TBrowseList::Male) << "Jab"s
                               << "a gift"s
                               << "Jab\na gift\nr7"s;
        // The two blanks at the end shrink to one but do not vanish, while those at the start
        // vanish altogether.
        QTest::newRow("blanks in runs, none at the start, one at the end")
            << int(TBrowseList::Male) << "  Jab"s
            << "a \t gift  "s
            << "Jab\na gift \nr7"s;
        // The two no-break spaces are not merged as a run of ordinary blanks would be, and the
        // byte E9 becomes the UTF-8 pair C3 A9.
        QTest::newRow("no-break space and Windows-1252") << int(TBrowseList::Female) << "Ren\xe9"s
                                                         << "a\xa0\xa0gift"s
                                                         << "Ren\xc3\xa9\na  gift\nr7"s;
        // An entity in the data is shown as it was typed, not decoded to a bare ampersand.
        QTest::newRow("markup stays text") << int(TBrowseList::Male) << "<B>"s
                                           << "a&amp;b"s
                                           << "<B>\na&amp;b\nr7"s;
        QTest::newRow("surnames have an origin") << int(TBrowseList::Surnames) << "Kat"s
                                                 << "grace"s
                                                 << "Kat\nWelsh\ngrace\nr7"s;
    }
    void rowAndPageText()
    {
        QFETCH(int, list);
        QFETCH(std::string, name);
        QFETCH(std::string, meaning);
        QFETCH(std::string, text);
        // The origin is filled for every list, so the first-name cases also prove that their text
        // leaves it out.
        const TBrowseRow row{name, "Welsh", meaning, "r7"};
        QCOMPARE(BrowseRowText(TBrowseList(list), row), text);
        std::string header;
        for (const TBrowseColumn& column : BrowseColumns(TBrowseList(list)))
            header += "\n"s + column.Title;
        QCOMPARE(header, BrowseHasOrigin(TBrowseList(list)) ? "\nName\nOrigin\nMeaning\nNumerology"s
                                                            : "\nName\nMeaning\nNumerology"s);
        // Two equal rows show that each row is followed by one line break. The last line covers no
        // rows, where the break at the end remains.
        QCOMPARE(BrowsePageText(TBrowseList(list), {row, row}), header + "\n" + text + "\n" + text + "\n");
        QCOMPARE(BrowsePageText(TBrowseList(list), {}), header + "\n");
    }
};

// The include after this line brings in the moc output, which a Q_OBJECT class defined in a source
// file needs to link.
QTEST_GUILESS_MAIN(TestBrowsePages)
#include "tst_browsepages.moc"
