/*
 * Checks the PDF files made from character sheets by reading them back with the poppler
 * command-line tools. Sheets are built from small made-up characters, written in one call or added
 * one at a time to a TSheetsPdfFile, and the result is examined for page count, title, text and
 * fonts. The later tests watch the folder during and after writing: new content collects in a file
 * beside the target and takes its place on Commit, and a batch that fails or is never committed
 * leaves the earlier file alone.
 */
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <optional>

#include "CharacterSheet.h"
#include "Errors.h"
#include "FileNames.h"
#include "Fixture.h"
#include "PdfSheets.h"
#include "TinyDisk.h"

using namespace std::string_literals;

namespace {
// The number sets how many x's end the forename, so Sheet(3) is for "Aldricxxx Thorne". The blank
// after the x's keeps one sheet's name from being found inside another's.
TPage Sheet(int number)
{
    TCharacter record{};
    record.ForenameCount = 1;
    record.Forenames[0].Name = "Aldric" + std::string(size_t(number), 'x');
    record.Surname.Name = "Thorne";
    record.FullName = record.Forenames[0].Name.Str() + " Thorne";
    record.ShortName = "A. Thorne";
    return BuildCharacterSheet(record, nmAllNames, true);
}

// What a poppler tool prints for the file; empty when the tool is not there.
QString Run(const QString& tool, const QStringList& arguments)
{
    // Without this check a missing tool would look like a tool that printed nothing; both give an
    // empty text, which the callers' checks then reject.
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return {};
    QProcess process;
    process.start(tool, arguments);
    // Waits up to 60 seconds for the tool to end, as its output is read in one go afterwards.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::string WrittenPdf(const TFixtureDir& dir, const std::string& name, const std::vector<TPage>& pages,
                       TSheetLayout layout, const QString& title)
{
    const std::string path = dir.Path(name);
    WriteSheetsPdf(path, pages, layout, title);
    return path;
}

// Hidden entries and subfolders are listed too, so a leftover cannot escape the tests by its name
// or kind.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

class TestPdfSheets : public QObject
{
    Q_OBJECT

private slots:
    // A skip in initTestCase skips the whole class. Looking for pdftotext stands for the other
    // poppler tools used below as well.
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
        // Pages are the characters divided by the sheets on a page, rounded up: with four cards a
        // page, 3 need 1 page and 5 need 2. Eight fill 2 exactly, with no empty page after them.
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
        const QString pdf =
            QString::fromStdString(WrittenPdf(dir, "cast.pdf", sheets, TSheetLayout(layout), "Cast"));
        const QString info = Run("pdfinfo", {pdf});
        // The line break in the pattern ends the number, so an expected 1 does not match a count
        // of 10.
        QVERIFY2(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
        QVERIFY(info.contains(QRegularExpression("Title:\\s+Cast\\n")));
        const int perPage = layout == int(TSheetLayout::Cards) ? 4 : 1;
        for (int k = 1; k <= characters; ++k) {
            // Sheets count from 1: with four cards a page, sheet 4 gives 3 / 4 + 1 = 1 and sheet 5
            // gives 4 / 4 + 1 = 2.
            const int page = (k - 1) / perPage + 1;
            // Equal first and last page numbers limit the text to that page, and "-" sends it to
            // standard output. With -raw the text comes in the order it was drawn, so cards side
            // by side are not mixed line by line.
            const QString text = Run(
                "pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-raw", pdf, "-"});
            const QString name = "Aldric" + QString(k, 'x') + " Thorne";
            QVERIFY2(text.contains(name), qPrintable(name + " not on page " + QString::number(page)));
            QVERIFY(text.contains("Physical Attributes"));
        }
    }

