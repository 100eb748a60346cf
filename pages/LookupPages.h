#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "NameDatabase.h"
#include "Page.h"

// The numerology of typed text, and of each of its blank-separated words when it has several.
struct TNumerologyLookup
{
    std::string Text;
    std::string Numerology;
    std::vector<std::pair<std::string, std::string>> Words; // word, its numerology
};
TNumerologyLookup LookUpNumerology(std::string_view text, const TNameDatabase& db);
TPage BuildNumerologyPage(const TNumerologyLookup& lookup);

// A name found in its list, with its numerology as a record keeps it. Nothing when the name is not
// found (or the list is missing, which the lookup reports itself).
std::optional<TNameLookup> LookUpSurname(const TNameDatabase& db, std::string_view name);
std::optional<TNameLookup> LookUpFirstName(const TNameDatabase& db, std::string_view name,
                                           const std::string& genderPrefix);

// The page of a name found: a surname's shows its origin.
TPage BuildNameLookupPage(const TNameLookup& found, bool withOrigin);
