#include "ListText.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t BlockSize = 4096;

bool StartsLine(std::string_view text, size_t i)
{
    return !IsLineBreak(text[i]) && (i == 0 || IsLineBreak(text[i - 1]));
}
} // namespace

TNonEmptyLines::TNonEmptyLines(std::string bytes) : FBytes(std::move(bytes)), FLength(FBytes.size())
{
    // Lists of names are scanned whole at their first pick in a command.
    const std::string_view text(FBytes);
    FBlockCounts.reserve(FLength / BlockSize + 1);
    for (size_t begin = 0; begin < FLength; begin += BlockSize) {
        const size_t end = std::min(FLength, begin + BlockSize);
        TLineStarts block = CountLineStarts(text, begin, end);
        if (block.HasNul) {
            // The text ends at the NUL: this block is the last.
            FLength = static_cast<size_t>(text.find('\0', begin));
            block = CountLineStarts(text, begin, FLength);
        }
        FBlockCounts.push_back(static_cast<uint32_t>(block.Starts));
        FCount += block.Starts;
    }
}

std::string_view TNonEmptyLines::Line(size_t index) const
{
    if (index >= FCount)
        return {};
    size_t block = 0;
    while (index >= FBlockCounts[block])
        index -= FBlockCounts[block++];
    const std::string_view text(FBytes.data(), FLength);
    size_t start = block * BlockSize;
    for (;; ++start)
        if (StartsLine(text, start) && index-- == 0)
            break;
    return text.substr(start, LineEnd(text, start) - start);
}

const std::vector<std::string_view>& TNonEmptyLines::Lines() const
{
    if (!FLines) {
        FLines.emplace();
        FLines->reserve(FCount);
        ForEachLine(Text(), [this](std::string_view line) {
            if (!line.empty())
                FLines->push_back(line);
            return true;
        });
    }
    return *FLines;
}

size_t TNonEmptyLines::LineNumber(std::string_view line) const
{
    size_t number = 0;
    ForEachLine(Text(), [&](std::string_view each) {
        ++number;
        return each.data() < line.data();
    });
    return number;
}
