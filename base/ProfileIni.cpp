#include "ProfileIni.h"
#include "FileNames.h"
#include "TextLines.h"
#include "uStrTools.h"

#include <QFile>

namespace {
std::string_view TrimBlanks(std::string_view s)
{
    return Trim(s, [](char c) { return c == ' ' || c == '\t'; });
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

TProfileIni TProfileIni::FromText(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    TProfileIni ini;
    TSection* current = nullptr;
    // A table row may be megabytes long: no line is copied.
    ForEachLine(TextBeforeNul(text), [&](std::string_view rawLine) {
        const std::string_view line = TrimBlanks(rawLine);
        if (!line.empty() && line.front() == '[') {
            const size_t close = line.find(']');
            const std::string_view name = TrimBlanks(
                line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            ini.FSections.push_back({std::string(name), {}});
            current = &ini.FSections.back();
            return true;
        }
        const size_t eq = line.find('=');
        if (current == nullptr || eq == std::string_view::npos)
            return true;
        std::string_view value = TrimBlanks(line.substr(eq + 1));
        value = value.substr(0, ProfileValueMax);
        current->Entries.push_back({std::string(TrimBlanks(line.substr(0, eq))), std::string(value)});
        return true;
    });
    return ini;
}

TProfileIni TProfileIni::FromFile(const std::string& path)
{
    QFile file(QtFileName(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return FromText(file.readAll().toStdString());
}

const TProfileIni::TSection* TProfileIni::FindSection(std::string_view name) const
{
    for (const TSection& section : FSections)
        if (SameText(section.Name, name))
            return &section;
    return nullptr;
}

std::optional<std::string> TProfileIni::ReadValue(std::string_view section, std::string_view key) const
{
    if (const TSection* s = FindSection(section))
        for (const TEntry& entry : s->Entries)
            if (SameText(entry.Key, key))
                return entry.Value;
    return std::nullopt;
}

std::string TProfileIni::ReadString(std::string_view section, std::string_view key,
                                    const std::string& def) const
{
    return ReadValue(section, key).value_or(def);
}

std::optional<int32_t> ParseProfileInteger(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;

    size_t hexPrefix = 0;
    if (text.front() == '$' || text.front() == 'x' || text.front() == 'X')
        hexPrefix = 1;
    else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        hexPrefix = 2;
    if (hexPrefix > 0) {
        const std::string_view hex = text.substr(hexPrefix);
        if (hex.empty() || hex.size() > 8)
            return std::nullopt;
        uint32_t value = 0;
        for (char c : hex) {
            const int digit = HexDigit(c);
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + static_cast<uint32_t>(digit);
        }
        return static_cast<int32_t>(value);
    }

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(value);
}
