#include "TextLines.h"

#include <cstdint>

TLineStarts CountLineStarts(std::string_view text, size_t begin, size_t end)
{
    const char* bytes = text.data();
    TLineStarts scan{0, false};
    if (begin < end && begin == 0) {
        scan.Starts = !IsLineBreak(bytes[0]);
        scan.HasNul = bytes[0] == '\0';
        ++begin;
    }
    // A line starts at each byte that is no break and follows one. Counted 64 bytes at a time in
    // a loop of fixed length, which the compiler makes vector code of.
    constexpr size_t Block = 64;
    size_t i = begin;
    for (; end - i >= Block; i += Block) {
        // Byte-wide sums: a block has at most 64 starts.
        uint8_t starts = 0;
        uint8_t nul = 0;
        for (size_t k = 0; k < Block; ++k) {
            const char c = bytes[i + k];
            starts += uint8_t(!IsLineBreak(c) & IsLineBreak(bytes[i + k - 1]));
            nul |= uint8_t(c == '\0');
        }
        scan.Starts += starts;
        scan.HasNul |= nul != 0;
    }
    for (; i < end; ++i) {
        scan.Starts += !IsLineBreak(bytes[i]) && IsLineBreak(bytes[i - 1]);
        scan.HasNul |= bytes[i] == '\0';
    }
    return scan;
}
