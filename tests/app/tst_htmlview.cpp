#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>

#include "Errors.h"
#include "HtmlView.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

Q_DECLARE_METATYPE(TPage)

namespace {
void WriteFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
}

// Long pages are read in the background from 100 lines of one table on, in pieces of 40 rows.
constexpr THtmlView::TLoadLimits SmallPieces{100, 40, 10};
constexpr THtmlView::TLoadLimits NeverInPieces{1 << 30, 40, 10};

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
    THtmlView view;
    view.SetLoadLimits(NeverInPieces);
    view.LoadFromLines(page, "");
    return CopiedText(view);
}

QList<QTextTable*> Tables(const QTextDocument& document)
{
    QList<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables.append(table);
    return tables;
}

qsizetype RunningThreads()
{
    return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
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
        QTest::newRow("page read in pieces") << ListPage(150, FirstNames);
    }
    void centredRowCentresItsCells()
    {
        QFETCH(TPage, page);
        THtmlView view;
        view.SetLoadLimits(SmallPieces);
        view.LoadFromLines(page, "");
        view.FinishLoading();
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
        QTest::newRow("page read in pieces") << 150;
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
        view.SetLoadLimits(SmallPieces);
        view.resize(300, 200);
        view.LoadFromLines(names ? page : outside, "");
        QCOMPARE(view.IsLoading(), names > 0);
        view.FinishLoading();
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

    void longPageEndsUpWhole_data()
    {
        QTest::addColumn<TPage>("page");
        QTest::newRow("surnames") << ListPage(300, Surnames);
        QTest::newRow("first names") << ListPage(300, FirstNames);
        QTest::newRow("read in several batches") << ListPage(900, Surnames);
    }
    void longPageEndsUpWhole()
    {
        QFETCH(TPage, page);
        THtmlView view;
        view.SetLoadLimits(SmallPieces);
        view.resize(487, 322);
        view.LoadFromLines(page, "");
        QVERIFY(view.IsLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!view.IsLoading(), 60000);
        // Header and names in tables of 40 rows, laid out one after the other.
        const qsizetype lines = qsizetype(page.size()) - 5;
        QCOMPARE(Tables(*view.document()).size(), (lines + 39) / 40);
        QCOMPARE(CopiedText(view), WholeText(page));
    }

    void copyWhileLoadingTakesTheWholePage_data()
    {
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<bool>("waits");
        QTest::newRow("Copy To") << true << 0 << 0 << false;
        QTest::newRow("Copy of rows shown at once") << false << 2 << 4 << false;
        QTest::newRow("Copy with nothing selected") << false << -1 << -1 << false;
        QTest::newRow("Copy from shown rows to the end") << false << 2 << -2 << true;
    }
    void copyWhileLoadingTakesTheWholePage()
    {
        QFETCH(bool, selectAll);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        QFETCH(bool, waits);
        // Text before the table: a selection from inside the table to the end takes the whole table
        // and so, without it, the whole page.
        TPage page = ListPage(300, Surnames);
        page.insert(page.begin() + 2, "<P>Before the table</P>");
        THtmlView whole;
        whole.SetLoadLimits(NeverInPieces);
        whole.LoadFromLines(page, "");
        THtmlView view;
        view.SetLoadLimits(SmallPieces);
        view.LoadFromLines(page, "");
        QVERIFY(view.IsLoading());
        for (THtmlView* shown : {&whole, &view}) {
            if (selectAll) {
                shown->SelectAll();
            } else if (firstRow >= 0) {
                QTextTable* table = Tables(*shown->document()).value(0);
                QVERIFY(table);
                QTextCursor cursor(shown->document());
                cursor.setPosition(table->cellAt(firstRow, 0).firstPosition());
                if (lastRow >= 0)
                    cursor.setPosition(table->cellAt(lastRow, Surnames - 1).lastPosition(),
                                       QTextCursor::KeepAnchor);
                else
                    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                shown->setTextCursor(cursor);
            }
        }
        whole.CopySelection();
        const QString expected = QGuiApplication::clipboard()->text();
        view.CopySelection();
        // Only a selection reaching past the rows shown into the rest of the page waits for it.
        QCOMPARE(view.IsLoading(), !waits);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QCOMPARE(expected.isEmpty(), firstRow < 0 && !selectAll);
        // Selected whole before the page is whole, it is selected whole after.
        if (selectAll) {
            view.FinishLoading();
            view.CopySelection();
            QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        }
    }

    // Copy To of a page still being read works the text of the rows not yet read out of their lines.
    // Rows the page builders never write are read as the page is, within reason.
    void copyWhileLoadingReadsRowsAsTheViewDoes_data()
    {
        QTest::addColumn<QList<std::string>>("rows");
        QTest::addColumn<bool>("waits");
        QTest::newRow("escapes") << QList<std::string>{"<TR><TD>A &amp; B</TD><TD>&lt;i&gt;</TD>"
                                                       "<TD>&quot;x&quot;</TD><TD>1 &gt; 0</TD></TR>"}
                                 << false;
        QTest::newRow("blanks at either end and in runs")
            << QList<std::string>{"<TR><TD>  lead</TD><TD>trail  </TD><TD>in \t\r\n run</TD><TD> </TD></TR>",
                                  "<tr><td></td><td>x</td><td>\ty</td><td>z\f</td></tr>"}
            << false;
        QTest::newRow("non-ASCII text, either encoding")
            << QList<std::string>{"<TR><TD>Jos\xc3\xa9</TD><TD>Ren\xe9"
                                  "e</TD><TD>\xe2\x80\x94</TD>"
                                  "<TD>\xf0\x9f\x8c\xb2</TD></TR>"}
            << false;
        QTest::newRow("odd blanks and characters")
            << QList<std::string>{"<TR><TD>a\xc2\xa0 b</TD><TD>\xe2\x80\x83x</TD><TD>so\xc2\xad"
                                  "ft</TD>"
                                  "<TD>a\xe2\x80\xa8"
                                  "b</TD></TR>",
                                  "<TR><TD>\x01</TD><TD>x</TD><TD>y</TD><TD>z</TD></TR>"}
            << false;
        QTest::newRow("markup and other entities")
            << QList<std::string>{"<TR><TD><B>bold</B> x</TD><TD>a&nbsp;b</TD><TD>&#233;</TD><TD>a & "
                                  "b</TD></TR>",
                                  "<TR><TD align=right>r</TD><TD>a<br>b</TD><TD>x</TD><TD>y</TD></TR>"}
            << false;
        QTest::newRow("fewer cells") << QList<std::string>{"<TR><TD>only</TD></TR>"} << false;
        QTest::newRow("more cells, so more columns")
            << QList<std::string>{"<TR><TD>1</TD><TD>2</TD><TD>3</TD><TD>4</TD><TD>5</TD></TR>"} << true;
    }
    void copyWhileLoadingReadsRowsAsTheViewDoes()
    {
        QFETCH(QList<std::string>, rows);
        QFETCH(bool, waits);
        TPage page = ListPage(300, Surnames);
        // Late rows, and, unless they widen the table, among those shown at once.
        for (qsizetype k = 0; k < rows.size(); ++k) {
            if (!waits)
                page[size_t(8 + k)] = rows[k];
            page[size_t(200 + k)] = rows[k];
            page[size_t(280 + k)] = rows[k];
        }
        THtmlView view;
        view.SetLoadLimits(SmallPieces);
        view.LoadFromLines(page, "");
        QVERIFY(view.IsLoading());
        const QString copied = CopiedText(view);
        QCOMPARE(view.IsLoading(), !waits);
        QCOMPARE(copied, WholeText(page));
    }

    void replacedPageIsNeverShown_data()
    {
        QTest::addColumn<TPage>("newer");
        QTest::newRow("short page") << TPage{"<p>Newer</p>"};
        QTest::newRow("long page") << ListPage(200, FirstNames);
    }
    void replacedPageIsNeverShown()
    {
        QFETCH(TPage, newer);
        THtmlView view;
        view.SetLoadLimits(SmallPieces);
        view.LoadFromLines(ListPage(600, Surnames), "");
        view.LoadFromLines(newer, "");
        view.FinishLoading();
        // The older page's worker is done; what it handed back waits among the events.
        view.WaitForWorkers();
        QCoreApplication::processEvents();
        QVERIFY(!view.IsLoading());
        QCOMPARE(CopiedText(view), WholeText(newer));
    }

    void shortOrTangledPagesShowAtOnce_data()
    {
        QTest::addColumn<TPage>("page");
        QTest::addColumn<bool>("inPieces");
        QTest::newRow("one line short of the limit") << ListPage(98, Surnames) << false;
        QTest::newRow("at the limit") << ListPage(99, Surnames) << true;
        TPage spanning = ListPage(300, Surnames);
        spanning[150] = "<TR><TD colspan=2>Both</TD><TD>meaning</TD><TD>reading</TD></TR>";
        QTest::newRow("a row spans two columns") << spanning << false;
        TPage inner = ListPage(300, Surnames);
        inner.insert(inner.begin() + 2, "<TABLE><TR><TD>");
        inner.insert(inner.end() - 1, "</TD></TR></TABLE>");
        QTest::newRow("table inside a table") << inner << false;
        TPage twoRows = ListPage(300, Surnames);
        twoRows[150] = "<TR><TD>A</TD></TR><TR><TD>B</TD></TR>";
        QTest::newRow("two rows on one line") << twoRows << false;
    }
    void shortOrTangledPagesShowAtOnce()
    {
        QFETCH(TPage, page);
        QFETCH(bool, inPieces);
        THtmlView view;
        view.SetLoadLimits(SmallPieces);
        view.LoadFromLines(page, "");
        QCOMPARE(view.IsLoading(), inPieces);
        if (!inPieces)
            QCOMPARE(view.toPlainText(), WholeText(page));
    }

    void piecesMeetWithoutSeam_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("resizedWidth");
        QTest::newRow("surnames") << Surnames << QSize(487, 322) << false << 0;
        QTest::newRow("first names, wide, all selected") << FirstNames << QSize(900, 500) << true << 0;
        QTest::newRow("narrowed after loading") << Surnames << QSize(700, 400) << false << 420;
    }
    void piecesMeetWithoutSeam()
    {
        QFETCH(int, columns);
        QFETCH(QSize, size);
        QFETCH(bool, selected);
        QFETCH(int, resizedWidth);
        const TPage page = ListPage(300, columns);
        THtmlView whole;
        whole.SetLoadLimits(NeverInPieces);
        THtmlView view;
        view.SetLoadLimits(SmallPieces);
        for (THtmlView* shown : {&whole, &view}) {
            shown->resize(size);
            shown->show();
            QVERIFY(QTest::qWaitForWindowExposed(shown));
            shown->LoadFromLines(page, "");
            shown->FinishLoading();
            if (resizedWidth)
                shown->resize(resizedWidth, size.height());
            if (selected)
                shown->SelectAll();
        }
        // Once laid out whole, the scroll range is the whole page's.
        QTRY_VERIFY_WITH_TIMEOUT(view.document()->lastBlock().layout()->lineCount() > 0, 60000);
        QCoreApplication::processEvents();
        const QList<QTextTable*> pieces = Tables(*view.document());
        QVERIFY(pieces.size() > 2);
        for (qsizetype k = 1; k < pieces.size(); ++k) {
            const QTextBlock first = pieces[k]->cellAt(0, 0).firstCursorPosition().block();
            const int top = int(view.document()->documentLayout()->blockBoundingRect(first).top());
            for (const int above : {view.viewport()->height() / 2, 3}) {
                whole.verticalScrollBar()->setValue(top - above);
                view.verticalScrollBar()->setValue(top - above);
                QCOMPARE(view.verticalScrollBar()->value(), whole.verticalScrollBar()->value());
                QVERIFY2(view.viewport()->grab().toImage() == whole.viewport()->grab().toImage(),
                         qPrintable(QString("where piece %1 begins").arg(k)));
            }
        }
    }

    void readerKeepsPlaceWhenPageIsWhole()
    {
        THtmlView view;
        THtmlView::TLoadLimits limits = SmallPieces;
        limits.PreviewRows = 30;
        view.SetLoadLimits(limits);
        view.resize(487, 322);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.LoadFromLines(ListPage(300, Surnames), "");
        const QTextBlock row = Tables(*view.document()).value(0)->cellAt(12, 0).firstCursorPosition().block();
        view.verticalScrollBar()->setValue(
            int(view.document()->documentLayout()->blockBoundingRect(row).top()) - 5);
        const QPoint inTable(10, 10);
        const QTextCursor top = view.cursorForPosition(inTable);
        const QString text = top.block().text();
        const int y = view.cursorRect(top).top();
        view.FinishLoading();
        const QTextCursor after = view.cursorForPosition(inTable);
        QCOMPARE(after.block().text(), text);
        QCOMPARE(view.cursorRect(after).top(), y);
    }

    void scrollingStopsWhereTheLayoutHasGot()
    {
        THtmlView view;
        view.SetLoadLimits(SmallPieces);
        view.resize(487, 322);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.LoadFromLines(ListPage(600, Surnames), "");
        view.FinishLoading();
        // Showing the end of the scroll range at once lays out no further than the layout has got.
        const QTextBlock last = view.document()->lastBlock();
        QScrollBar* bar = view.verticalScrollBar();
        bar->setValue(bar->maximum());
        view.viewport()->grab();
        QCOMPARE(last.layout()->lineCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(last.layout()->lineCount() > 0, 60000);
        QTRY_COMPARE(bar->maximum(), int(view.document()->documentLayout()->documentSize().height()) -
                                         view.viewport()->height());
    }

    void narrowingKeepsPlaceWithoutLayingOutAtOnce()
    {
        THtmlView view;
        view.SetLoadLimits(SmallPieces);
        view.resize(700, 322);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.LoadFromLines(ListPage(600, Surnames), "");
        view.FinishLoading();
        const QTextBlock last = view.document()->lastBlock();
        QTRY_VERIFY_WITH_TIMEOUT(last.layout()->lineCount() > 0, 60000);
        const QTextBlock row = Tables(*view.document()).value(10)->cellAt(5, 0).firstCursorPosition().block();
        view.verticalScrollBar()->setValue(
            int(view.document()->documentLayout()->blockBoundingRect(row).top()));
        const QPoint inTable(10, 10);
        const QString text = view.cursorForPosition(inTable).block().text();
        view.resize(450, 322);
        QCOMPARE(last.layout()->lineCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(view.cursorForPosition(inTable).block().text(), text, 60000);
    }

    void closingWhileLoadingLeavesNoThread()
    {
        const qsizetype before = RunningThreads();
        {
            THtmlView view;
            view.SetLoadLimits(SmallPieces);
            view.LoadFromLines(ListPage(2000, Surnames), "");
            QVERIFY(view.IsLoading());
        }
        // A joined thread leaves the system's list a moment later; other threads may end meanwhile.
        QTRY_VERIFY(RunningThreads() <= before);
    }
};

QTEST_MAIN(TestHtmlView)
#include "tst_htmlview.moc"
