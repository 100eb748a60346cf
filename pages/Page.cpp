#include "Page.h"
#include "TextLines.h"

#include <algorithm>

namespace {
const char* Entity(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    default:
        return nullptr;
    }
}

// The bytes Entity replaces.
bool IsMarkup(char c)
{
    return c == '&' || c == '<' || c == '>' || c == '"';
}

// The first byte at or after from that Entity replaces, or the end of text: a browse page escapes
// every field of every line, and most hold none.
size_t FindMarkup(std::string_view text, size_t from)
{
    return FindByte(text, from, IsMarkup);
}
} // namespace

THtmlEscaped::THtmlEscaped(std::string_view text) : FText(text), FFirstMarkup(FindMarkup(text, 0))
{
    FSize = text.size();
    for (size_t at = FFirstMarkup; at < text.size(); at = FindMarkup(text, at + 1))
        FSize += std::char_traits<char>::length(Entity(text[at])) - 1;
}

char* THtmlEscaped::WriteTo(char* out) const
{
    // Most fields hold no markup: the one search made when measuring is all.
    out = std::copy_n(FText.data(), FFirstMarkup, out);
    for (size_t start = FFirstMarkup; start < FText.size();) {
        const std::string_view entity = Entity(FText[start]);
        out = std::copy(entity.begin(), entity.end(), out);
        const size_t markup = FindMarkup(FText, start + 1);
        out = std::copy(FText.data() + start + 1, FText.data() + markup, out);
        start = markup;
    }
    return out;
}

std::string HtmlEscape(std::string_view text)
{
    const THtmlEscaped escaped(text);
    std::string result(escaped.Size(), '\0');
    escaped.WriteTo(result.data());
    return result;
}

TPage StartPage(const std::string& escapedTitle)
{
    return {"<HTML><HEAD><TITLE>" + escapedTitle + "</TITLE></HEAD><BODY>", "<BODY>"};
}
