#include "ListText.h"

#include <algorithm>
#include <cstring>

namespace {
// Lines are counted block by block so that finding one near the end does not walk it byte by byte.
constexpr size_t BlockSize = 4096;

unsigned BreakBit(unsigned char c)
{
    return static_cast<unsigned>(c == '\r') | static_cast<unsigned>(c == '\n');
}

// The non-empty lines that start in p[0 .. n); afterBreak tells whether the byte before p[0] was a
// break (or p is the start of the text). Branch-free so that the compiler vectorises it.
size_t CountStarts(const unsigned char* p, size_t n, bool afterBreak)
{
    if (n == 0)
        return 0;
    size_t count = (afterBreak ? 1u : 0u) & (BreakBit(p[0]) ^ 1u);
    for (size_t i = 1; i < n; ++i)
        count += BreakBit(p[i - 1]) & (BreakBit(p[i]) ^ 1u);
    return count;
}
} // namespace

TListText::TListText(std::string bytes) : FBytes(std::move(bytes))
{
    const void* nul = std::memchr(FBytes.data(), '\0', FBytes.size());
    FLength = nul ? static_cast<size_t>(static_cast<const char*>(nul) - FBytes.data()) : FBytes.size();
}

size_t TListText::NonEmptyCount() const
{
    return CountStarts(reinterpret_cast<const unsigned char*>(FBytes.data()), FLength, true);
}

std::string_view TListText::NonEmptyLine(size_t index) const
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(FBytes.data());
    size_t pos = 0;
    for (;;) {
        const size_t length = std::min(BlockSize, FLength - pos);
        const size_t count = CountStarts(bytes + pos, length, pos == 0 || BreakBit(bytes[pos - 1]));
        if (count > index || pos + length == FLength)
            break;
        index -= count;
        pos += length;
    }
    size_t start = pos;
    for (; start < FLength; ++start) {
        const bool lineStart = !IsBreak(FBytes[start]) && (start == 0 || IsBreak(FBytes[start - 1]));
        if (lineStart && index-- == 0)
            break;
    }
    if (start == FLength)
        return {};
    size_t end = start;
    while (end < FLength && !IsBreak(FBytes[end]))
        ++end;
    return Text().substr(start, end - start);
}
