#include "GenerationLimits.h"
#include "ProfileIni.h"

TGenerationLimits ReadGenerationLimits(const std::string& settingsPath)
{
    const TProfileIni ini = TProfileIni::FromFile(settingsPath);
    TGenerationLimits limits;
    // Read in this order, as the settings file documents them.
    for (auto [key, field] : {std::pair{"AgeRange", &TGenerationLimits::AgeRange},
                              std::pair{"FemaleTopHeight", &TGenerationLimits::FemaleTopHeight},
                              std::pair{"MaleTopHeight", &TGenerationLimits::MaleTopHeight},
                              std::pair{"FemaleLowHeight", &TGenerationLimits::FemaleLowHeight},
                              std::pair{"MaleLowHeight", &TGenerationLimits::MaleLowHeight}})
        limits.*field = static_cast<uint8_t>(ini.ReadInteger("Options", key, limits.*field));
    return limits;
}
