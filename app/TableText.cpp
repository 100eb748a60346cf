#include "TableText.h"

#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <iterator>

namespace {
bool IsHtmlBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Takes the tag (ASCII letters in any case, no attribute) at text's start.
bool TakeTag(QStringView& text, QLatin1StringView tag)
{
    if (!text.startsWith(tag, Qt::CaseInsensitive))
        return false;
    text = text.mid(tag.size());
    return true;
}

// The text of a cell: runs of blanks read as one blank, none at the start, and only the escapes
// of the page builders; any other character that the view changes or reads as markup makes it
// no plain cell.
std::optional<QString> PlainCellText(QStringView html)
{
    static constexpr struct
    {
        QLatin1StringView Name;
        char16_t Character;
    } Entities[] = {{QLatin1StringView("&amp;"), u'&'},
                    {QLatin1StringView("&lt;"), u'<'},
                    {QLatin1StringView("&gt;"), u'>'},
                    {QLatin1StringView("&quot;"), u'"'}};
    QString text;
    text.reserve(html.size());
    bool blank = false;
    for (qsizetype i = 0; i < html.size();) {
        const QChar c = html[i];
        if (IsHtmlBlank(c)) {
            blank = true;
            ++i;
            continue;
        }
        if (blank && !text.isEmpty())
            text += u' ';
        blank = false;
        if (c == u'&') {
            const auto entity = std::find_if(std::begin(Entities), std::end(Entities), [&](const auto& e) {
                return html.mid(i).startsWith(e.Name, Qt::CaseSensitive);
            });
            if (entity == std::end(Entities))
                return std::nullopt;
            text += QChar(entity->Character);
            i += entity->Name.size();
            continue;
        }
        // Markup, controls, blanks of other kinds (which the view keeps or turns into others) and
        // the characters a document uses for its own structure.
        if (c == u'<' || c == u'>' || c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSpace() ||
            c.category() == QChar::Other_Format || (c.unicode() >= 0xfdd0 && c.unicode() <= 0xfdef) ||
            c.unicode() == 0xfffc)
            return std::nullopt;
        text += c;
        ++i;
    }
    // A blank at the end stays.
    if (blank && !text.isEmpty())
        text += u' ';
    return text;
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
    QStringView rest = line.trimmed();
    if (!TakeTag(rest, QLatin1StringView("<tr>")))
        return std::nullopt;
    QStringList cells;
    while (TakeTag(rest, QLatin1StringView("<td>"))) {
        const qsizetype end = rest.indexOf(QLatin1StringView("</td>"), 0, Qt::CaseInsensitive);
        if (end < 0)
            return std::nullopt;
        std::optional<QString> cell = PlainCellText(rest.left(end));
        if (!cell)
            return std::nullopt;
        cells.append(std::move(*cell));
        rest = rest.mid(end + 5);
    }
    if (cells.isEmpty() || rest.compare(QLatin1StringView("</tr>"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return cells;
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
    const QStringList lines = PageLines(page, table.RowsBegin + 1, table.RowsEnd);
    const qsizetype shownFrom = firstRow - (table.RowsBegin + 1);
    if (shownFrom < 0 || shownFrom + shownRows - 1 > lines.size())
        return std::nullopt;

    // The rows shown check the reading of plain rows on this page.
    for (int row = 1; row < shownRows; ++row) {
        const std::optional<QStringList> cells = PlainRowCells(lines[shownFrom + row - 1]);
        if (!cells || cells->size() != columns)
            continue;
        for (int column = 0; column < columns; ++column)
            if (cells->at(column) != CellText(shownText, shownTable->cellAt(row, column)))
                return std::nullopt;
    }

    QList<std::optional<QStringList>> rows(lines.size());
    QStringList unread;
    for (qsizetype row = 0; row < lines.size(); ++row) {
        std::optional<QStringList> cells = PlainRowCells(lines[row]);
        if (cells && cells->size() == columns)
            rows[row] = std::move(cells);
        else
            unread.append(lines[row]);
    }
    if (unread.size() > ReadRowsLimit)
        return std::nullopt;
    // The other rows are read with the header row, which sets the columns, and the whole page
    // around them, as the page's own rows are.
    QStringList readText;
    if (!unread.isEmpty()) {
        TPageDocument document;
        document.setHtml((PageLines(page, 0, table.RowsBegin + 1) + unread +
                          PageLines(page, table.RowsEnd, qsizetype(page.size())))
                             .join(u'\n'));
        const QTextTable* read = FirstTable(document);
        if (!read || read->columns() != columns || read->rows() != unread.size() + 1)
            return std::nullopt;
        const QString text = document.toPlainText();
        for (int row = 1; row < read->rows(); ++row)
            for (int column = 0; column < columns; ++column)
                readText.append(CellText(text, read->cellAt(row, column)));
    }

    // Each cell starts with a character of its own, which reads as a line break.
    QString text = shownText.left(shownTable->cellAt(0, columns - 1).lastPosition());
    qsizetype nextRead = 0;
    for (const std::optional<QStringList>& cells : rows) {
        for (int column = 0; column < columns; ++column) {
            text += u'\n';
            text += cells ? cells->at(column) : readText[nextRead++];
        }
    }
    text += QStringView(shownText).mid(shownTable->cellAt(shownRows - 1, columns - 1).lastPosition());
    return text;
}
