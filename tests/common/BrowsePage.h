#pragma once
#include <optional>

#include "BrowsePages.h"

// A browse as a command makes it: the list's rows read from db, then their page; nothing when the
// list file is missing.
inline std::optional<TPage> BrowsePage(TBrowseList list, const TNameDatabase& db)
{
    const auto rows = BrowseRows(list, db);
    if (!rows)
        return std::nullopt;
    return BuildBrowsePage(list, *rows);
}
