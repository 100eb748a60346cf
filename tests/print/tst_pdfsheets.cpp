#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "CharacterSheet.h"
#include "Fixture.h"
#include "PdfSheets.h"

using namespace std::string_literals;

namespace {
TPage Sheet(int number)
{
    TCharacter record{};
    record.ForenameCount = 1;
    record.Forenames[0].Name = "Aldric" + std::string(size_t(number), 'x');
    record.Surname.Name = "Thorne";
    record.FullName = record.Forenames[0].Name.Str() + " Thorne";
    record.ShortName = "A. Thorne";
    return BuildCharacterSheet(record, 2, true);
}

// What a poppler tool prints for the file; empty when the tool is not there.
QString Run(const QString& tool, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return {};
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

class TestPdfSheets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("poppler-utils is not installed: the PDF cannot be read back");
    }

    // One character a page, or four a page as cards; every sheet's text on its page.
    void pagesAndText_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("pages");
        QTest::newRow("one a page") << 3 << int(TSheetLayout::OnePerPage) << 3;
        QTest::newRow("cards, one sheet short") << 3 << int(TSheetLayout::Cards) << 1;
        QTest::newRow("cards, a page and one") << 5 << int(TSheetLayout::Cards) << 2;
        QTest::newRow("cards, two full pages") << 8 << int(TSheetLayout::Cards) << 2;
    }
    void pagesAndText()
    {
        QFETCH(int, characters);
        QFETCH(int, layout);
        QFETCH(int, pages);
        std::vector<TPage> sheets;
        for (int k = 1; k <= characters; ++k)
            sheets.push_back(Sheet(k));
        const TFixtureDir dir;
        const QString pdf = QString::fromStdString(
            dir.Write("cast.pdf", SheetsPdf(sheets, TSheetLayout(layout), "Cast")));
        const QString info = Run("pdfinfo", {pdf});
        QVERIFY2(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
        QVERIFY(info.contains(QRegularExpression("Title:\\s+Cast\\n")));
        const int perPage = layout == int(TSheetLayout::Cards) ? 4 : 1;
        for (int k = 1; k <= characters; ++k) {
            const int page = (k - 1) / perPage + 1;
            const QString text =
                Run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-raw", pdf, "-"});
            const QString name = "Aldric" + QString(k, 'x') + " Thorne";
            QVERIFY2(text.contains(name), qPrintable(name + " not on page " + QString::number(page)));
            QVERIFY(text.contains("Physical Attributes"));
        }
    }

    // Every face the sheet uses goes into the file.
    void fontsAreEmbedded()
    {
        const TFixtureDir dir;
        const QString pdf = QString::fromStdString(dir.Write("one.pdf", SheetsPdf({Sheet(1)}, TSheetLayout::OnePerPage, "One")));
        const QStringList lines = Run("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() > 2, "no fonts");
        for (const QString& line : lines.mid(2))
            QVERIFY2(line.contains(QRegularExpression("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$")),
                     qPrintable(line));
    }
};

QTEST_MAIN(TestPdfSheets)
#include "tst_pdfsheets.moc"
