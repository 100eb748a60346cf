#include "PageParts.h"

#include <QTextTable>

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

// A row that a cut between lines leaves whole: it spans no other row or column and holds no table.
bool IsRowLine(std::string_view line, std::string& lowered)
{
    Lower(Trimmed(line), lowered);
    const std::string_view text = lowered;
    return StartsWithTag(text, "<tr") && text.ends_with("</tr>") && Count(text, "<tr") == 1 &&
           Count(text, "</tr") == 1 && text.find("<table") == std::string_view::npos &&
           text.find("</table") == std::string_view::npos && text.find("colspan") == std::string_view::npos &&
           text.find("rowspan") == std::string_view::npos;
}
} // namespace

QVariant TPageDocument::loadResource(int, const QUrl&)
{
    // An empty QVariant would let the document read a local file by itself; empty bytes stop it.
    return QByteArray();
}

QTextTable* FirstTable(const QTextDocument& document)
{
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            return table;
    return nullptr;
}

QStringList PageLines(const TPage& page, qsizetype from, qsizetype end)
{
    QStringList lines;
    lines.reserve(end - from);
    for (qsizetype i = from; i < end; ++i)
        lines.append(DecodeBytes(page[size_t(i)]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The page ends at its last non-blank character: the view would keep a trailing blank as text.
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

std::optional<TBigTable> FindBigTable(const TPage& page, qsizetype minRows)
{
    const qsizetype count = qsizetype(page.size());
    std::string lowered;
    // The first table, so that it stands at the top level.
    qsizetype open = 0;
    while (open < count) {
        Lower(page[size_t(open)], lowered);
        if (lowered.find("<table") != std::string::npos)
            break;
        ++open;
    }
    if (open >= count)
        return std::nullopt;
    Lower(Trimmed(page[size_t(open)]), lowered);
    if (!StartsWithTag(lowered, "<table") || !lowered.ends_with('>') || Count(lowered, "<") != 1)
        return std::nullopt;
    qsizetype end = open + 1;
    while (end < count && IsRowLine(page[size_t(end)], lowered))
        ++end;
    if (end - open - 2 <= minRows || end == count)
        return std::nullopt;
    Lower(Trimmed(page[size_t(end)]), lowered);
    if (!lowered.starts_with("</table>"))
        return std::nullopt;
    return TBigTable{open + 1, end};
}
