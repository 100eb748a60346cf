#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The limits of section "Options" of the settings file, each kept as its low 8 bits.
struct TGenerationLimits
{
    uint8_t AgeRange = 40;
    uint8_t FemaleTopHeight = 6;
    uint8_t MaleTopHeight = 7;
    uint8_t FemaleLowHeight = 4;
    uint8_t MaleLowHeight = 5;
    uint8_t LowAge = 0; // the least age drawn

    // Each value as the file writes it, for the keys it has: what the user typed, for messages
    // about a limit whose value in use is another (-1 is kept as 255).
    std::optional<std::string> AgeRangeText;
    std::optional<std::string> FemaleTopHeightText;
    std::optional<std::string> MaleTopHeightText;
    std::optional<std::string> FemaleLowHeightText;
    std::optional<std::string> MaleLowHeightText;
    std::optional<std::string> LowAgeText;
};

// How a message names a limit: its value in use, and beside it the value as the file writes it
// when that reads as another number or as none ("255 in use; \"-1\" in the file").
std::string DescribeLimit(uint8_t inUse, const std::optional<std::string>& written);

// A missing file, section or key, or a malformed value, gives the default silently.
TGenerationLimits ReadGenerationLimits(const std::string& settingsPath);
