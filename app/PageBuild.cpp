#include "PageBuild.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextTable>
#include <QThread>

#include <algorithm>
#include <string>

#include "ByteText.h"
#include "uStrTools.h"

namespace {
// ASCII letters lowered, as tags are matched.
void Lower(std::string_view text, std::string& lowered)
{
    lowered.assign(text);
    for (char& c : lowered)
        c = LowCaseChar(c);
}

std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool StartsWithTag(std::string_view lowered, std::string_view tag)
{
    return lowered.starts_with(tag) && lowered.size() > tag.size() &&
           (lowered[tag.size()] == '>' || lowered[tag.size()] == ' ' || lowered[tag.size()] == '\t');
}

size_t Count(std::string_view text, std::string_view word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

// A row that a cut between lines leaves whole and whose widths can be worked out: it spans no other
// row or column and holds no table and no image.
bool IsRowLine(std::string_view line, std::string& lowered)
{
    Lower(Trimmed(line), lowered);
    const std::string_view text = lowered;
    return StartsWithTag(text, "<tr") && text.ends_with("</tr>") && Count(text, "<tr") == 1 &&
           Count(text, "</tr") == 1 && text.find("<table") == std::string_view::npos &&
           text.find("</table") == std::string_view::npos && text.find("colspan") == std::string_view::npos &&
           text.find("rowspan") == std::string_view::npos;
}

QString PageLine(const std::string& line)
{
    return DecodeBytes(line).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The widths a cell asks of its column, worked out as the table layout does: laid out on one
// unbounded line, the narrowest it can wrap to (with the view's wrapping, or anywhere once the
// table overflows) and its unwrapped width, each with the cell's padding.
struct TCellWidths
{
    qreal WrapMin = 0;
    qreal AnywhereMin = 0;
    qreal Max = 0;
};

// Finds, for each column, the rows that ask most of it. The uncut table's column widths depend on
// nothing else, so a table of the header and those rows has the same columns as the whole one.
class TColumnSurvey
{
public:
    explicit TColumnSurvey(const QTextOption& option) : FOption(option) {}

    // Measures table, whose first row is the page's line firstLine; false when a cell holds more
    // than text (an inner frame, an object, its own borders) or spans.
    bool Add(const QTextTable& table, qsizetype firstLine)
    {
        const QTextTableFormat format = table.format();
        if (format.borderCollapse())
            return false;
        FColumns.resize(table.columns());
        FFormatIds.clear();
        for (int row = 0; row < table.rows(); ++row)
            for (int column = 0; column < table.columns(); ++column) {
                const std::optional<TCellWidths> widths = MeasureCell(format, table.cellAt(row, column));
                if (!widths)
                    return false;
                FColumns[column].Note(*widths, firstLine + row);
            }
        return true;
    }

    QList<qsizetype> DecidingLines(qsizetype headerLine) const
    {
        QList<qsizetype> lines{headerLine};
        for (const TColumn& column : FColumns)
            for (const TBest& best : {column.WrapMin, column.AnywhereMin, column.Max})
                if (best.Line >= 0)
                    lines.append(best.Line);
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        return lines;
    }

private:
    struct TBest
    {
        qreal Width = -1;
        qsizetype Line = -1;
        void Note(qreal width, qsizetype line)
        {
            if (width > Width) {
                Width = width;
                Line = line;
            }
        }
    };
    struct TColumn
    {
        TBest WrapMin, AnywhereMin, Max;
        void Note(const TCellWidths& widths, qsizetype line)
        {
            WrapMin.Note(widths.WrapMin, line);
            AnywhereMin.Note(widths.AnywhereMin, line);
            Max.Note(widths.Max, line);
        }
    };

    std::optional<TCellWidths> MeasureCell(const QTextTableFormat& table, const QTextTableCell& cell)
    {
        if (cell.rowSpan() != 1 || cell.columnSpan() != 1)
            return std::nullopt;
        const QTextTableCellFormat format = cell.format().toTableCellFormat();
        for (const auto property :
             {QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellBottomBorderStyle,
              QTextFormat::TableCellLeftBorderStyle, QTextFormat::TableCellRightBorderStyle})
            if (format.hasProperty(property))
                return std::nullopt;
        TCellWidths cellWidths;
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
            if (it.currentFrame() || it.currentBlock().text().contains(QChar::ObjectReplacementCharacter))
                return std::nullopt;
            const TCellWidths block = MeasureBlock(it.currentBlock());
            cellWidths.WrapMin = std::max(cellWidths.WrapMin, block.WrapMin);
            cellWidths.AnywhereMin = std::max(cellWidths.AnywhereMin, block.AnywhereMin);
            cellWidths.Max = std::max(cellWidths.Max, block.Max);
        }
        const auto padding = [&](QTextFormat::Property property) {
            return format.hasProperty(property) ? format.doubleProperty(property) : table.cellPadding();
        };
        const qreal sides =
            padding(QTextFormat::TableCellLeftPadding) + padding(QTextFormat::TableCellRightPadding);
        return TCellWidths{cellWidths.WrapMin + sides, cellWidths.AnywhereMin + sides,
                           cellWidths.Max + sides};
    }

    // Rows repeat their texts (origins, meanings, readings): each block is laid out once.
    TCellWidths MeasureBlock(const QTextBlock& block)
    {
        const QString key = BlockKey(block);
        if (const auto known = FCache.constFind(key); known != FCache.constEnd())
            return *known;
        const QTextBlockFormat format = block.blockFormat();
        const qreal margins =
            format.leftMargin() + format.rightMargin() + format.indent() * block.document()->indentWidth();
        QTextLayout* layout = block.layout();
        const auto lay = [&](QTextOption::WrapMode mode) {
            QTextOption option = FOption;
            option.setTextDirection(block.textDirection());
            option.setTabs(format.tabPositions());
            option.setWrapMode(format.nonBreakableLines() ? QTextOption::ManualWrap : mode);
            layout->setTextOption(option);
            layout->beginLayout();
            for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
                line.setLeadingIncluded(true);
                line.setLineWidth(UnboundedWidth);
            }
            layout->endLayout();
        };
        TCellWidths widths;
        lay(FOption.wrapMode());
        widths.WrapMin = layout->minimumWidth() + margins;
        widths.Max = layout->maximumWidth() + margins;
        lay(QTextOption::WrapAnywhere);
        widths.AnywhereMin = layout->minimumWidth() + margins;
        layout->clearLayout();
        FCache.insert(key, widths);
        return widths;
    }

    // The block's text with its formats, comparable across the pieces' documents.
    QString BlockKey(const QTextBlock& block)
    {
        QString key = QString::number(FormatId(block.blockFormatIndex(), block.blockFormat()));
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            key += u'\x1f';
            key += QString::number(FormatId(fragment.charFormatIndex(), fragment.charFormat()));
            key += u'\x1e';
            key += fragment.text();
        }
        return key;
    }

