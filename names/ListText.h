#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The whole file, or nothing when there is no such file; throws EFOpenError when it exists but
// cannot be read. Opening first spares the existence test on every call that finds its file.
std::optional<std::string> ReadFileIfExists(const std::string& path);

inline bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// A list file held as its bytes and read in place: the same lines as SplitLines, without building
// a string for each.
class TListText
{
public:
    explicit TListText(std::string bytes);

    // The text up to its first NUL byte.
    std::string_view Text() const { return {FBytes.data(), FLength}; }

    // Calls f(line) for each line in file order while f returns true.
    template <class F> void ForEachLine(F&& f) const
    {
        const std::string_view text = Text();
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

private:
    std::string FBytes;
    size_t FLength;
};

// The non-empty lines of a list file, which are the runs of bytes other than CR and LF before
// the first NUL: the pickers draw among them. The file is scanned once, block by block, so that
// finding a line needs no second pass.
class TNonEmptyLines
{
public:
    explicit TNonEmptyLines(std::string bytes);

    size_t Count() const { return FCount; }
    // An empty view when index is not below Count().
    std::string_view Line(size_t index) const;

private:
    std::string FBytes;
    size_t FLength;
    std::vector<uint32_t> FBlockCounts;
    size_t FCount = 0;
};

namespace ListTextTesting {
// The ways of scanning this processor can run, plain first, then wider vectors: tests check that
// each gives what the line rules give.
int ScannerCount();
struct TScan
{
    size_t Starts; // non-empty lines starting in the range; of no use when HasNul
    bool HasNul;
};
TScan Scan(int scanner, std::string_view text, size_t begin, size_t end);
} // namespace ListTextTesting
