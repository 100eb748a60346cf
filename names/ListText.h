#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Calls f(line) for each line of text in order while f returns true: the same lines as
// SplitLines, without building a string for each.
template <class F> void ForEachLine(std::string_view text, F&& f)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && !IsLineBreak(text[end]))
            ++end;
        if (!f(text.substr(start, end - start)) || end == text.size())
            return;
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
}

// The non-empty lines of a list file, which are the runs of bytes other than CR and LF before
// the first NUL: the pickers draw among them. The file is scanned once for where they stand.
class TNonEmptyLines
{
public:
    explicit TNonEmptyLines(std::string bytes);
    // The lines point into the bytes, which a move of a short text would leave behind.
    TNonEmptyLines(const TNonEmptyLines&) = delete;
    TNonEmptyLines& operator=(const TNonEmptyLines&) = delete;

    // The text up to its first NUL byte.
    std::string_view Text() const { return {FBytes.data(), FLength}; }
    const std::vector<std::string_view>& Lines() const { return FLines; }
    size_t Count() const { return FLines.size(); }

private:
    std::string FBytes;
    size_t FLength;
    std::vector<std::string_view> FLines; // into FBytes
};