    int FormatId(int index, const QTextFormat& format)
    {
        if (const auto known = FFormatIds.constFind(index); known != FFormatIds.constEnd())
            return *known;
        qsizetype id = FFormats.indexOf(format);
        if (id < 0) {
            id = FFormats.size();
            FFormats.append(format);
        }
        FFormatIds.insert(index, int(id));
        return int(id);
    }

    static constexpr qreal UnboundedWidth = 8388607;

    const QTextOption FOption;
    QList<TColumn> FColumns;
    QHash<QString, TCellWidths> FCache;
    QList<QTextFormat> FFormats;
    QHash<int, int> FFormatIds; // of the document being measured
};

// The pieces of the page's long table in a document built from part of it: its first tables, at
// the top level, with the rows asked for.
QList<QTextTable*> TopTables(const QTextDocument& document, const QList<qsizetype>& rows)
{
    QList<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (tables.size() == rows.size())
            break;
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || table->rows() != rows[tables.size()])
            return {};
        tables.append(table);
    }
    return tables.size() == rows.size() ? tables : QList<QTextTable*>();
}

// Each piece after the first moves up over the bottom border and spacing of the one before, so
// the rows keep the distances of one table.
void JoinPieces(const QList<QTextTable*>& tables)
{
    for (qsizetype k = 0; k < tables.size(); ++k) {
        QTextTableFormat format = tables[k]->format();
        if (k > 0)
            format.setTopMargin(-(format.cellSpacing() + 2 * (format.border() + format.padding())));
        if (k + 1 < tables.size())
            format.setBottomMargin(0);
        tables[k]->setFormat(format);
    }
}
} // namespace

QVariant TPageDocument::loadResource(int, const QUrl&)
{
    return QByteArray();
}

QTextTable* FirstTable(const QTextDocument& document)
{
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            return table;
    return nullptr;
}

std::unique_ptr<TPageDocument> NewPageDocument(const TPageStyle& style)
{
    auto document = std::make_unique<TPageDocument>();
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(style.Font);
    document->setDefaultStyleSheet(style.StyleSheet);
    document->setDefaultTextOption(style.Option);
    return document;
}

QStringList PageLines(const TPage& page, qsizetype from, qsizetype end)
{
    QStringList lines;
    lines.reserve(end - from);
    for (qsizetype i = from; i < end; ++i)
        lines.append(PageLine(page[size_t(i)]));
    // The page ends at its last non-blank character.
    while (end == qsizetype(page.size()) && !lines.isEmpty()) {
        QString& last = lines.last();
        while (!last.isEmpty() && last.back().isSpace())
            last.chop(1);
        if (!last.isEmpty() || lines.size() == 1)
            break;
        lines.removeLast();
    }
    return lines;
}

QStringList PageLines(const TPage& page)
{
    return PageLines(page, 0, qsizetype(page.size()));
}

