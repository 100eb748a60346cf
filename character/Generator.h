#pragma once
#include <optional>
#include <string>

#include "Character.h"
#include "GenerationLimits.h"
#include "NameDatabase.h"

struct TGenerateOptions
{
    TGender Gender = TGender::Male;
    int ForenameCount = 1; // 1..10
    bool Physical = false; // draw traits, age and height
    // The settings file's name as the height-limit message gives it.
    std::string SettingsName = "tessarin.ini";
};

// The message Go shows, instead of generating, when the height limits for the gender admit no
// height (they would make the draw loop for ever); empty when they are sound. settingsName is the
// settings file's name as the user should look for it.
std::optional<std::string> HeightLimitsProblem(const TGenerationLimits& limits, TGender gender,
                                               const std::string& settingsName);

// Draws a character and commits it into current: names and physique are prepared first and
// committed together, then the skills and scores are drawn straight into current. An error while
// preparing leaves current unchanged. The caller shows the sheet afterwards. With physical
// attributes and height limits that admit no height (the draw would never end), changes nothing
// and returns the message of HeightLimitsProblem.
[[nodiscard]] std::optional<std::string> GenerateCharacter(const TNameDatabase& db,
                                                           const TGenerationLimits& limits,
                                                           const TGenerateOptions& options,
                                                           TCharacter& current);
