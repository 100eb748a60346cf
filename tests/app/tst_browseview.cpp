/*
 * Holds the table that shows a browse list to the HTML page of the same list, which serves as the
 * reference. Rows are generated or read from the shipped source database. Their page is loaded
 * into the HTML view, selected and copied, and the table's text has to equal that copy. Other
 * tests put the table on screen and check scrolling, selection and column widths. Copies pass
 * through the one clipboard, so the order in which they are made and read matters.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextTable>

#include <deque>
#include <memory>

#include "BrowseView.h"
#include "ByteText.h"
#include "HtmlView.h"
#include "NameDatabase.h"
#include "PageOutput.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

namespace {

class TNoMessages : public IMessages
{
public:
    void ShowMessage(const std::string&) override {}
};

// A list of rows whose texts it keeps.
struct TList
{
    // A deque, because adding at the end never moves the strings already in it, so the views that
    // Keep returns stay valid. A growing vector would move its strings and leave the views of
    // short ones dangling.
    std::deque<std::string> Texts;
    TBrowseResult Browse;

    std::string_view Keep(std::string text) { return Texts.emplace_back(std::move(text)); }
    void Add(std::string name, std::string origin, std::string meaning, std::string numerology)
    {
        Browse.Rows.push_back({Keep(std::move(name)), Keep(std::move(origin)), Keep(std::move(meaning)),
                               Keep(std::move(numerology))});
    }
};

// Rows of the words a list has, the longest words late, so that the first rows alone ask for
// narrower columns than the whole list.
TList Generated(TBrowseList kind, int rows)
{
    static const char* const Words[] = {"the",   "leader", "quiet", "brave", "river",
                                        "stone", "keeper", "of",    "song",  "hill"};
    TList list;
    list.Browse.List = kind;
    // Row i gets i % 5 words of meaning and 5 + i % 23 words of reading, each word followed by a
    // blank. Row 2 has the meaning "quiet brave " and seven words of reading from "river" on; row
    // 5 has an empty meaning.
    for (int i = 0; i < rows; ++i) {
        std::string meaning, reading;
        for (int w = 0; w < i % 5; ++w)
            meaning += std::string(Words[(i + w) % 10]) + " ";
        for (int w = 0; w < 5 + i % 23; ++w)
            reading += std::string(Words[(i * 7 + w) % 10]) + " ";
        // With 20000 rows the long name is in row 15000 and the long meaning word in row 19990.
        // Fewer than ten rows would leave the second one out.
        list.Add(i == rows * 3 / 4 ? "Wolfeschlegelsteinhausen" : "Name" + std::to_string(i), "English",
                 i == rows - 10 ? "supercalifragilistic wanderer" : meaning, reading);
    }
    return list;
}

// The database goes into the result beside the rows: it is a local here and would otherwise end
// with this function, while the caller still uses the result. The list must exist in that
// database.
TBrowseResult Shipped(TBrowseList list)
{
    TNoMessages messages;
    auto db = std::make_shared<TNameDatabase>(TESSARIN_SOURCE_DB "/", messages);
    return {list, *BrowseRows(list, *db), db};
}

// Copy To of the page as the HTML view reads it.
QString PageCopy(const TBrowseResult& browse)
{
    THtmlView view;
    view.LoadFromLines(BuildBrowsePage(browse.List, browse.Rows), "");
    view.SelectAll();
    view.CopySelection();
    return QGuiApplication::clipboard()->text();
}

QString Clipboard()
{
    return QGuiApplication::clipboard()->text();
}

// The first column's cell stands for the row, in viewport coordinates: a row scrolled off above
// has a negative top.
QRect RowRect(const QTableView& view, int row)
{
    return view.visualRect(view.model()->index(row, 0));
}
} // namespace

// The browse lists in a table: the page's text and look, every row by scrolling.
class TestBrowseView : public QObject
{
    Q_OBJECT

private slots:
    // Copy To gives what the page's view gives, byte for byte, whatever the fields hold.
    void pageTextIsThePagesText_data()
    {
        QTest::addColumn<std::vector<std::string>>("fields");
        QTest::newRow("escapes") << std::vector<std::string>{"A & B", "<i>", "\"x\"", "1 > 0"};
        QTest::newRow("blanks at either end and in runs")
            << std::vector<std::string>{"  lead", "trail  ", "in \t\r\n run", " "};
        // The name with \xe9 is split into two literals because a hex escape swallows every hex
        // digit after it, and e is one. That lone byte is not valid UTF-8, unlike the bytes of the
        // name before it.
        QTest::newRow("non-ASCII text, either encoding")
            << std::vector<std::string>{"Jos\xc3\xa9",
                                        "Ren\xe9"
                                        "e",
                                        "\xe2\x80\x94", "\xf0\x9f\x8c\xb2"};
        QTest::newRow("odd blanks and characters") << std::vector<std::string>{"a\xc2\xa0 b", "\xe2\x80\x83x",
                                                                               "so\xc2\xad"
                                                                               "ft",
                                                                               "\x01"};
        QTest::newRow("markup and entities stay text")
            << std::vector<std::string>{"<B>bold</B> x", "a&nbsp;b", "&#233;", "a<br>b"};
        QTest::newRow("empty") << std::vector<std::string>{"", "", "", ""};
    }
    void pageTextIsThePagesText()
    {
        QFETCH(std::vector<std::string>, fields);
        for (const TBrowseList kind : {TBrowseList::Surnames, TBrowseList::Male}) {
            TList list = Generated(kind, 30);
            // The four values go in twice, the second time reversed. A list without an Origin
            // column does not show a row's second value, so fields[1] is then seen through the
            // second row, as its meaning.
            list.Add(fields[0], fields[1], fields[2], fields[3]);
            list.Add(fields[3], fields[2], fields[1], fields[0]);
            QCOMPARE(QString::fromStdString(BrowsePageText(kind, list.Browse.Rows)), PageCopy(list.Browse));
        }
    }

    void shippedListsCopyAsTheirPages_data()
    {
        QTest::addColumn<int>("list");
        QTest::newRow("male") << int(TBrowseList::Male);
        QTest::newRow("female") << int(TBrowseList::Female);
        QTest::newRow("surnames") << int(TBrowseList::Surnames);
    }
    void shippedListsCopyAsTheirPages()
    {
        QFETCH(int, list);
        const TBrowseResult browse = Shipped(TBrowseList(list));
        // Taken before the table copies, because making the page's copy writes the same clipboard
        // that is compared below.
        const QString page = PageCopy(browse);
        TBrowseView view;
        view.ShowBrowse(browse);
        view.CopyAll();
        QCOMPARE(Clipboard(), page);
        // Copy with every row selected is Copy To again.
        QGuiApplication::clipboard()->setText("changed");
        view.CopySelection();
        QCOMPARE(Clipboard(), page);
    }

    // Every character of a field, alone, between blanks, first or last, reads as the page's view
    // reads it; the three it turns into line breaks are no text of a name list.
    void everyCharacterReadsAsThePageShowsIt_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::newRow("inside a word") << "a%1b";
        QTest::newRow("between blanks") << "a %1 b";
        QTest::newRow("first") << "%1b";
        QTest::newRow("last") << "a%1";
    }
    void everyCharacterReadsAsThePageShowsIt()
    {
        QFETCH(QString, cell);
        TList list;
        list.Browse.List = TBrowseList::Male;
        QList<char16_t> characters;
        // The counter is 32 bits wide because a char16_t would wrap after 0xffff and the loop
        // would never end. Lone surrogates have no UTF-8 form and are left out, which leaves 65536
        // - 2048 - 3 = 63485 rows.
        for (char32_t c = 0; c < 0x10000; ++c)
            if (!QChar::isSurrogate(c) && c != 0x2029 && c != 0xfdd0 && c != 0xfdd1) {
                list.Add(cell.arg(QChar(c)).toStdString(), "", "", "");
                characters.append(char16_t(c));
            }
        QTextDocument document;
        document.setHtml(DecodeBytes(PageBytes(BuildBrowsePage(list.Browse.List, list.Browse.Rows))));
        QTextTable* table = nullptr;
        for (QTextFrame* frame : document.rootFrame()->childFrames())
            table = table ? table : qobject_cast<QTextTable*>(frame);
        QVERIFY(table);
        // One row more than there are characters, for the titles: 63486. The loop below relies on
        // this when it pairs table row n with list row n - 1.
        QCOMPARE(table->rows(), characters.size() + 1);
        // The plain text has one character for each document position, so a cell's first and last
        // positions cut its text out directly.
        const QString text = document.toPlainText();
        for (int row = 1; row < table->rows(); ++row) {
            const QTextTableCell read = table->cellAt(row, 0);
            const QString shown = text.mid(read.firstPosition(), read.lastPosition() - read.firstPosition());
            // A decoder drops a leading U+FEFF unless told to convert it, and that character's row
            // would then differ from the page when it comes first in the cell.
            const QString cellText =
                QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(
                    BrowseCellText(list.Browse.List, list.Browse.Rows[size_t(row - 1)], 0));
            QVERIFY2(cellText == shown, qPrintable(QString::number(characters[row - 1], 16) + " " +
                                                   QString::fromLatin1(cellText.toUtf8().toHex()) + " " +
                                                   QString::fromLatin1(shown.toUtf8().toHex())));
        }
    }

    // Every row is there to scroll to, however long the list: no parts, no paging.
    void everyRowIsReachedByScrolling_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("300") << 300;
        QTest::newRow("100,000") << 100000;
    }
    void everyRowIsReachedByScrolling()
    {
        QFETCH(int, rows);
        const TList list = Generated(TBrowseList::Surnames, rows);
        TBrowseView view;
        view.resize(487, 322);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.ShowBrowse(list.Browse);
        // Asked before any scrolling, so a model that fetched its rows bit by bit would fail here.
        QCOMPARE(view.model()->rowCount(), rows);
        QCOMPARE(view.indexAt(QPoint(5, 5)).row(), 0);
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
        const QRect last = RowRect(view, rows - 1);
        QVERIFY2(last.top() >= 0 && last.bottom() <= view.viewport()->height(),
                 qPrintable(QString("last row at %1 to %2").arg(last.top()).arg(last.bottom())));
        QCOMPARE(view.model()->index(rows - 1, 0).data().toString(),
                 QString::fromStdString(std::string(list.Browse.Rows.back().Name)));
        QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(view.verticalScrollBar()->value(), 0);
    }

    void copyTakesTheSelectedRows()
    {
        const TList list = Generated(TBrowseList::Surnames, 50);
        TBrowseView view;
        view.resize(487, 322);
        view.ShowBrowse(list.Browse);
        // Copying with nothing selected has to empty the clipboard; the old text makes a copy that
        // does nothing noticeable.
        QGuiApplication::clipboard()->setText("left from before");
        view.CopySelection();
        QCOMPARE(Clipboard(), QString());
        view.selectRow(2);
        // Select without Clear adds row 5 to row 2, and Rows widens the single cell to its whole
        // row.
        view.selectionModel()->select(view.model()->index(5, 1),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view.CopySelection();
        const TBrowseRow& two = list.Browse.Rows[2];
        const TBrowseRow& five = list.Browse.Rows[5];
        QCOMPARE(Clipboard(), QString::fromStdString(BrowseRowText(TBrowseList::Surnames, two) + "\n" +
                                                     BrowseRowText(TBrowseList::Surnames, five)));
        QCOMPARE(QString::fromStdString(BrowseRowText(TBrowseList::Surnames, two)),
                 QString::fromStdString(std::string(two.Name) + "\nEnglish\n" + std::string(two.Meaning) +
                                        "\n" + std::string(two.Numerology)));
        // Copy To selects the whole page.
        view.CopyAll();
        QCOMPARE(view.selectionModel()->selectedRows().size(), 50);
        QCOMPARE(Clipboard(), PageCopy(list.Browse));
    }

    // Columns as a browser sizes them, from a sample of the rows: none narrower than its longest
    // word in any row, the page's width filled, the header the page's titles.
    void columnsFitTheirWords_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("width");
        for (const int width : {487, 800}) {
            QTest::addRow("male %d", width) << int(TBrowseList::Male) << width;
            QTest::addRow("surnames %d", width) << int(TBrowseList::Surnames) << width;
        }
        // A list of -1 stands for the generated rows, whose widest words lie far down: a sample of
        // the first rows alone would make the columns too narrow.
        QTest::addRow("generated") << -1 << 487;
    }
    void columnsFitTheirWords()
    {
        QFETCH(int, list);
        QFETCH(int, width);
        // Has to outlive the view's use of it: browse gets a copy of the rows, but their texts
        // stay in this list.
        const TList generated = Generated(TBrowseList::Surnames, 20000);
        const TBrowseResult browse = list < 0 ? generated.Browse : Shipped(TBrowseList(list));
        TBrowseView view;
        view.resize(width, 322);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.ShowBrowse(browse);
        const QFontMetrics metrics(view.font());
        int total = 0;
        QStringList titles;
        for (int column = 0; column < view.model()->columnCount(); ++column) {
            titles << view.model()->headerData(column, Qt::Horizontal).toString();
            int widest = 0;
            for (int row = 0; row < view.model()->rowCount(); ++row) {
                const QString text = view.model()->index(row, column).data().toString();
                QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
                // The finder stops wherever a line may break, so a piece is a word with the blank
                // after it, and the blank is trimmed because it needs no room at a line's end.
                // "quiet brave " gives pieces ending at 6 and 12. At the end, and at once for an
                // empty text, the finder returns -1 and the loop stops.
                for (qsizetype from = 0, to = breaks.toNextBoundary(); to > 0;
                     from = to, to = breaks.toNextBoundary())
                    widest = std::max(widest, metrics.horizontalAdvance(text.mid(from, to - from).trimmed()));
            }
            const int shown = view.columnWidth(column);
            QVERIFY2(shown >= widest,
                     qPrintable(QString("column %1: %2 < %3").arg(column).arg(shown).arg(widest)));
            total += shown;
        }
        // A larger sum would need sideways scrolling, a smaller one would leave an empty strip
        // beside the last column.
        QCOMPARE(total, view.viewport()->width());
        QCOMPARE(titles, BrowseHasOrigin(browse.List)
                             ? QStringList({"Name", "Origin", "Meaning", "Numerology"})
                             : QStringList({"Name", "Meaning", "Numerology"}));
        QCOMPARE(view.font().family(), "Times New Roman");
        QVERIFY(view.horizontalHeader()->font().bold());
    }
};

QTEST_MAIN(TestBrowseView)
#include "tst_browseview.moc"
