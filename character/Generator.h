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

// The message Go shows, instead of generating, when LowAge is not below AgeRange: no age can be
// drawn. LowAge 0 always accepts (every age is then below AgeRange, or 0 when it is 0).
std::optional<std::string> AgeLimitsProblem(const TGenerationLimits& limits, const std::string& settingsName);

// Draws a character and commits it into current: names and physique are prepared first and
// committed together, then the skills and scores are drawn straight into current. An error while
// preparing leaves current unchanged. The caller shows the sheet afterwards. With physical
// attributes and height limits that admit no height (the draw would never end), changes nothing
// and returns the message of HeightLimitsProblem, or of AgeLimitsProblem. A surname is drawn
// among those the gender bears, in the form it bears; a trait among those that fit the age.
// With a culture chosen in db, a culture no name file knows, a gender without first names of it, or
// without a surname of it when the culture has surnames, returns a message and changes nothing; a
// culture without surnames gives an empty one.
[[nodiscard]] std::optional<std::string> GenerateCharacter(const TNameDatabase& db,
                                                           const TGenerationLimits& limits,
                                                           const TGenerateOptions& options,
                                                           TCharacter& current);

// The parts of a character that can be drawn again alone.
enum class TCharacterPart
{
    Forenames,
    Surname,
    Physique,
    Skills,
    Scores
};

// Draws one part of current again and keeps the rest, for the character's own gender. Forenames
// take the options' count; the full name, short name and full name's reading follow new names,
// and each new name gets its reading. Physique obeys the limits as Go does. A message (limits,
// culture) changes nothing: a surname drawn again for a culture without family names is one.
[[nodiscard]] std::optional<std::string> RerollPart(const TNameDatabase& db, const TGenerationLimits& limits,
                                                    const TGenerateOptions& options, TCharacterPart part,
                                                    TCharacter& current);
