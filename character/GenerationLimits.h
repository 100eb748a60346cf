#pragma once
#include <cstdint>
#include <string>

// The five limits of section "Options" of the settings file, each kept as its low 8 bits.
struct TGenerationLimits
{
    uint8_t AgeRange = 40;
    uint8_t FemaleTopHeight = 6;
    uint8_t MaleTopHeight = 7;
    uint8_t FemaleLowHeight = 4;
    uint8_t MaleLowHeight = 5;
};

// A missing file, section or key, or a malformed value, gives the default silently.
TGenerationLimits ReadGenerationLimits(const std::string& settingsPath);
