#include "TableText.h"

#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <iterator>

namespace {
// The blanks a run of which the view reads as one: every space but the no-break space, and the
// paragraph separator, which breaks the line.
bool IsHtmlBlank(QChar c)
{
    return c.isSpace() && c != QChar::Nbsp && c != QChar::ParagraphSeparator;
}

// A character that goes into the text as it is and ends no run of blanks.
bool StandsAsIs(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return !(u == u' ' || (u >= u'\t' && u <= u'\r') || u == u'&' || u == u'<' || u == u'>');
    return !c.isSpace() && !c.isSurrogate() && u != 0xfdd0 && u != 0xfdd1;
}

// Takes the tag (ASCII letters in any case, no attribute) at text's start.
bool TakeTag(QStringView& text, QLatin1StringView tag)
{
    if (!text.startsWith(tag, Qt::CaseInsensitive))
        return false;
    text = text.mid(tag.size());
    return true;
}

// Appends the text of a cell: runs of blanks read as one blank, none at the start, a no-break
// space as a space, and only the escapes of the page builders. Every other character stands as it
// is, as the view keeps it, controls and format characters too: a list of any bytes is read line
// by line. Markup, other entities and the characters the view turns into line breaks make it no
// plain cell: false, with out left as it may.
bool AppendCellText(QStringView html, QString& out)
{
    static constexpr struct
    {
        QLatin1StringView Name;
        char16_t Character;
    } Entities[] = {{QLatin1StringView("&amp;"), u'&'},
                    {QLatin1StringView("&lt;"), u'<'},
                    {QLatin1StringView("&gt;"), u'>'},
                    {QLatin1StringView("&quot;"), u'"'}};
    const qsizetype start = out.size();
    bool blank = false;
    for (qsizetype i = 0; i < html.size();) {
        const QChar c = html[i];
        if (IsHtmlBlank(c)) {
            blank = true;
            ++i;
            continue;
        }
        if (blank && out.size() > start)
            out += u' ';
        blank = false;
        qsizetype run = i;
        while (run < html.size() && StandsAsIs(html[run]))
            ++run;
        if (run > i) {
            out += html.mid(i, run - i);
            i = run;
            continue;
        }
        if (c == u'&') {
            const auto entity = std::find_if(std::begin(Entities), std::end(Entities), [&](const auto& e) {
                return html.mid(i).startsWith(e.Name, Qt::CaseSensitive);
            });
            if (entity == std::end(Entities))
                return false;
            out += QChar(entity->Character);
            i += entity->Name.size();
            continue;
        }
        if (c == u'<' || c == u'>' || c == QChar::ParagraphSeparator || c.unicode() == 0xfdd0 ||
            c.unicode() == 0xfdd1)
            return false;
        // A surrogate stands only in its pair.
        if (c.isHighSurrogate()) {
            if (i + 1 >= html.size() || !html[i + 1].isLowSurrogate())
                return false;
            out += c;
            out += html[i + 1];
            i += 2;
            continue;
        }
        if (c.isLowSurrogate())
            return false;
        out += c == QChar::Nbsp ? QChar(u' ') : c;
        ++i;
    }
    // A blank at the end stays.
    if (blank && out.size() > start)
        out += u' ';
    return true;
}

// Appends a line break and the text of each cell of a row of bare cells; false, with out as it
// was, when the line is no such row or has another number of cells than columns (0 for any).
bool AppendRowCells(QStringView line, qsizetype columns, QString& out)
{
    const qsizetype start = out.size();
    QStringView rest = line.trimmed();
    qsizetype cells = 0;
    bool plain = TakeTag(rest, QLatin1StringView("<tr>"));
    while (plain && TakeTag(rest, QLatin1StringView("<td>"))) {
        const qsizetype end = rest.indexOf(QLatin1StringView("</td>"), 0, Qt::CaseInsensitive);
        out += u'\n';
        plain = end >= 0 && AppendCellText(rest.left(end), out);
        rest = rest.mid(end + 5);
        ++cells;
    }
    if (plain && cells > 0 && (columns == 0 || cells == columns) &&
        rest.compare(QLatin1StringView("</tr>"), Qt::CaseInsensitive) == 0)
        return true;
    out.truncate(start);
    return false;
}

QString CellText(const QString& documentText, const QTextTableCell& cell)
{
    // A document's plain text has a character for each position.
    return documentText.mid(cell.firstPosition(), cell.lastPosition() - cell.firstPosition());
}

// More rows than this are not read on the window's thread.
constexpr qsizetype ReadRowsLimit = 2000;
} // namespace

