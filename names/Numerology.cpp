#include "Numerology.h"
#include "Errors.h"
#include "Files.h"
#include "ProfileIni.h"
#include "uStrTools.h"

namespace {
constexpr int TableRows = 8;

uint64_t DigitSum(uint64_t n)
{
    uint64_t sum = 0;
    for (; n > 0; n /= 10)
        sum += n % 10;
    return sum;
}
} // namespace

TNumerologyTable::TNumerologyTable(std::string_view iniText)
{
    const TProfileIni ini = TProfileIni::FromText(iniText);
    for (int value = 1; value <= TableRows; ++value) {
        // A member counts once per row, and a letter stands for both of its cases.
        std::array<bool, 256> inRow{};
        for (char c : ini.ReadString("Table", std::to_string(value), std::string())) {
            const auto upper = static_cast<unsigned char>(UpCaseChar(c));
            if (inRow[upper])
                continue;
            inRow[upper] = true;
            FValues[upper] += static_cast<uint32_t>(value);
            if (upper >= 'A' && upper <= 'Z')
                FValues[upper - 'A' + 'a'] += static_cast<uint32_t>(value);
        }
    }
    // A reduced sum is a single digit.
    for (size_t sum = 0; sum < FReadings.size(); ++sum)
        FReadings[sum] = ini.ReadString("Numerology", std::to_string(sum), "Unknown");
}

int TNumerologyTable::Number(std::string_view text) const
{
    uint64_t sum = 0;
    for (char c : text)
        sum += FValues[static_cast<unsigned char>(c)];
    while (sum >= 10)
        sum = DigitSum(sum);
    return static_cast<int>(sum);
}

std::optional<TNumerologyTable> ReadNumerologyTable(const std::string& dataDir, std::string* readError)
{
    std::optional<std::string> bytes;
    try {
        bytes = ReadFileIfExists(dataDir + NumerologyFileName);
    } catch (const EFOpenError& e) {
        bytes.emplace();
        if (readError)
            *readError = e.what();
    }
    if (!bytes)
        return std::nullopt;
    return TNumerologyTable(*bytes);
}
