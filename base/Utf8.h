#pragma once
#include <cstddef>
#include <string_view>

// Length of the well-formed UTF-8 sequence that starts at text[i] (1 for ASCII), or 0 when the
// bytes there are not one.
size_t Utf8SequenceLength(std::string_view text, size_t i);

bool IsValidUtf8(std::string_view text);

// The number of leading bytes to keep when text must fit in max bytes: max itself, less the bytes of
// a character the cut would split when text is valid UTF-8.
size_t FitPrefixLength(std::string_view text, size_t max);
// The same for a text already known to be valid UTF-8 or not, which spares reading it whole.
size_t FitPrefixLength(std::string_view text, size_t max, bool validUtf8);