std::optional<QStringList> PlainRowCells(QStringView line)
{
    QString text;
    if (!AppendRowCells(line, 0, text))
        return std::nullopt;
    return text.mid(1).split(u'\n');
}

std::optional<QString> WholePageText(const TPage& page, const TBigTable& table, const QTextDocument& shown,
                                     qsizetype firstRow)
{
    const QTextTable* shownTable = FirstTable(shown);
    if (!shownTable || shownTable->rows() < 1)
        return std::nullopt;
    const int shownRows = shownTable->rows();
    const int columns = shownTable->columns();
    const QString shownText = shown.toPlainText();
    const qsizetype rowsBegin = table.RowsBegin + 1;
    if (firstRow < rowsBegin || firstRow + shownRows - 1 > table.RowsEnd)
        return std::nullopt;

    // The rows shown check the reading of plain rows on this page.
    for (int row = 1; row < shownRows; ++row) {
        QString cells;
        if (!AppendRowCells(PageLine(page[size_t(firstRow + row - 1)]), columns, cells))
            continue;
        QString shownCells;
        for (int column = 0; column < columns; ++column)
            shownCells += u'\n' + CellText(shownText, shownTable->cellAt(row, column));
        if (cells != shownCells)
            return std::nullopt;
    }

    // Each cell starts with a character of its own, which reads as a line break.
    qsizetype bytes = 0;
    for (qsizetype row = rowsBegin; row < table.RowsEnd; ++row)
        bytes += qsizetype(page[size_t(row)].size());
    QString text;
    text.reserve(shownText.size() + bytes);
    text += QStringView(shownText).left(shownTable->cellAt(0, columns - 1).lastPosition());
    // Where the rows that are more than plain text go, and their lines.
    QList<qsizetype> unreadAt;
    QStringList unread;
    for (qsizetype row = rowsBegin; row < table.RowsEnd; ++row) {
        const QString line = PageLine(page[size_t(row)]);
        if (!AppendRowCells(line, columns, text)) {
            if (unread.size() == ReadRowsLimit)
                return std::nullopt;
            unreadAt.append(text.size());
            unread.append(line);
        }
    }
    text += QStringView(shownText).mid(shownTable->cellAt(shownRows - 1, columns - 1).lastPosition());
    if (unread.isEmpty())
        return text;

    // The other rows are read with the header row, which sets the columns, and the whole page
    // around them, as the page's own rows are.
    TPageDocument document;
    document.setHtml(
        (PageLines(page, 0, rowsBegin) + unread + PageLines(page, table.RowsEnd, qsizetype(page.size())))
            .join(u'\n'));
    const QTextTable* read = FirstTable(document);
    if (!read || read->columns() != columns || read->rows() != unread.size() + 1)
        return std::nullopt;
    const QString readText = document.toPlainText();
    QString whole;
    whole.reserve(text.size() + readText.size());
    qsizetype from = 0;
    for (int row = 1; row < read->rows(); ++row) {
        whole += QStringView(text).mid(from, unreadAt[row - 1] - from);
        from = unreadAt[row - 1];
        for (int column = 0; column < columns; ++column) {
            whole += u'\n';
            whole += CellText(readText, read->cellAt(row, column));
        }
    }
    whole += QStringView(text).mid(from);
    return whole;
}