std::optional<TBigTable> FindBigTable(const TPage& page, qsizetype minRows)
{
    const qsizetype count = qsizetype(page.size());
    std::string lowered;
    TBigTable longest;
    for (qsizetype i = 0; i < count;) {
        if (!IsRowLine(page[size_t(i)], lowered)) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < count && IsRowLine(page[size_t(end)], lowered))
            ++end;
        if (end - i > longest.RowsEnd - longest.RowsBegin)
            longest = {i, end};
        i = end;
    }
    if (longest.RowsEnd - longest.RowsBegin < std::max<qsizetype>(minRows, 1) || longest.RowsBegin == 0 ||
        longest.RowsEnd == count)
        return std::nullopt;
    Lower(Trimmed(page[size_t(longest.RowsBegin - 1)]), lowered);
    if (!StartsWithTag(lowered, "<table") || !lowered.ends_with('>') || Count(lowered, "<") != 1)
        return std::nullopt;
    Lower(Trimmed(page[size_t(longest.RowsEnd)]), lowered);
    if (!lowered.starts_with("</table>"))
        return std::nullopt;
    // The page's first table, so that it stands at the top level.
    for (qsizetype i = 0; i + 1 < longest.RowsBegin; ++i) {
        Lower(page[size_t(i)], lowered);
        if (lowered.find("<table") != std::string::npos)
            return std::nullopt;
    }
    return longest;
}

TPageBuild::TPageBuild(TPage page, TBigTable table, qsizetype rowsPerChunk, TPageStyle style, QThread* owner)
    : FPage(std::move(page)), FTable(table), FRowsPerChunk(std::max<qsizetype>(rowsPerChunk, 2)),
      FStyle(std::move(style)), FOwner(owner), FDone(FFinished.get_future().share())
{
}

void TPageBuild::Run()
{
    bool built = false;
    try {
        FLines = PageLines(FPage);
        built = Build();
    } catch (...) {
        // Shown whole on the window's thread instead.
    }
    if (!built) {
        FTables.clear();
        FDocument.reset();
    }
    FFinished.set_value();
}

bool TPageBuild::Build()
{
    const qsizetype rows = FTable.RowsEnd - FTable.RowsBegin;
    TColumnSurvey survey(FStyle.Option);
    std::unique_ptr<TPageDocument> document = NewPageDocument(FStyle);
    for (qsizetype at = 0; at < rows; at += FRowsPerChunk * PiecesPerBatch) {
        if (FCancelled)
            return false;
        QList<qsizetype> counts;
        for (qsizetype from = at; from < rows && counts.size() < PiecesPerBatch; from += FRowsPerChunk)
            counts.append(std::min(FRowsPerChunk, rows - from));
        // Every batch is read with the whole page around it, so it inherits what the page sets; the
        // first batch is the document's start.
        std::unique_ptr<TPageDocument> part = at > 0 ? NewPageDocument(FStyle) : nullptr;
        TPageDocument& source = part ? *part : *document;
        source.setHtml(BatchPage(at, counts));
        QList<QTextTable*> tables = TopTables(source, counts);
        if (tables.isEmpty() ||
            (!FTables.isEmpty() && tables.first()->columns() != FTables.first()->columns()))
            return false;
        for (qsizetype k = 0, line = FTable.RowsBegin + at; k < tables.size(); line += counts[k++])
            if (tables[k]->columns() != tables.first()->columns() || !survey.Add(*tables[k], line))
                return false;
        if (part) {
            // Each insertion rescans the document's frames: few and large ones go faster.
            QTextCursor from(part.get());
            from.setPosition(tables.first()->firstPosition() - 1);
            from.setPosition(tables.last()->lastPosition() + 1, QTextCursor::KeepAnchor);
            QTextCursor to(document.get());
            to.setPosition(FTables.last()->lastPosition() + 1);
            to.insertFragment(QTextDocumentFragment(from));
            for (qsizetype k = 0; k < tables.size(); ++k) {
                to.setPosition(FTables.last()->lastPosition() + 2);
                QTextTable* table = to.currentTable();
                if (!table || table == FTables.last() || table->rows() != counts[k])
                    return false;
                FTables.append(table);
            }
        } else {
            FTables = tables;
        }
    }
    JoinPieces(FTables);
    FDecidingLines = survey.DecidingLines(FTable.RowsBegin);
    if (FCancelled)
        return false;
    document->moveToThread(FOwner);
    FDocument = std::move(document);
    return true;
}

QString TPageBuild::BatchPage(qsizetype at, const QList<qsizetype>& counts) const
{
    const QString opening = FLines[FTable.RowsBegin - 1];
    QStringList lines = FLines.mid(0, FTable.RowsBegin);
    for (qsizetype k = 0, from = FTable.RowsBegin + at; k < counts.size(); from += counts[k++]) {
        if (k > 0)
            lines << QStringLiteral("</table>") << opening;
        lines += FLines.mid(from, counts[k]);
    }
    return (lines + FLines.mid(FTable.RowsEnd)).join(u'\n');
}

QString TPageBuild::ProbeHtml() const
{
    QStringList lines = FLines.mid(0, FTable.RowsBegin);
    for (const qsizetype line : FDecidingLines)
        lines.append(FLines[line]);
    return (lines + FLines.mid(FTable.RowsEnd)).join(u'\n');
}
