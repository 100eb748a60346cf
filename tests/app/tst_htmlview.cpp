#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextTable>

#include "BrowsePage.h"
#include "BrowsePages.h"
#include "Errors.h"
#include "HtmlView.h"
#include "NameDatabase.h"
#include "TableText.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

Q_DECLARE_METATYPE(TPage)

namespace {
// The random source the database objects of these tests draw from.
TRandom Source;

void WriteFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
}

// Long tables are shown 100 rows at a time.
constexpr int PartRows = 100;

class TNoMessages : public IMessages
{
public:
    void ShowMessage(const std::string&) override {}
};

constexpr int Surnames = 4;
constexpr int FirstNames = 3;

// A browse page of the given number of names, in three or four columns. The longest words come
// late, so that the first rows alone ask for narrower columns than the whole table.
TPage ListPage(int names, int columns)
{
    static const char* const Words[] = {"the",   "leader", "quiet", "brave", "river",
                                        "stone", "keeper", "of",    "song",  "hill"};
    TPage page{"<HTML><HEAD><TITLE>Browse</TITLE></HEAD>", "<BODY>", "<TABLE border=1>"};
    page.push_back(
        columns == Surnames
            ? "<TR bgcolor=\"Silver\" align=\"center\"><TD width=10%><B>Name</B></TD><TD width=10%>"
              "<B>Origin</B></TD><TD><B>Meaning</B></TD><TD width=80%><B>Numerology</B></TD></TR>"
            : "<TR bgcolor=\"Silver\" align=\"center\"><TD width=10%><B>Name</B></TD><TD><B>Meaning</B>"
              "</TD><TD width=80%><B>Numerology</B></TD></TR>");
    for (int i = 0; i < names; ++i) {
        std::string name = "Name" + std::to_string(i);
        if (i == names * 3 / 4)
            name = "Wolfeschlegelsteinhausen";
        std::string meaning;
        for (int w = 0; w < i % 5; ++w)
            meaning += std::string(Words[(i + w) % 10]) + " ";
        if (i == names - 10)
            meaning = "supercalifragilistic wanderer";
        std::string reading;
        for (int w = 0; w < 5 + i % 23; ++w)
            reading += std::string(Words[(i * 7 + w) % 10]) + " ";
        page.push_back("<TR><TD>" + name + "</TD>" + (columns == Surnames ? "<TD>English</TD>" : "") +
                       "<TD>" + meaning + "</TD><TD>" + reading + "</TD></TR>");
    }
    page.push_back("</TABLE>");
    page.push_back("</BODY></HTML>");
    return page;
}

QString CopiedText(THtmlView& view)
{
    view.SelectAll();
    view.CopySelection();
    return QGuiApplication::clipboard()->text();
}

// The page's text as the view shows it in one go.
QString WholeText(const TPage& page)
{
    TPageDocument document;
    document.setHtml(PageLines(page, 0, qsizetype(page.size())).join(u'\n'));
    return document.toPlainText();
}

// The text of a cell of the list's row, as the view shows it.
QString CellOf(const TPage& page, int row, int column)
{
    QString line = QString::fromStdString(page[size_t(4 + row)]);
    for (int k = 0; k <= column; ++k)
        line = line.mid(line.indexOf("<TD>") + 4);
    return line.left(line.indexOf("</TD>"));
}

QList<QTextTable*> Tables(const QTextDocument& document)
{
    QList<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables.append(table);
    return tables;
}

} // namespace

// The view the pages are shown in.
class TestHtmlView : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;

