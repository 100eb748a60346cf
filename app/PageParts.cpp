#include "PageParts.h"

#include <QTextTable>

#include <algorithm>
#include <string>

#include "ByteText.h"
#include "uStrTools.h"

namespace {
std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Whether text starts with lowered, ASCII letters in any case.
bool StartsWithNoCase(std::string_view text, std::string_view lowered)
{
    if (text.size() < lowered.size())
        return false;
    for (size_t i = 0; i < lowered.size(); ++i)
        if (LowCaseChar(text[i]) != lowered[i])
            return false;
    return true;
}

bool ContainsNoCase(std::string_view text, std::string_view lowered)
{
    for (size_t at = 0; at + lowered.size() <= text.size(); ++at)
        if (StartsWithNoCase(text.substr(at), lowered))
            return true;
    return false;
}

// The tag, then a blank or the tag's end.
bool StartsWithTag(std::string_view text, std::string_view tag)
{
    return StartsWithNoCase(text, tag) && text.size() > tag.size() &&
           (text[tag.size()] == '>' || text[tag.size()] == ' ' || text[tag.size()] == '\t');
}

// A row that a cut between lines leaves whole: it spans no other row or column and holds no table.
// Only the tags are looked into, so a long row costs little more than a search for its '<'s.
bool IsRowLine(std::string_view line)
{
    const std::string_view text = Trimmed(line);
    if (!StartsWithTag(text, "<tr") || text.size() < 5 ||
        !StartsWithNoCase(text.substr(text.size() - 5), "</tr>"))
        return false;
    int opens = 0;
    int closes = 0;
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const std::string_view tag = text.substr(at, text.find('>', at) - at);
        if (StartsWithNoCase(tag, "<tr"))
            ++opens;
        else if (StartsWithNoCase(tag, "</tr"))
            ++closes;
        else if (StartsWithNoCase(tag, "<table") || StartsWithNoCase(tag, "</table"))
            return false;
        if (ContainsNoCase(tag, "colspan") || ContainsNoCase(tag, "rowspan"))
            return false;
    }
    return opens == 1 && closes == 1;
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

QString PageLine(const std::string& bytes)
{
    QString line = DecodeBytes(bytes);
    if (line.contains(u'\r'))
        line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return line;
}

QStringList PageLines(const TPage& page, qsizetype from, qsizetype end)
{
    QStringList lines;
    lines.reserve(end - from);
    for (qsizetype i = from; i < end; ++i)
        lines.append(PageLine(page[size_t(i)]));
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
    // The first table, so that it stands at the top level.
    qsizetype open = 0;
    while (open < count && !ContainsNoCase(page[size_t(open)], "<table"))
        ++open;
    if (open >= count)
        return std::nullopt;
    const std::string_view opening = Trimmed(page[size_t(open)]);
    if (!StartsWithTag(opening, "<table") || !opening.ends_with('>') ||
        std::count(opening.begin(), opening.end(), '<') != 1)
        return std::nullopt;
    qsizetype end = open + 1;
    while (end < count && IsRowLine(page[size_t(end)]))
        ++end;
    if (end - open - 2 <= minRows || end == count)
        return std::nullopt;
    if (!StartsWithNoCase(Trimmed(page[size_t(end)]), "</table>"))
        return std::nullopt;
    return TBigTable{open + 1, end};
}
