#pragma once
#include <bitset>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using TCharSet = std::bitset<256>;

// The characters that separate words for ProperCaseLower.
extern const TCharSet WordDelims;

// Inline: the list searches and page scans call them for every byte.
inline char UpCaseChar(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char LowCaseChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string UpperCase(std::string_view text);
// Equal texts when ASCII letters are compared without regard to case.
bool SameText(std::string_view a, std::string_view b);
// Whether part stands in text, ASCII letters compared without regard to case; an empty part does.
bool ContainsText(std::string_view text, std::string_view part);

// The one trim: text without the bytes at either end for which goes(byte) is true.
template <class F> std::string_view Trim(std::string_view text, F goes)
{
    while (!text.empty() && goes(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && goes(text.back()))
        text.remove_suffix(1);
    return text;
}
// Blanks and control characters: the bytes up to 32.
inline bool IsBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}
// Trims blanks and control characters at both ends.
inline std::string_view TrimControls(std::string_view text)
{
    return Trim(text, IsBlankOrControl);
}

// The words of text (runs of characters other than WordDelims) joined by single blanks, each
// capitalised and the rest of it lower-cased.
std::string ProperCaseLower(std::string_view text);

// The one field splitter: calls f(piece) for each piece of text cut at delimiter, in order, while f
// returns true. An empty last piece is none, so an empty text has none: "a|" is one piece, "|" one
// empty piece.
template <class F> void ForEachField(std::string_view text, char delimiter, F&& f)
{
    while (!text.empty()) {
        const size_t at = text.find(delimiter);
        if (!f(text.substr(0, at)) || at == std::string_view::npos)
            return;
        text.remove_prefix(at + 1);
    }
}
// Every piece, views into text.
std::vector<std::string_view> SplitFields(std::string_view text, char delimiter);
