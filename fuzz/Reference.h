// Plain, slow models of the core's parsers and text rules, written apart from the code they check:
// a fuzz target compares the two on every input.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Ref {

// Stops the run like a crash does, so the input is kept.
inline void Expect(bool condition)
{
    if (!condition)
        __builtin_trap();
}

inline char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

inline std::string Upper(std::string_view text)
{
    std::string result;
    for (char c : text)
        result += Upper(c);
    return result;
}

inline bool SameText(std::string_view a, std::string_view b)
{
    return Upper(a) == Upper(b);
}

// Every line of a text: CR, LF and CR LF end one; no empty line after a final break; a NUL ends
// the text.
inline std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open)
        lines.push_back(line);
    return lines;
}

inline std::vector<std::string> NonEmptyLines(std::string_view text)
{
    std::vector<std::string> kept;
    for (std::string& line : Lines(text))
        if (!line.empty())
            kept.push_back(std::move(line));
    return kept;
}

// The pieces between delimiters; an empty piece after the last delimiter is dropped, an empty text
// gives none.
inline std::vector<std::string> Split(std::string_view text, char delimiter)
{
    std::vector<std::string> pieces{std::string()};
    for (char c : text) {
        if (c == delimiter)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    if (pieces.back().empty())
        pieces.pop_back();
    return pieces;
}

// A line's fields with the one empty field appended.
inline std::vector<std::string> Fields(std::string_view line)
{
    std::vector<std::string> fields = Split(line, '|');
    fields.emplace_back();
    return fields;
}

inline bool IsWordDelim(char c)
{
    return std::string_view("\t\n\r !\"'(),.:;?[]{}").find(c) != std::string_view::npos;
}

// The words of text, each with its first letter upper-cased (the rest lower-cased when asked),
// joined by single blanks.
inline std::string ProperCase(std::string_view text, bool lower)
{
    std::vector<std::string> words;
    bool inWord = false;
    for (char c : text) {
        if (IsWordDelim(c)) {
            inWord = false;
            continue;
        }
        if (!inWord)
            words.emplace_back(1, Upper(c));
        else
            words.back() += lower && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        inWord = true;
    }
    std::string result;
    for (size_t k = 0; k < words.size(); ++k)
        result += (k ? " " : "") + words[k];
    return result;
}

// Well-formed UTF-8 as RFC 3629 has it: no overlong forms, no surrogates, nothing past U+10FFFF.
inline bool ValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int more;
        uint32_t code;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            more = 1;
            code = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2;
            code = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            more = 3;
            code = b & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<size_t>(more) >= text.size())
            return false;
        for (int k = 1; k <= more; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                return false;
            code = code << 6 | (c & 0x3F);
        }
        const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

// A field as a record keeps it: 255 bytes, fewer when the cut would split a UTF-8 character.
inline std::string Cut(std::string_view text, size_t max = 255)
{
    if (text.size() <= max)
        return std::string(text);
    size_t n = max;
    if (ValidUtf8(text))
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    return std::string(text.substr(0, n));
}

inline std::string Escape(std::string_view text)
{
    std::string result;
    for (char c : text) {
        if (c == '&')
            result += "&amp;";
        else if (c == '<')
            result += "&lt;";
        else if (c == '>')
            result += "&gt;";
        else if (c == '"')
            result += "&quot;";
        else
            result += c;
    }
    return result;
}

