#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The letter values and readings of a "Numerology.ini", parsed once.
class TNumerologyTable
{
public:
    // The table of an INI text; a text without the sections reads every text as "Unknown".
    explicit TNumerologyTable(std::string_view iniText);

    // The number of text: the values of its letters added up, the sum's digits added until one
    // digit is left (0 to 9).
    int Number(std::string_view text) const;
    const std::string& ReadingOf(int number) const { return FReadings[static_cast<size_t>(number)]; }
    // The reading of text's number.
    const std::string& Reading(std::string_view text) const { return ReadingOf(Number(text)); }

private:
    // What each byte adds to the sum: the values of all rows that hold it, ignoring the case of
    // ASCII letters.
    std::array<uint32_t, 256> FValues{};
    std::array<std::string, 10> FReadings;
};

// The table of "Numerology.ini" in dataDir, nothing when there is no such file. A file that cannot
// be read reads as an empty one, as the profile functions read it; why it could not is put in
// readError when one is given.
std::optional<TNumerologyTable> ReadNumerologyTable(const std::string& dataDir,
                                                    std::string* readError = nullptr);

// The table file as a database names it, and what is shown when it is missing.
inline constexpr char NumerologyFileName[] = "Numerology.ini";
inline constexpr char NumerologyMissingMessage[] = "ERROR";
