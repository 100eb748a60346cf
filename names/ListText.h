#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// A list file held as its bytes and read in place: the same lines as SplitLines, without building
// a string for each. Pickers only need the non-empty lines, which are the runs of bytes other than
// CR and LF, so they can be counted and found without cutting the text into lines.
class TListText
{
public:
    explicit TListText(std::string bytes);

    // The text up to its first NUL byte.
    std::string_view Text() const { return {FBytes.data(), FLength}; }

    size_t NonEmptyCount() const;
    // index must be below NonEmptyCount().
    std::string_view NonEmptyLine(size_t index) const;

    // Calls f(line) for each line in file order while f returns true.
    template <class F> void ForEachLine(F&& f) const
    {
        const std::string_view text = Text();
        size_t start = 0;
        while (start < text.size()) {
            size_t end = start;
            while (end < text.size() && !IsBreak(text[end]))
                ++end;
            if (!f(text.substr(start, end - start)) || end == text.size())
                return;
            start = end + 1;
            if (text[end] == '\r' && start < text.size() && text[start] == '\n')
                ++start;
        }
    }

    static bool IsBreak(char c) { return c == '\r' || c == '\n'; }

private:
    std::string FBytes;
    size_t FLength;
};
