#include "Utf8.h"

size_t Utf8SequenceLength(std::string_view text, size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80)
        return 1;
    size_t extra;
    unsigned min;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + extra >= text.size())
        return 0;
    unsigned code = lead & (0x3Fu >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (c & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return extra + 1;
}

bool IsValidUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8SequenceLength(text, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

size_t FitPrefixLength(std::string_view text, size_t max)
{
    return FitPrefixLength(text, max, text.size() > max && IsValidUtf8(text));
}

size_t FitPrefixLength(std::string_view text, size_t max, bool validUtf8)
{
    if (text.size() <= max)
        return text.size();
    if (!validUtf8)
        return max;
    size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}
