#include "PdfSheets.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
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

// Draws one page laid out at width pixels into target (in device pixels), scaled to fit it whole.
// The document is set up once and takes each page in turn.
void PaintPage(QPainter& painter, QTextDocument& document, const TPage& page, qreal width, const QRectF& target,
               qreal deviceDpi)
{
    document.setHtml(PageText(page));
    document.setTextWidth(width);
    const QSizeF size = document.size();
    // Screen pixels to device pixels, then no larger than the place allows.
    const qreal scale = std::min({deviceDpi / ScreenDpi, target.width() / size.width(), target.height() / size.height()});
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}
} // namespace

void PaintSheets(QPagedPaintDevice& device, const std::vector<TPage>& pages, TSheetLayout layout)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw ETessarinError("Cannot print: the printer or file could not be opened.");
    const qreal dpi = device.logicalDpiX();
    const QRectF paper(0, 0, device.width(), device.height());
    const qreal point = dpi / 72;
    const size_t perSheet = layout == TSheetLayout::Cards ? CardColumns * CardRows : 1;
    QTextDocument document;
    SetUpPageDocument(document);
    for (size_t first = 0; first < pages.size(); first += perSheet) {
        if (first > 0 && !device.newPage())
            throw ETessarinError("Cannot print: a new page could not be started.");
        if (layout == TSheetLayout::OnePerPage) {
            PaintPage(painter, document, pages[first], ScreenWidth, paper, dpi);
            continue;
        }
        const qreal cellWidth = (paper.width() - (CardColumns - 1) * CardGap * point) / CardColumns;
        const qreal cellHeight = (paper.height() - (CardRows - 1) * CardGap * point) / CardRows;
        for (size_t k = first; k < std::min(pages.size(), first + perSheet); ++k) {
            const size_t column = (k - first) % CardColumns, row = (k - first) / CardColumns;
            const QRectF cell(paper.left() + column * (cellWidth + CardGap * point),
                              paper.top() + row * (cellHeight + CardGap * point), cellWidth, cellHeight);
            painter.setPen(QPen(Qt::gray, point / 2));
            painter.drawRect(cell);
            const qreal pad = CardPadding * point;
            PaintPage(painter, document, pages[k], CardWidth, cell.adjusted(pad, pad, -pad, -pad), dpi);
        }
    }
    painter.end();
}

std::string SheetsPdf(const std::vector<TPage>& pages, TSheetLayout layout, const QString& title)
{
    // A sheet takes about 1.5 KB of PDF: room made at once, not grown by copying.
    QByteArray bytes;
    bytes.reserve(qsizetype(pages.size()) * 2048 + 65536);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator("Tessarin");
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                         QPageLayout::Millimeter));
        PaintSheets(writer, pages, layout);
    }
    return bytes.toStdString();
}

void WriteSheetsPdf(const std::string& path, const std::vector<TPage>& pages, TSheetLayout layout,
                    const QString& title)
{
    WriteFileAtomically(path, SheetsPdf(pages, layout, title), TDurability::Synced);
}
