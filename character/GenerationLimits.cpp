#include "GenerationLimits.h"
#include "ProfileIni.h"
#include "Utf8.h"

namespace {
struct TLimitKey
{
    const char* Key;
    uint8_t TGenerationLimits::*Value;
    std::optional<std::string> TGenerationLimits::*Text;
};

// Read in this order, as the settings file documents them.
constexpr TLimitKey LimitKeys[] = {
    {"AgeRange", &TGenerationLimits::AgeRange, &TGenerationLimits::AgeRangeText},
    {"FemaleTopHeight", &TGenerationLimits::FemaleTopHeight, &TGenerationLimits::FemaleTopHeightText},
    {"MaleTopHeight", &TGenerationLimits::MaleTopHeight, &TGenerationLimits::MaleTopHeightText},
    {"FemaleLowHeight", &TGenerationLimits::FemaleLowHeight, &TGenerationLimits::FemaleLowHeightText},
    {"MaleLowHeight", &TGenerationLimits::MaleLowHeight, &TGenerationLimits::MaleLowHeightText},
    {"LowAge", &TGenerationLimits::LowAge, &TGenerationLimits::LowAgeText},
};

// A written value longer than this is shown cut, with "...".
constexpr size_t ShownTextMax = 40;
} // namespace

TGenerationLimits ReadGenerationLimits(const std::string& settingsPath)
{
    const TProfileIni ini = TProfileIni::FromFile(settingsPath);
    TGenerationLimits limits;
    for (const TLimitKey& key : LimitKeys) {
        limits.*key.Text = ini.ReadValue("Options", key.Key);
        if (const std::optional<std::string>& text = limits.*key.Text)
            if (const std::optional<int32_t> value = ParseProfileInteger(*text))
                limits.*key.Value = static_cast<uint8_t>(*value);
    }
    return limits;
}

std::string DescribeLimit(uint8_t inUse, const std::optional<std::string>& written)
{
    const std::string value = std::to_string(inUse);
    if (!written || ParseProfileInteger(*written) == int32_t(inUse))
        return value;
    std::string shown = written->substr(0, FitPrefixLength(*written, ShownTextMax));
    if (shown.size() < written->size())
        shown += "...";
    return value + " in use; \"" + shown + "\" in the file";
}