private slots:
    void sameFileIsReadAgain()
    {
        // The page file keeps its name while its page changes.
        const QString path = FDir.filePath("tessarin.html");
        THtmlView view;
        WriteFile(path, "<p>First sheet</p>\r\n");
        view.LoadFromFile(path.toStdString());
        WriteFile(path, "<p>Second sheet</p>\r\n");
        view.LoadFromFile(path.toStdString());
        QCOMPARE(view.toPlainText(), "Second sheet");
        QVERIFY(!view.isBackwardAvailable());
    }

    void bytesAreDecoded_data()
    {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("Windows-1252") << "<p>Jos\xe9 \x80</p>"s << QString::fromUtf8("José €");
        QTest::newRow("UTF-8") << "<p>Jos\xc3\xa9</p>"s << QString::fromUtf8("José");
        QTest::newRow("markup in a name is markup") << "<p>Ann<b>a</b></p>"s
                                                    << "Anna";
    }
    void bytesAreDecoded()
    {
        QFETCH(std::string, bytes);
        QFETCH(QString, text);
        const QString path = FDir.filePath("decoded.html");
        WriteFile(path, bytes);
        THtmlView fromFile;
        fromFile.LoadFromFile(path.toStdString());
        QCOMPARE(fromFile.toPlainText(), text);
        THtmlView fromLines;
        fromLines.LoadFromLines({bytes}, "");
        QCOMPARE(fromLines.toPlainText(), text);
    }

    void missingFileKeepsThePage()
    {
        THtmlView view;
        view.LoadFromLines({"<p>Shown</p>"}, "");
        QVERIFY_THROWS_EXCEPTION(EFOpenError, view.LoadFromFile(FDir.filePath("none.html").toStdString()));
        QCOMPARE(view.toPlainText(), "Shown");
    }

    void linesAreJoinedAsLines()
    {
        THtmlView view;
        view.LoadFromLines({"<pre>", "one", "two", "</pre>"}, "");
        QCOMPARE(view.toPlainText(), "one\ntwo");
    }

    void centredRowCentresItsCells_data()
    {
        QTest::addColumn<TPage>("page");
        QTest::newRow("short page") << TPage{"<TABLE>",
                                             "<TR align=\"center\"><TD>Name</TD><TD>Number</TD></TR>",
                                             "<TR><TD>left</TD><TD>left</TD></TR>", "</TABLE>"};
        QTest::newRow("page in parts") << ListPage(150, FirstNames);
    }
    void centredRowCentresItsCells()
    {
        QFETCH(TPage, page);
        THtmlView view;
        view.SetRowsPerPart(PartRows);
        view.LoadFromLines(page, "");
        QTextTable* table = Tables(*view.document()).value(0);
        QVERIFY(table);
        QCOMPARE(table->cellAt(0, 0).firstCursorPosition().blockFormat().alignment() &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        QCOMPARE(table->cellAt(0, 1).firstCursorPosition().blockFormat().alignment() &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        QVERIFY(!(table->cellAt(1, 0).firstCursorPosition().blockFormat().alignment() & Qt::AlignHCenter));
        QCOMPARE(view.document()->defaultFont().family(), "Times New Roman");
    }

    void pageFontsHaveStandIns_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << "Times New Roman"
                              << "Liberation Serif";
        QTest::newRow("preformatted") << "Courier New"
                                      << "Liberation Mono";
        QTest::newRow("handwriting") << "Lucida Handwriting Italic"
                                     << "Z003";
    }
    void pageFontsHaveStandIns()
    {
        QFETCH(QString, family);
        QFETCH(QString, shown);
        THtmlView view;
        QVERIFY2(QFontInfo(QFont(family)).family().startsWith(shown),
                 qPrintable(QFontInfo(QFont(family)).family()));
        QCOMPARE(view.document()->defaultFont().family(), "Times New Roman");
    }

    void externalResourcesAreNotLoaded_data()
    {
        QTest::addColumn<int>("names");
        QTest::newRow("short page") << 0;
        QTest::newRow("page in parts") << 150;
    }
    void externalResourcesAreNotLoaded()
    {
        QFETCH(int, names);
        const QString image = FDir.filePath("face.png");
        QImage(4, 4, QImage::Format_RGB32).save(image);
        const QUrl url = QUrl::fromLocalFile(image);
        const TPage outside{"<p><img src=\"" + url.toString().toStdString() + "\"></p>",
                            "<link rel=\"stylesheet\" href=\"" + url.toString().toStdString() + "\">"};
        TPage page = ListPage(names, Surnames);
        page.insert(page.begin() + 2, outside.begin(), outside.end());
        THtmlView view;
        view.SetRowsPerPart(PartRows);
        view.resize(300, 200);
        view.LoadFromLines(names ? page : outside, "");
        QCOMPARE(view.PartCount() > 0, names > 0);
        view.document()->documentLayout()->documentSize(); // lays the page out
        const QVariant loaded = view.document()->resource(QTextDocument::ImageResource, url);
        QVERIFY(loaded.toByteArray().isEmpty());
        QVERIFY(loaded.value<QImage>().isNull());
    }

    void linksAreNotFollowed()
    {
        THtmlView view;
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.LoadFromLines({"<p><a href=\"" + QUrl::fromLocalFile(FDir.path()).toString().toStdString() +
                            "/other.html\">XXXXXXXXXXXX</a></p>"},
                           "");
        WriteFile(FDir.filePath("other.html"), "<p>Other page</p>");
        QTextCursor cursor(view.document());
        cursor.setPosition(3);
        const QPoint onLink = view.cursorRect(cursor).center();
        QVERIFY(!view.anchorAt(onLink).isEmpty());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onLink);
        QCOMPARE(view.toPlainText(), "XXXXXXXXXXXX");
        QVERIFY(view.source().isEmpty());
    }

    void longPageIsShownInParts_data()
    {
        QTest::addColumn<TPage>("page");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("rows");
        QTest::newRow("first part") << ListPage(300, Surnames) << 0 << "Rows 1 to 100 of 300";
        QTest::newRow("last part, full") << ListPage(300, Surnames) << 2 << "Rows 201 to 300 of 300";
        QTest::newRow("last part, short") << ListPage(250, FirstNames) << 2 << "Rows 201 to 250 of 250";
    }
    void longPageIsShownInParts()
    {
        QFETCH(TPage, page);
        QFETCH(int, part);
        QFETCH(QString, rows);
        THtmlView view;
        view.SetRowsPerPart(PartRows);
        view.resize(487, 322);
        view.LoadFromLines(page, "");
        QCOMPARE(view.PartCount(), 3);
        view.ShowPart(part);
        QCOMPARE(view.Part(), part);
        QCOMPARE(view.findChild<QLabel*>()->text(), rows);
        // The header and the part's rows, with what stands around the table.
        const QTextTable* table = Tables(*view.document()).value(0);
        QVERIFY(table);
        const int shown = std::min<int>(PartRows, int(page.size()) - 6 - part * PartRows);
        QCOMPARE(table->rows(), shown + 1);
        QCOMPARE(table->cellAt(1, 0).firstCursorPosition().block().text(), CellOf(page, part * PartRows, 0));
        QCOMPARE(table->cellAt(shown, 0).firstCursorPosition().block().text(),
                 CellOf(page, part * PartRows + shown - 1, 0));
        QCOMPARE(table->cellAt(0, 0).firstCursorPosition().block().text(), "Name");
        // Copy To takes every row, from any part.
        QCOMPARE(CopiedText(view), WholeText(page));
    }

    // Copy To of a page in parts works the text of the rows out of their lines. Rows the page
    // builders never write are read as the page is.
    void copyOfPartsReadsRowsAsTheViewDoes_data()
    {
        QTest::addColumn<QList<std::string>>("rows");
        QTest::newRow("escapes") << QList<std::string>{"<TR><TD>A &amp; B</TD><TD>&lt;i&gt;</TD>"
                                                       "<TD>&quot;x&quot;</TD><TD>1 &gt; 0</TD></TR>"};
        QTest::newRow("blanks at either end and in runs")
            << QList<std::string>{"<TR><TD>  lead</TD><TD>trail  </TD><TD>in \t\r\n run</TD><TD> </TD></TR>",
                                  "<tr><td></td><td>x</td><td>\ty</td><td>z\f</td></tr>"};
        QTest::newRow("non-ASCII text, either encoding")
            << QList<std::string>{"<TR><TD>Jos\xc3\xa9</TD><TD>Ren\xe9"
                                  "e</TD><TD>\xe2\x80\x94</TD>"
                                  "<TD>\xf0\x9f\x8c\xb2</TD></TR>"};
        QTest::newRow("odd blanks and characters")
            << QList<std::string>{"<TR><TD>a\xc2\xa0 b</TD><TD>\xe2\x80\x83x</TD><TD>so\xc2\xad"
                                  "ft</TD>"
                                  "<TD>a\xe2\x80\xa8"
                                  "b</TD></TR>",
                                  "<TR><TD>\x01</TD><TD>x</TD><TD>y</TD><TD>z</TD></TR>"};
        QTest::newRow("markup and other entities")
            << QList<std::string>{"<TR><TD><B>bold</B> x</TD><TD>a&nbsp;b</TD><TD>&#233;</TD><TD>a & "
                                  "b</TD></TR>",
                                  "<TR><TD align=right>r</TD><TD>a<br>b</TD><TD>x</TD><TD>y</TD></TR>"};
        QTest::newRow("fewer cells") << QList<std::string>{"<TR><TD>only</TD></TR>"};
        QTest::newRow("more cells, so more columns")
            << QList<std::string>{"<TR><TD>1</TD><TD>2</TD><TD>3</TD><TD>4</TD><TD>5</TD></TR>"};
    }
    void copyOfPartsReadsRowsAsTheViewDoes()
    {
        QFETCH(QList<std::string>, rows);
        TPage page = ListPage(300, Surnames);
        // In the part shown and in the others.
        for (qsizetype k = 0; k < rows.size(); ++k)
            for (const size_t at : {8, 150, 280})
                page[at + size_t(k)] = rows[k];
        THtmlView view;
        view.SetRowsPerPart(PartRows);
        view.LoadFromLines(page, "");
        QCOMPARE(view.PartCount(), 3);
        QCOMPARE(CopiedText(view), WholeText(page));
    }

    // A list of any bytes is read from its lines, not by the slow way: every character but the
    // three the view turns into line breaks, alone or between blanks, reads as the view reads it.
    void everyCharacterIsReadFromTheLine_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::newRow("inside a word") << "a%1b";
        QTest::newRow("between blanks") << "a %1 b";
        QTest::newRow("first") << "%1b";
        QTest::newRow("last") << "a%1";
    }
    void everyCharacterIsReadFromTheLine()
    {
        QFETCH(QString, cell);
        QStringList rows;
        for (char32_t c = 0; c < 0x10000; ++c)
            if (!QChar::isSurrogate(c))
                rows.append("<tr><td>" + cell.arg(QChar(c)).toHtmlEscaped() + "</td></tr>");
        TPageDocument document;
        document.setHtml("<table>" + rows.join(u'\n') + "</table>");
        const QTextTable* table = Tables(document).value(0);
        QVERIFY(table);
        QCOMPARE(table->rows(), rows.size());
        const QString text = document.toPlainText();
        QList<char16_t> unread;
        for (int row = 0; row < table->rows(); ++row) {
            const std::optional<QStringList> cells = PlainRowCells(rows[row]);
            const QTextTableCell read = table->cellAt(row, 0);
            const QString shown = text.mid(read.firstPosition(), read.lastPosition() - read.firstPosition());
            if (!cells)
                unread.append(rows[row].at(8 + cell.indexOf(u'%')).unicode());
            else
                QVERIFY2(*cells == QStringList{shown}, qPrintable(rows[row].toUtf8().toPercentEncoding()));
        }
        QCOMPARE(unread, (QList<char16_t>{0x2029, 0xfdd0, 0xfdd1}));
    }

    void shortOrTangledPagesShowWhole_data()
    {
        QTest::addColumn<TPage>("page");
        QTest::newRow("as many rows as a part") << ListPage(PartRows, Surnames);
        TPage spanning = ListPage(300, Surnames);
        spanning[150] = "<TR><TD colspan=2>Both</TD><TD>meaning</TD><TD>reading</TD></TR>";
        QTest::newRow("a row spans two columns") << spanning;
        TPage inner = ListPage(300, Surnames);
        inner.insert(inner.begin() + 2, "<TABLE><TR><TD>");
        inner.insert(inner.end() - 1, "</TD></TR></TABLE>");
        QTest::newRow("table inside a table") << inner;
        TPage twoRows = ListPage(300, Surnames);
        twoRows[150] = "<TR><TD>A</TD></TR><TR><TD>B</TD></TR>";
        QTest::newRow("two rows on one line") << twoRows;
    }
    void shortOrTangledPagesShowWhole()
    {
        QFETCH(TPage, page);
        THtmlView view;
        view.SetRowsPerPart(PartRows);
        view.LoadFromLines(page, "");
        QCOMPARE(view.PartCount(), 0);
        QVERIFY(view.findChild<QWidget*>("parts")->isHidden());
        QCOMPARE(view.toPlainText(), WholeText(page));
    }

    // Past either end of a part the reader goes on into the next, and Select All stays whole.
    void scrollingGoesOnAcrossParts()
    {
        THtmlView view;
        view.SetRowsPerPart(PartRows);
        view.resize(487, 322);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const TPage page = ListPage(300, Surnames);
        view.LoadFromLines(page, "");
        view.SelectAll();
        QScrollBar* bar = view.verticalScrollBar();
        QTest::keyClick(&view, Qt::Key_PageDown);
        QCOMPARE(view.Part(), 0);
        bar->setValue(bar->maximum());
        QTest::keyClick(&view, Qt::Key_PageDown);
        QCOMPARE(view.Part(), 1);
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(&view, Qt::Key_Up);
        QCOMPARE(view.Part(), 0);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(view.Part(), 2);
        QCOMPARE(CopiedText(view), WholeText(page));
        // A selection of the reader's own is copied as it is.
        const QTextTable* table = Tables(*view.document()).value(0);
        QVERIFY(table);
        QTextCursor cursor(view.document());
        cursor.setPosition(table->cellAt(1, 0).firstPosition());
        cursor.setPosition(table->cellAt(1, 0).lastPosition(), QTextCursor::KeepAnchor);
        view.setTextCursor(cursor);
        view.CopySelection();
        QCOMPARE(QGuiApplication::clipboard()->text(), CellOf(page, 200, 0));
        view.ShowPart(1);
        view.CopySelection();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    // One document is laid out to a limited height: a list far taller is still read to its end.
    void everyRowOfAHundredThousandIsReached()
    {
        THtmlView view;
        view.resize(487, 322);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const TPage page = ListPage(100000, Surnames);
        view.LoadFromLines(page, "");
        QVERIFY(view.PartCount() > 1);
        view.ShowPart(view.PartCount() - 1, true);
        const QTextTable* table = Tables(*view.document()).value(0);
        QVERIFY(table);
        const QTextBlock last = table->cellAt(table->rows() - 1, 0).firstCursorPosition().block();
        QCOMPARE(last.text(), CellOf(page, 99999, 0));
        const QRectF where = view.document()->documentLayout()->blockBoundingRect(last).translated(
            0, -view.verticalScrollBar()->value());
        QVERIFY2(where.top() >= 0 && where.bottom() <= view.viewport()->height(),
                 qPrintable(QString("row at %1 to %2, scrolled %3 of %4")
                                .arg(where.top())
                                .arg(where.bottom())
                                .arg(view.verticalScrollBar()->value())
                                .arg(view.verticalScrollBar()->maximum())));
        // The bar's longest text is read whole.
        const QLabel* rows = view.findChild<QLabel*>();
        QCOMPARE(rows->text(), "Rows 99,001 to 100,000 of 100,000");
        QVERIFY2(rows->width() >= rows->sizeHint().width(),
                 qPrintable(QString("%1 px for %2").arg(rows->width()).arg(rows->sizeHint().width())));
        const QString copied = CopiedText(view);
        QCOMPARE(copied.count(u'\n'), WholeText(ListPage(10, Surnames)).count(u'\n') + 99990 * Surnames);
        QVERIFY(copied.contains(CellOf(page, 99999, 3).trimmed()));
    }

    // Tables as a browser lays them out: a column is as wide as its longest word, and a word is
    // broken only when it alone is wider than the page.
    void wordsAreNotBrokenInsideShippedLists_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("width");
        for (const int width : {487, 800}) {
            QTest::addRow("male %d", width) << int(TBrowseList::Male) << width;
            QTest::addRow("female %d", width) << int(TBrowseList::Female) << width;
            QTest::addRow("surnames %d", width) << int(TBrowseList::Surnames) << width;
        }
    }
    void wordsAreNotBrokenInsideShippedLists()
    {
        QFETCH(int, list);
        QFETCH(int, width);
        TNoMessages messages;
        const std::optional<TPage> page =
            BrowsePage(TBrowseList(list), TNameDatabase(TESSARIN_SOURCE_DB "/", messages));
        QVERIFY(page);
        THtmlView view;
        view.resize(width, 322);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.LoadFromLines(*page, "");
        const QTextTable* table = Tables(*view.document()).value(0);
        QVERIFY(table);
        view.document()->documentLayout()->blockBoundingRect(view.document()->lastBlock());
        const QFontMetricsF metrics(view.document()->defaultFont());
        for (int column = 0; column < table->columns(); ++column) {
            qreal widest = 0;
            for (int row = 1; row < table->rows(); ++row) {
                const QTextBlock block = table->cellAt(row, column).firstCursorPosition().block();
                const QString text = block.text();
                // Words run from one line-break opportunity to the next, as in a browser.
                QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
                for (qsizetype from = 0, to = breaks.toNextBoundary(); to > 0;
                     from = to, to = breaks.toNextBoundary())
                    widest = std::max(widest, metrics.horizontalAdvance(text.mid(from, to - from).trimmed()));
                const QTextLayout* layout = block.layout();
                for (int i = 1; i < layout->lineCount(); ++i) {
                    breaks.setPosition(layout->lineAt(i).textStart());
                    QVERIFY2(breaks.isAtBoundary(), qPrintable(QString("row %1: \"%2\" broken at %3")
                                                                   .arg(row)
                                                                   .arg(text)
                                                                   .arg(breaks.position())));
                }
            }
            const qreal columnWidth =
                table->cellAt(1, column).firstCursorPosition().block().layout()->lineAt(0).width();
            QVERIFY2(columnWidth + 0.5 >= widest,
                     qPrintable(QString("column %1: %2 < %3").arg(column).arg(columnWidth).arg(widest)));
        }
    }
};

QTEST_MAIN(TestHtmlView)
#include "tst_htmlview.moc"
