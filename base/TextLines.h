#pragma once
#include <cstddef>
#include <string_view>

// The one way the program cuts text into lines, for list files and settings files alike: CR, LF
// and CR LF each end a line, and a final break adds no empty line.

inline bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Where the line that starts at from ends: its first CR or LF, or the end of text.
size_t LineEnd(std::string_view text, size_t from);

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
