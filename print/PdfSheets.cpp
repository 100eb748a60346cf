#include "PdfSheets.h"

#include <QAbstractTextDocumentLayout>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>

#include "Errors.h"
#include "Files.h"
#include "PageDocument.h"

namespace {
// The width the window's view gives a page at the window's first size, in pixels of 96 dpi: a
// sheet on paper keeps the lines it has on screen. Cards are laid out narrower, so that their text
// stays readable when four share a sheet of paper.
constexpr qreal ScreenWidth = 760;
constexpr qreal CardWidth = 520;
constexpr qreal ScreenDpi = 96;
constexpr int CardColumns = 2, CardRows = 2;
// Points between cards, and inside a card's frame.
constexpr qreal CardGap = 12, CardPadding = 6;

// What the file still takes after the pages written so far: the cross-reference table's entries
// for each sheet of paper (five objects of 20 bytes), and a part of the whole kept for the page being
// painted, the embedded fonts and the trailer.
constexpr uint64_t TailPerPaperSheet = 256;
constexpr uint64_t TailShare = 32;

// Draws one page laid out at width pixels into target (in device pixels), scaled to fit it whole.
// The document is set up once and takes each page in turn.
void PaintPage(QPainter& painter, QTextDocument& document, const TPage& page, qreal width,
               const QRectF& target, qreal deviceDpi)
{
    document.setHtml(PageText(page));
    document.setTextWidth(width);
    const QSizeF size = document.size();
    // Screen pixels to device pixels, then no larger than the place allows.
    const qreal scale =
        std::min({deviceDpi / ScreenDpi, target.width() / size.width(), target.height() / size.height()});
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

// Paints pages one after another onto a paged device, a sheet of paper each or four as cards.
class TSheetPainter
{
public:
    TSheetPainter(QPagedPaintDevice& device, TSheetLayout layout)
        : FDevice(device), FLayout(layout),
          FPerSheet(layout == TSheetLayout::Cards ? CardColumns * CardRows : 1)
    {
        if (!FPainter.begin(&device))
            throw ETessarinError("Cannot print: the printer or file could not be opened.");
        SetUpPageDocument(FDocument);
    }

    void Add(const TPage& page)
    {
        const size_t place = FCount % FPerSheet;
        if (FCount > 0 && place == 0 && !FDevice.newPage())
            throw ETessarinError("Cannot print: a new page could not be started.");
        ++FCount;
        const qreal dpi = FDevice.logicalDpiX();
        const QRectF paper(0, 0, FDevice.width(), FDevice.height());
        if (FLayout == TSheetLayout::OnePerPage) {
            PaintPage(FPainter, FDocument, page, ScreenWidth, paper, dpi);
            return;
        }
        const qreal point = dpi / 72;
        const qreal cellWidth = (paper.width() - (CardColumns - 1) * CardGap * point) / CardColumns;
        const qreal cellHeight = (paper.height() - (CardRows - 1) * CardGap * point) / CardRows;
        const size_t column = place % CardColumns, row = place / CardColumns;
        const QRectF cell(paper.left() + column * (cellWidth + CardGap * point),
                          paper.top() + row * (cellHeight + CardGap * point), cellWidth, cellHeight);
        FPainter.setPen(QPen(Qt::gray, point / 2));
        FPainter.drawRect(cell);
        const qreal pad = CardPadding * point;
        PaintPage(FPainter, FDocument, page, CardWidth, cell.adjusted(pad, pad, -pad, -pad), dpi);
    }

    size_t PaperSheets() const { return (FCount + FPerSheet - 1) / FPerSheet; }
    // Ends the document: a PDF writer writes its fonts and its cross-reference table here.
    void End() { FPainter.end(); }

private:
    QPagedPaintDevice& FDevice;
    TSheetLayout FLayout;
    size_t FPerSheet;
    size_t FCount = 0;
    QPainter FPainter;
    QTextDocument FDocument;
};

QPdfWriter& SetUp(QPdfWriter& writer, const QString& title)
{
    writer.setTitle(title);
    writer.setCreator("Tessarin");
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    return writer;
}
} // namespace

// The writer paints straight into the file: each page goes out when the next one starts.
class TSheetsPdfFile::TImpl
{
public:
    TImpl(const std::string& path, TSheetLayout layout, const QString& title, uint64_t maxBytes)
        : Path(path), MaxBytes(maxBytes), File(path), Writer(&File.Device()),
          Painter(SetUp(Writer, title), layout)
    {
    }

    // A batch that would not fit stops here, before the file is past what its offsets can say.
    void CheckRoom(uint64_t tail) const
    {
        File.ThrowIfFailed();
        if (File.Size() + tail > MaxBytes)
            throw EFCreateError(Path, "A PDF written here holds at most " +
                                          QLocale::c().formattedDataSize(qint64(MaxBytes), 0).toStdString() +
                                          ": write the batch in parts.");
    }

    std::string Path;
    uint64_t MaxBytes;
    TAtomicFile File;
    QPdfWriter Writer;
    TSheetPainter Painter;
};

TSheetsPdfFile::TSheetsPdfFile(const std::string& path, TSheetLayout layout, const QString& title,
                               uint64_t maxBytes)
    : F(std::make_unique<TImpl>(path, layout, title, maxBytes))
{
}

TSheetsPdfFile::~TSheetsPdfFile() = default;

void TSheetsPdfFile::Add(const TPage& page)
{
    F->Painter.Add(page);
    F->CheckRoom(F->Painter.PaperSheets() * TailPerPaperSheet + F->MaxBytes / TailShare);
}

void TSheetsPdfFile::Commit()
{
    F->Painter.End();
    F->CheckRoom(0);
    F->File.Commit(TDurability::Synced);
}

void WriteSheetsPdf(const std::string& path, const std::vector<TPage>& pages, TSheetLayout layout,
                    const QString& title)
{
    TSheetsPdfFile file(path, layout, title);
    for (const TPage& page : pages)
        file.Add(page);
    file.Commit();
}
