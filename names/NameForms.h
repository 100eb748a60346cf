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
};

TTraitLine ReadTraitLine(std::string_view line);