// An INI text as the profile functions read it.
class Ini
{
public:
    explicit Ini(std::string_view text)
    {
        if (text.substr(0, 3) == "\xEF\xBB\xBF")
            text.remove_prefix(3);
        for (const std::string& raw : Lines(text)) {
            const std::string line = TrimBlanks(raw);
            if (!line.empty() && line[0] == '[') {
                const size_t close = line.find(']');
                FSections.push_back(
                    {TrimBlanks(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)),
                     {}});
            } else if (!FSections.empty() && line.find('=') != std::string::npos) {
                const size_t eq = line.find('=');
                std::string value = TrimBlanks(line.substr(eq + 1));
                if (value.size() > 2047)
                    value.resize(2047);
                FSections.back().second.emplace_back(TrimBlanks(line.substr(0, eq)), value);
            }
        }
    }

    // The first section of the name, and in it the first key of the name.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const
    {
        for (const auto& [name, entries] : FSections) {
            if (!SameText(name, section))
                continue;
            for (const auto& [k, value] : entries)
                if (SameText(k, key))
                    return value;
            return std::nullopt;
        }
        return std::nullopt;
    }

    // Every section and key name, for asking the real reader about each.
    std::vector<std::pair<std::string, std::string>> Names() const
    {
        std::vector<std::pair<std::string, std::string>> names;
        for (const auto& [name, entries] : FSections) {
            names.emplace_back(name, "");
            for (const auto& entry : entries)
                names.emplace_back(name, entry.first);
        }
        return names;
    }

private:
    static std::string TrimBlanks(std::string_view s)
    {
        size_t b = 0;
        size_t e = s.size();
        while (b < e && (s[b] == ' ' || s[b] == '\t'))
            ++b;
        while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
            --e;
        return std::string(s.substr(b, e - b));
    }

    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> FSections;
};

// The settings value syntax: blanks, then a signed decimal or a hexadecimal of up to eight digits
// after $, x, X, 0x or 0X; nothing after it; 32 bits.
inline std::optional<int32_t> Integer(std::string_view text)
{
    while (!text.empty() && text[0] == ' ')
        text.remove_prefix(1);
    std::string_view hex;
    if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X'))
        hex = text.substr(1);
    else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        hex = text.substr(2);
    else {
        bool negative = false;
        if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
            negative = text[0] == '-';
            text.remove_prefix(1);
        }
        if (text.empty())
            return std::nullopt;
        // Leading zeros do not count towards the size.
        while (text.size() > 1 && text[0] == '0')
            text.remove_prefix(1);
        if (text.size() > 10)
            return std::nullopt;
        long long value = 0;
        for (char c : text) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (negative)
            value = -value;
        if (value < -2147483648LL || value > 2147483647LL)
            return std::nullopt;
        return static_cast<int32_t>(value);
    }
    if (hex.empty() || hex.size() > 8)
        return std::nullopt;
    uint32_t value = 0;
    for (char c : hex) {
        const std::string_view digits = "0123456789abcdef";
        const size_t d = digits.find(c >= 'A' && c <= 'F' ? static_cast<char>(c + 32) : c);
        if (d == std::string_view::npos)
            return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    return static_cast<int32_t>(value);
}

// A numerology table: the eight rows of section Table (upper-cased), the ten readings.
class Table
{
public:
    explicit Table(const Ini& ini)
    {
        for (int v = 1; v <= 8; ++v)
            FRows[v - 1] = Upper(ini.Value("Table", std::to_string(v)).value_or(""));
        for (int n = 0; n <= 9; ++n)
            FReadings[n] = ini.Value("Numerology", std::to_string(n)).value_or("Unknown");
    }

    // Each character adds the value of every row that holds it, ASCII case ignored; the sum's
    // digits are added until one is left.
    int Number(std::string_view text) const
    {
        uint64_t sum = 0;
        for (char c : text)
            for (int v = 1; v <= 8; ++v)
                if (FRows[v - 1].find(Upper(c)) != std::string::npos)
                    sum += static_cast<uint64_t>(v);
        std::string digits = std::to_string(sum);
        while (digits.size() > 1) {
            uint64_t next = 0;
            for (char d : digits)
                next += static_cast<uint64_t>(d - '0');
            digits = std::to_string(next);
        }
        return digits[0] - '0';
    }
    const std::string& Reading(std::string_view text) const { return FReadings[Number(text)]; }

private:
    std::string FRows[8];
    std::string FReadings[10];
};

} // namespace Ref