    // Every face the sheet uses goes into the file.
    void fontsAreEmbedded()
    {
        const TFixtureDir dir;
        const QString pdf =
            QString::fromStdString(WrittenPdf(dir, "one.pdf", {Sheet(1)}, TSheetLayout::OnePerPage, "One"));
        // The output of pdffonts starts with two heading lines, so there must be more than two
        // lines, and the fonts are those from the third on.
        const QStringList lines = Run("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() > 2, "no fonts");
        // Matched from the end of the line, because font names and types vary: embedded must be
        // yes, subset and Unicode map may be either, and the two numbers are the font's object ID.
        for (const QString& line : lines.mid(2))
            QVERIFY2(line.contains(QRegularExpression("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$")),
                     qPrintable(line));
    }

    // A batch goes out to the disk page by page, into a file beside the target that replaces it
    // only at the end: memory holds one page whatever the length of the batch.
    void writtenAsPaintedAndReplacedAtTheEnd()
    {
        const TFixtureDir dir;
        const std::string target = dir.Write("cast.pdf", "old pdf");
        const QString folder = QString::fromStdString(dir.Dir());
        constexpr int Sheets = 40;
        // Held in an optional so that the object can be ended by reset before the folder is looked
        // at again.
        std::optional<TSheetsPdfFile> file(std::in_place, target, TSheetLayout::OnePerPage, "Cast");
        for (int k = 1; k <= Sheets; ++k)
            file->Add(Sheet(k));
        QStringList files = FilesIn(folder);
        // While the batch is open there are the old target and the growing file beside it. Below,
        // the file names are appended straight to folder, which relies on the fixture's path
        // ending in a separator.
        QCOMPARE(files.size(), 2);
        files.removeOne("cast.pdf");
        QVERIFY2(files[0].startsWith("cast.pdf.") && files[0].endsWith(".new"), qPrintable(files[0]));
        // A sheet takes over a kilobyte of PDF: the pages before the last are on the disk already.
        QVERIFY2(QFileInfo(folder + files[0]).size() > (Sheets - 1) * 1000,
                 qPrintable(QString::number(QFileInfo(folder + files[0]).size())));
        // Forty sheets are added, yet the target changes only with the Commit that follows.
        QCOMPARE(ReadAll(target), "old pdf"s);
        file->Commit();
        file.reset();
        QCOMPARE(FilesIn(folder), QStringList{"cast.pdf"});
        const QString info = Run("pdfinfo", {folder + "cast.pdf"});
        QVERIFY2(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(Sheets))), qPrintable(info));
    }

    // A batch that fails, or is given up, leaves the earlier file as it was and nothing beside it;
    // the error names the file and the reason.
    void failureKeepsTheEarlierFile_data()
    {
        QTest::addColumn<QString>("place");       // where the file is written
        QTest::addColumn<qulonglong>("maxBytes"); // the most the file may hold
        QTest::addColumn<bool>("commit");
        QTest::addColumn<QString>("reason"); // empty: no error
        QTest::newRow("the disk fills up")
            << "tiny disk" << qulonglong(PdfByteLimit) << true << QString(std::strerror(ENOSPC));
        QTest::newRow("no such folder")
            << "missing folder" << qulonglong(PdfByteLimit) << true << QString(std::strerror(ENOENT));
        // A hundred sheets at over a kilobyte each come to more than 100000 bytes, well past this
        // limit of 50000.
        QTest::newRow("larger than a PDF may be") << "folder" << qulonglong(50000) << true << "holds at most";
        // Nothing fails here; the file object is simply destroyed without a Commit.
        QTest::newRow("given up before the end")
            << "folder" << qulonglong(PdfByteLimit) << false << QString();
    }
    void failureKeepsTheEarlierFile()
    {
        QFETCH(QString, place);
        QFETCH(qulonglong, maxBytes);
        QFETCH(bool, commit);
        QFETCH(QString, reason);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // Declared after root, so the disk object is destroyed before the temporary folder it is
        // mounted on.
        std::optional<TTinyDisk> disk;
        if (place == "tiny disk") {
            disk.emplace(root.path());
            if (!disk->Mounted())
                QSKIP("a tmpfs cannot be mounted here");
        }
        // The folder "none" is never created. Both endings have the slash that the file names are
        // appended to.
        const QString folder = root.path() + (place == "missing folder" ? "/none/" : "/");
        const std::string target = CoreFileName(folder + "cast.pdf");
        if (place != "missing folder") {
            QFile old(folder + "cast.pdf");
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old pdf") == 7);
        }
        std::string error;
        try {
            // The object lives inside the try block, so it has been destroyed, whether it failed
            // or not, before the folder is examined. An error from the constructor, from Add or
            // from Commit is caught alike.
            TSheetsPdfFile file(target, TSheetLayout::OnePerPage, "Cast", maxBytes);
            for (int k = 1; k <= 100; ++k)
                file.Add(Sheet(k));
            if (commit)
                file.Commit();
        } catch (const EFCreateError& e) {
            error = e.what();
        }
        if (reason.isEmpty()) {
            QCOMPARE(error, ""s);
        } else {
            QVERIFY2(error.find("\"" + target + "\"") != std::string::npos, error.c_str());
            QVERIFY2(error.find(reason.toStdString()) != std::string::npos, error.c_str());
        }
        if (place == "missing folder") {
            // The writer must not have created the missing folder either.
            QCOMPARE(FilesIn(root.path()), QStringList());
            return;
        }
        QCOMPARE(FilesIn(folder), QStringList{"cast.pdf"});
        QCOMPARE(ReadAll(target), "old pdf"s);
    }
};

// Painting text needs fonts and so a QGuiApplication, which this macro sets up and the guiless one
// would not.
QTEST_MAIN(TestPdfSheets)
#include "tst_pdfsheets.moc"
