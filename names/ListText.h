#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TextLines.h"

// The non-empty lines of a list file, which are the runs of bytes other than CR and LF before
// the first NUL: the pickers draw among them. The file is scanned once, block by block, so that
// finding a line needs no second pass.
class TNonEmptyLines
{
public:
    explicit TNonEmptyLines(std::string bytes);
    // The index points into the bytes, which a move of a short text would leave behind.
    TNonEmptyLines(const TNonEmptyLines&) = delete;
    TNonEmptyLines& operator=(const TNonEmptyLines&) = delete;

    // The text up to its first NUL byte.
    std::string_view Text() const { return {FBytes.data(), FLength}; }
    size_t Count() const { return FCount; }
    // An empty view when index is not below Count(). Scans within one block of the file.
    std::string_view Line(size_t index) const;
    // Every line, for many draws: indexed at the first call, then each draw takes no scan.
    const std::vector<std::string_view>& Lines() const;
    // The number a text editor gives the line, a view into Text(): counted from 1, empty lines
    // included. Scans the text up to it, for messages about a line.
    size_t LineNumber(std::string_view line) const;

private:
    std::string FBytes;
    size_t FLength;
    std::vector<uint32_t> FBlockCounts;
    size_t FCount = 0;
    mutable std::optional<std::vector<std::string_view>> FLines;
};
