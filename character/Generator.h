#pragma once
#include <optional>
#include <string>

#include "Character.h"
#include "GenerationLimits.h"
#include "NameDatabase.h"

// What a draw of a character asks for: the same for Go and Re-roll in the window, the command
// line's generate and reroll, and every character of a batch.
struct TDrawOptions
{
    TGender Gender = TGender::Male;
    int ForenameCount = 1; // 1..10
    bool Physical = false; // draw traits, age and height
    TNameFilter Filter{};  // which names are drawn; empty: every culture and origin
    // Every surname pick starts the random source afresh from its reseed source: the clock, or a
    // batch's seed and the character's place (TRandom::Seed). On, as it has always been: every
    // character drawn so far, the golden pages and each seeded batch, depends on it. Off, a draw
    // follows from the source's state alone.
    bool ReseedAtSurnamePick = true;
};

// What the generator draws with: the lists, the random source every draw comes from, the limits,
// and the settings file's name as the limit messages give it.
struct TDrawSource
{
    const TNameDatabase& Database;
    TRandom& Random;
    const TGenerationLimits& Limits;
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
// With a culture chosen in the filter, a culture no name file knows, a gender without first names of it, or
// without a surname of it when the culture has surnames, returns a message and changes nothing; a
// culture without surnames gives an empty one.
[[nodiscard]] std::optional<std::string> GenerateCharacter(const TDrawSource& source,
                                                           const TDrawOptions& options, TCharacter& current);

// The parts of a character that can be drawn again alone.
enum class TCharacterPart
{
    Forenames,
    Surname,
    Physique,
    Skills,
    Scores
};

// Draws one part of current again and keeps the rest, for the character's own gender (the options'
// is not used). Forenames take the options' count; the full name, short name and full name's reading follow
// new names, and each new name gets its reading. Physique obeys the limits as Go does. A message (limits,
// culture) changes nothing: a surname drawn again for a culture without family names is one.
[[nodiscard]] std::optional<std::string> RerollPart(const TDrawSource& source, const TDrawOptions& options,
                                                    TCharacterPart part, TCharacter& current);
