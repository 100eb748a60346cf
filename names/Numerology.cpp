#include "Numerology.h"
#include "ListFile.h"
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
        std::array<bool, 256> inRow{};
        for (char c : ini.ReadString("Table", std::to_string(value), std::string()))
            inRow[static_cast<unsigned char>(UpCaseChar(c))] = true;
        for (int c = 0; c < 256; ++c)
            if (inRow[static_cast<unsigned char>(UpCaseChar(static_cast<char>(c)))])
                values[static_cast<size_t>(c)] += static_cast<uint32_t>(value);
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
    if (!FileExists(path)) {
        messages.ShowMessage("ERROR");
        return {};
    }
    const TProfileIni ini = TProfileIni::FromFile(path);
    const TValueTable values = BuildValueTable(ini);
    uint64_t sum = 0;
    for (char c : text)
        sum += values[static_cast<unsigned char>(c)];
    while (sum >= 10)
        sum = DigitSum(sum);
    return ini.ReadString("Numerology", std::to_string(sum), "Unknown");
}
