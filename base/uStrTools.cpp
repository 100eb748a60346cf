#include "uStrTools.h"
#include "Errors.h"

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

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EStringListError(index);
}

const std::string& TStringList::operator[](int index) const
{
    CheckIndex(index);
    return FItems[static_cast<size_t>(index)];
}

std::string& TStringList::operator[](int index)
{
    CheckIndex(index);
    return FItems[static_cast<size_t>(index)];
}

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

std::string_view TrimControls(std::string_view text)
{
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isControl(text.back()))
        text.remove_suffix(1);
    return text;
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

void SplitString(TStringList& list, std::string_view text, char delimiter)
{
    if (text.empty())
        return;
    list.Clear();
    while (true) {
        const size_t pos = text.find(delimiter);
        if (pos == std::string_view::npos) {
            if (!text.empty())
                list.Add(std::string(text));
            return;
        }
        list.Add(std::string(text.substr(0, pos)));
        text.remove_prefix(pos + 1);
    }
}
