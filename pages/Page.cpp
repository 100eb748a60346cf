#include "Page.h"

#include <algorithm>
#include <array>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TESSARIN_X86_SIMD 1
#endif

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

// The bytes Entity replaces, looked up in one step: pages escape every byte of every field.
constexpr std::array<bool, 256> Markup = [] {
    std::array<bool, 256> markup{};
    for (unsigned char c : std::string_view("&<>\""))
        markup[c] = true;
    return markup;
}();

// The first byte at or after from that Entity replaces, or the end of text. A browse page escapes
// every field of every line, so whole runs without markup are skipped sixteen bytes at a time.
size_t FindMarkup(std::string_view text, size_t from)
{
    size_t i = from;
#if TESSARIN_X86_SIMD
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i gt = _mm_set1_epi8('>');
    const __m128i quot = _mm_set1_epi8('"');
    for (; text.size() - i >= 16; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, lt)),
                                          _mm_or_si128(_mm_cmpeq_epi8(v, gt), _mm_cmpeq_epi8(v, quot)));
        if (const int mask = _mm_movemask_epi8(hits))
            return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    while (i < text.size() && !Markup[static_cast<unsigned char>(text[i])])
        ++i;
    return i;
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
