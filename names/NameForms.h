#pragma once
#include <climits>
#include <string_view>

#include "Gender.h"

// How a list line says which characters an entry fits: the forms of a surname by gender, and the
// ages a trait fits. Lines without these marks fit every character, as they always did.

// The form of a surname field that a character of the gender bears. "Smirnov/Smirnova" is
// Smirnov for a man and Smirnova for a woman; "Singh/" only men bear, "/Kaur" only women; a field
// without "/" is the name of both. No gender takes the first form written. Empty when that gender
// does not bear the name.
std::string_view SurnameForm(std::string_view field, TGender gender);

// Whether a surname field reads as a name or its forms: a second "/" ("A/B/C") says neither which
// form is whose nor what the name is, so such a line is drawn for no one.
inline bool ReadsAsSurname(std::string_view field)
{
    const size_t slash = field.find('/');
    return slash == std::string_view::npos || field.find('/', slash + 1) == std::string_view::npos;
}

// Calls f(form) for each form of a surname field: both sides of its "/", or the field as it is.
template <class F> void ForEachSurnameForm(std::string_view field, F&& f)
{
    const size_t slash = field.find('/');
    if (slash == std::string_view::npos) {
        f(field);
        return;
    }
    if (slash > 0)
        f(field.substr(0, slash));
    if (slash + 1 < field.size())
        f(field.substr(slash + 1));
}

// A trait line: "greying|35-" fits ages 35 and over, "freckled|-12" ages up to 12, "stubbled|16-60"
// ages 16 to 60, and shows only the text before the "|". A line without such an ending (one
// number or two joined by "-", either left out, after its last "|") is the text whole and fits
// every age.
struct TTraitLine
{
    std::string_view Text;
    int MinAge = 0;
    int MaxAge = INT_MAX;

    bool Fits(int age) const { return age >= MinAge && age <= MaxAge; }
    // A mark no character's age can fit: its ages reversed ("50-10"), or above the oldest ("999-").
    bool FitsNoAge() const;
};

// The oldest a character can be: ages are drawn below the settings' AgeRange, a byte.
inline constexpr int OldestAge = 254;

TTraitLine ReadTraitLine(std::string_view line);
