#pragma once
#include <cstddef>
#include <string_view>

// The one way the program cuts text into lines, for list files and settings files alike: CR, LF
// and CR LF each end a line, and a final break adds no empty line.

inline bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// The one byte scanner: the first byte at or after from for which is(byte), or the end of text.
// Whole blocks without one are passed over in a loop of fixed length that the compiler makes
// vector code of on any processor: lists and pages are scanned whole, lines megabytes long
// included. is must be a plain test of the byte.
template <class F> size_t FindByte(std::string_view text, size_t from, F is)
{
    constexpr size_t Block = 64;
    const char* bytes = text.data();
    size_t i = from;
    for (; text.size() - i >= Block; i += Block) {
        unsigned any = 0;
        for (size_t k = 0; k < Block; ++k)
            any |= unsigned(is(bytes[i + k]));
        if (any != 0)
            break;
    }
    while (i < text.size() && !is(bytes[i]))
        ++i;
    return i;
}

// Where the line that starts at from ends: its first CR or LF, or the end of text.
inline size_t LineEnd(std::string_view text, size_t from)
{
    return FindByte(text, from, IsLineBreak);
}

// The non-empty lines that start in text[begin .. end), and whether a NUL lies there: the list
// files are counted block by block with it.
struct TLineStarts
{
    size_t Starts; // of no use when HasNul
    bool HasNul;
};
TLineStarts CountLineStarts(std::string_view text, size_t begin, size_t end);

// Calls f(line) for each line of text in order while f returns true, copying none: a line may be
// megabytes long.
template <class F> void ForEachLine(std::string_view text, F&& f)
{
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = LineEnd(text, start);
        if (!f(text.substr(start, end - start)) || end == text.size())
            return;
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
}

// The text a file's lines are read from: everything before its first NUL byte.
inline std::string_view TextBeforeNul(std::string_view bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}
