#include "Numerology.h"
#include "Errors.h"
#include "ListText.h"
#include "ProfileIni.h"
#include "uStrTools.h"

#include <array>
#include <cstdint>

namespace {
constexpr int TableRows = 8;

// What each byte adds to the sum: the values of all rows that hold it, ignoring the case of
// ASCII letters. Built once per call instead of reading the eight rows for every character.
using TValueTable = std::array<uint32_t, 256>;

TValueTable BuildValueTable(const TProfileIni& ini)
{
    TValueTable values{};
    for (int value = 1; value <= TableRows; ++value) {
        // A member counts once per row, and a letter stands for both of its cases.
        std::array<bool, 256> inRow{};
        for (char c : ini.ReadString("Table", std::to_string(value), std::string())) {
            const auto upper = static_cast<unsigned char>(UpCaseChar(c));
            if (inRow[upper])
                continue;
            inRow[upper] = true;
            values[upper] += static_cast<uint32_t>(value);
            if (upper >= 'A' && upper <= 'Z')
                values[upper - 'A' + 'a'] += static_cast<uint32_t>(value);
        }
    }
    return values;
}

uint64_t DigitSum(uint64_t n)
{
    uint64_t sum = 0;
    for (; n > 0; n /= 10)
        sum += n % 10;
    return sum;
}
} // namespace

std::string GetNumerology(const std::string& dataDir, std::string_view text, IMessages& messages)
{
    const std::string path = dataDir + "Numerology.ini";
    std::optional<std::string> bytes;
    try {
        bytes = ReadFileIfExists(path);
    } catch (const EFOpenError&) {
        // The profile functions read a file they cannot open as an empty one.
        bytes.emplace();
    }
    if (!bytes) {
        messages.ShowMessage("ERROR");
        return {};
    }
    const TProfileIni ini = TProfileIni::FromText(*bytes);
    const TValueTable values = BuildValueTable(ini);
    uint64_t sum = 0;
    for (char c : text)
        sum += values[static_cast<unsigned char>(c)];
    while (sum >= 10)
        sum = DigitSum(sum);
    return ini.ReadString("Numerology", std::to_string(sum), "Unknown");
}
