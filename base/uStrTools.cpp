#include "uStrTools.h"

#include <algorithm>

namespace {
TCharSet MakeWordDelims()
{
    TCharSet set;
    for (unsigned char c : std::string_view("\t\n\r !\"'(),.:;?[]{}"))
        set.set(c);
    return set;
}

bool InSet(const TCharSet& set, char c)
{
    return set.test(static_cast<unsigned char>(c));
}
} // namespace

const TCharSet WordDelims = MakeWordDelims();

std::string UpperCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = UpCaseChar(c);
    return result;
}

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpCaseChar(a[i]) != UpCaseChar(b[i]))
            return false;
    return true;
}

bool ContainsText(std::string_view text, std::string_view part)
{
    const auto same = [](char a, char b) { return LowCaseChar(a) == LowCaseChar(b); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

std::string ProperCaseLower(std::string_view text)
{
    // Each word is found in place: a long text costs its length, not its square.
    std::string result;
    result.reserve(text.size());
    size_t i = 0;
    while (true) {
        while (i < text.size() && InSet(WordDelims, text[i]))
            ++i;
        if (i == text.size())
            return result;
        if (!result.empty())
            result += ' ';
        result += UpCaseChar(text[i]);
        for (++i; i < text.size() && !InSet(WordDelims, text[i]); ++i)
            result += LowCaseChar(text[i]);
    }
}

std::vector<std::string_view> SplitFields(std::string_view text, char delimiter)
{
    std::vector<std::string_view> pieces;
    ForEachField(text, delimiter, [&](std::string_view piece) {
        pieces.push_back(piece);
        return true;
    });
    return pieces;
}
