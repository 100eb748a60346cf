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
        QTest::newRow("long page") << ListPage(150, FirstNames);
    }
    void centredRowCentresItsCells()
    {
        QFETCH(TPage, page);
        THtmlView view;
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
        QTest::newRow("long page") << 150;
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
        view.resize(300, 200);
        view.LoadFromLines(names ? page : outside, "");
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
