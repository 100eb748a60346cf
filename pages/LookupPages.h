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
TPage BuildNumerologyPage(std::string_view text, const TNameDatabase& db);

// A name found in its list, with its numerology as a record keeps it. Nothing when the name is not found (or
// the list is missing, which the lookup reports itself).
std::optional<TNameLookup> LookUpSurname(const TNameDatabase& db, std::string_view name);
std::optional<TNameLookup> LookUpFirstName(const TNameDatabase& db, std::string_view name,
                                           const std::string& genderPrefix);

// The page of a surname or first name found in its list; nothing when it is not found (or the
// list is missing, which the lookup reports itself).
// The page of a name found.
TPage BuildNameLookupPage(const TNameLookup& found, bool withOrigin);
std::optional<TPage> BuildSurnameLookupPage(const TNameDatabase& db, std::string_view name);
std::optional<TPage> BuildFirstNameLookupPage(const TNameDatabase& db, std::string_view name,
                                              const std::string& genderPrefix);
