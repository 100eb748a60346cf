#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An INI file read the way the Windows profile functions read one: section and key names match
// without regard to case, values are trimmed of blanks and cut at 2047 characters, the first
// section and key of a name win. Parsed once, then queried in memory.
class TProfileIni
{
public:
    TProfileIni() = default;
    static TProfileIni FromText(std::string_view text);
    // A missing or unreadable file reads as an empty one, as the profile functions do.
    static TProfileIni FromFile(const std::string& path);

    // The value of key, nothing when the section or key is missing.
    std::optional<std::string> ReadValue(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, const std::string& def) const;

private:
    struct TEntry
    {
        std::string Key;
        std::string Value;
    };
    struct TSection
    {
        std::string Name;
        std::vector<TEntry> Entries;
    };
    const TSection* FindSection(std::string_view name) const;
    std::vector<TSection> FSections;
};

inline constexpr size_t ProfileValueMax = 2047;

// Optionally signed decimal, or hexadecimal after "$", "x", "X", "0x" or "0X" (up to 8 digits,
// no sign); leading blanks skipped; nothing may follow; 32-bit range.
std::optional<int32_t> ParseProfileInteger(std::string_view text);
