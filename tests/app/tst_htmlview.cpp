#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>

#include "Errors.h"
#include "HtmlView.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

namespace {
void WriteFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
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

    void centredRowCentresItsCells()
    {
        THtmlView view;
        view.LoadFromLines({"<TABLE>", "<TR align=\"center\"><TD>Name</TD><TD>Number</TD></TR>",
                            "<TR><TD>left</TD></TR>", "</TABLE>"},
                           "");
        QTextCursor cursor(view.document());
        cursor.movePosition(QTextCursor::NextBlock);
        QTextTable* table = cursor.currentTable();
        QVERIFY(table);
        QCOMPARE(table->cellAt(0, 0).firstCursorPosition().blockFormat().alignment() &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        QCOMPARE(table->cellAt(0, 1).firstCursorPosition().blockFormat().alignment() &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        QVERIFY(!(table->cellAt(1, 0).firstCursorPosition().blockFormat().alignment() & Qt::AlignHCenter));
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

    void externalResourcesAreNotLoaded()
    {
        const QString image = FDir.filePath("face.png");
        QImage(4, 4, QImage::Format_RGB32).save(image);
        const QUrl url = QUrl::fromLocalFile(image);
        THtmlView view;
        view.resize(300, 200);
        view.LoadFromLines({"<p><img src=\"" + url.toString().toStdString() + "\"></p>",
                            "<link rel=\"stylesheet\" href=\"" + url.toString().toStdString() + "\">"},
                           "");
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
};

QTEST_MAIN(TestHtmlView)
#include "tst_htmlview.moc"
