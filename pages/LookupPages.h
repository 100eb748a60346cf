#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "NameDatabase.h"
#include "Page.h"

// The numerology of typed text, and of each of its blank-separated words when it has several.
TPage BuildNumerologyPage(std::string_view text, const TNameDatabase& db);

// The page of a surname or first name found in its list; nothing when it is not found (or the
// list is missing, which the lookup reports itself).
std::optional<TPage> BuildSurnameLookupPage(const TNameDatabase& db, std::string_view name);
std::optional<TPage> BuildFirstNameLookupPage(const TNameDatabase& db, std::string_view name,
                                              const std::string& genderPrefix);
