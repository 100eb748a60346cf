#pragma once
#include <optional>
#include <string>
#include <vector>

#include "NameDatabase.h"
#include "Page.h"

enum class TBrowseList
{
    Male,
    Female,
    Surnames,
    Any // the first names for no gender
};

// The list file a browse shows, and whether its lines carry an origin.
const char* BrowseFileName(TBrowseList list);
bool BrowseHasOrigin(TBrowseList list);

// The rows of a whole name list, every line in file order with the numerology of its name;
// nothing when the list file is missing. A surname line without an origin throws EStringListError.
std::optional<std::vector<TNameLookup>> BrowseRows(TBrowseList list, const TNameDatabase& db);
// The page of those rows.
TPage BuildBrowsePage(TBrowseList list, const std::vector<TNameLookup>& rows);
// Both: nothing when the list file is missing.
std::optional<TPage> BuildBrowsePage(TBrowseList list, const TNameDatabase& db);
