#pragma once
#include <bitset>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using TCharSet = std::bitset<256>;

// The characters that separate words for ProperCaseLower.
extern const TCharSet WordDelims;

// Ordered list of texts that keeps duplicates and empty entries; reading past the end throws
// EStringListError, as the database readers rely on for too-short lines.
class TStringList
{
public:
    TStringList() = default;
    TStringList(std::initializer_list<std::string> items) : FItems(items) {}

    void Add(std::string text) { FItems.push_back(std::move(text)); }
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    const std::string& operator[](int index) const;
    std::string& operator[](int index);
    const std::vector<std::string>& Items() const { return FItems; }

private:
    void CheckIndex(int index) const;
    std::vector<std::string> FItems;
};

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

// Trims blanks and control characters (bytes up to 32) at both ends.
std::string_view TrimControls(std::string_view text);

// The words of text (runs of characters other than WordDelims) joined by single blanks, each
// capitalised and the rest of it lower-cased.
std::string ProperCaseLower(std::string_view text);

// Cuts text at delimiter into list; an empty text leaves the list as it was.
void SplitString(TStringList& list, std::string_view text, char delimiter);
