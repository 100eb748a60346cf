#pragma once
#include <optional>
#include <string>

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

// The page of a whole name list, every line a row in file order with the numerology of its name;
// nothing when the list file is missing. A surname line without an origin throws EStringListError.
std::optional<TPage> BuildBrowsePage(TBrowseList list, const TNameDatabase& db);
