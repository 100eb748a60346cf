#include "TableChunks.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace {
qreal CellPadding(const QTextTableCell& cell, const QTextTableFormat& table, QTextFormat::Property side)
{
    const QTextFormat format = cell.format();
    return format.hasProperty(side) ? format.doubleProperty(side) : table.cellPadding();
}

// The top of a row's cells, below their top borders: the highest cell content less its padding
// (cells aligned lower start further down).
qreal RowTop(const QTextTable& table, int row, QAbstractTextDocumentLayout& layout)
{
    const QTextTableFormat format = table.format();
    qreal top = 0;
    for (int column = 0; column < table.columns(); ++column) {
        const QTextTableCell cell = table.cellAt(row, column);
        const QTextBlock block = cell.begin().currentBlock();
        const qreal cellTop = layout.blockBoundingRect(block).top() - block.blockFormat().topMargin() -
                              CellPadding(cell, format, QTextFormat::TableCellTopPadding);
        top = column == 0 ? cellTop : std::min(top, cellTop);
    }
    return top;
}

// Frames are painted at whole pixels.
qreal Pixel(qreal y)
{
    return std::floor(y + 0.5);
}
} // namespace

TTableChunks::TTableChunks(QList<QTextTable*> tables, const QString& probeHtml, const TPageStyle& style)
    : FTables(std::move(tables)), FProbe(NewPageDocument(style))
{
    FProbe->setHtml(probeHtml);
}

TTableChunks::~TTableChunks() = default;

void TTableChunks::FitColumns(int pageWidth, QPaintDevice* device)
{
    FProbe->documentLayout()->setPaintDevice(device);
    FProbe->setPageSize(QSizeF(pageWidth, -1));
    const QTextTable* probe = FirstTable(*FProbe);
    if (!probe)
        return;
    // A cell's first line is as wide as its column less the cell's padding and the block's margins.
    QAbstractTextDocumentLayout* layout = FProbe->documentLayout();
    const QTextTableFormat format = probe->format();
    QList<QTextLength> widths;
    for (int column = 0; column < probe->columns(); ++column) {
        const QTextTableCell cell = probe->cellAt(0, column);
        const QTextBlock block = cell.begin().currentBlock();
        layout->blockBoundingRect(block);
        const QTextBlockFormat blockFormat = block.blockFormat();
        const qreal width = block.layout()->lineAt(0).width() + blockFormat.textIndent() +
                            blockFormat.leftMargin() + blockFormat.rightMargin() +
                            blockFormat.indent() * FProbe->indentWidth() +
                            CellPadding(cell, format, QTextFormat::TableCellLeftPadding) +
                            CellPadding(cell, format, QTextFormat::TableCellRightPadding);
        widths.append(QTextLength(QTextLength::FixedLength, width));
    }
    for (QTextTable* table : FTables) {
        QTextTableFormat tableFormat = table->format();
        tableFormat.setColumnWidthConstraints(widths);
        table->setFormat(tableFormat);
    }
}

QString TTableChunks::PlainText(const QTextCursor& selection) const
{
    if (!selection.hasSelection())
        return QString();
    // The whole page's text is the document's; a copy of the document would take long.
    const QTextDocument& document = *selection.document();
    QString text =
        selection.selectionStart() == 0 && selection.selectionEnd() >= document.characterCount() - 1
            ? document.toPlainText()
            : QTextDocumentFragment(selection).toPlainText();
    // A selection that reaches over a meeting holds whole pieces, and its text is the document's
    // text between its ends, character for character.
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    for (qsizetype k = FTables.size() - 1; k >= 1; --k) {
        const int seam = FTables[k - 1]->lastPosition() + 1;
        const qsizetype at = seam - start;
        if (seam >= start && seam < end && at < text.size() && text[at] == u'\n')
            text.remove(at, 1);
    }
    return text;
}

qsizetype TTableChunks::PieceAt(int position) const
{
    const auto it =
        std::lower_bound(FTables.begin(), FTables.end(), position,
                         [](const QTextTable* table, int p) { return table->lastPosition() < p; });
    return std::min<qsizetype>(it - FTables.begin(), FTables.size() - 1);
}

qreal TTableChunks::LaidOutBottom(QAbstractTextDocumentLayout& layout) const
{
    // A table is laid out whole, and the pieces in order.
    const auto lastRow = [](const QTextTable& table, int column) {
        return table.cellAt(table.rows() - 1, column).begin().currentBlock();
    };
    const auto laidOut = [&](const QTextTable* table) {
        return lastRow(*table, 0).layout()->lineCount() > 0;
    };
    const auto end = std::partition_point(FTables.begin(), FTables.end(), laidOut);
    if (end == FTables.begin())
        return 0;
    const QTextTable& last = **(end - 1);
    qreal bottom = 0;
    for (int column = 0; column < last.columns(); ++column)
        bottom = std::max(bottom, layout.blockBoundingRect(lastRow(last, column)).bottom());
    return bottom;
}

qreal TTableChunks::InsideX(QAbstractTextDocumentLayout& layout) const
{
    return layout.blockBoundingRect(FTables.first()->cellAt(0, 0).begin().currentBlock()).left() + 1;
}

TTableChunks::TSeam TTableChunks::Seam(qsizetype k, QAbstractTextDocumentLayout& layout) const
{
    const QTextTable& piece = *FTables[k];
    const QTextTableFormat format = piece.format();
    const qreal height = format.cellSpacing() + 2 * format.border();
    // Every piece before the last has at least two rows.
    const QTextTable& sample = piece.rows() > 1 ? piece : *FTables[k - 1];
    const int sampleRow = piece.rows() > 1 ? 1 : sample.rows() - 1;
    return {Pixel(RowTop(piece, 0, layout) - height), Pixel(RowTop(sample, sampleRow, layout) - height),
            height};
}
