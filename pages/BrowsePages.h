#pragma once
#include <optional>
#include <string>
#include <string_view>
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

// One entry of a whole list: its fields and the numerology of its name as a record keeps them.
// Views into the list file and the numerology table of the database that read them: a long list
// is shown without a copy of any of its texts.
struct TBrowseRow
{
    std::string_view Name;
    std::string_view Origin; // surnames only
    std::string_view Meaning;
    std::string_view Numerology;
};

// The rows of a whole name list, every non-empty line in file order; nothing when the list file is
// missing. A surname line without an origin throws EStringListError.
std::optional<std::vector<TBrowseRow>> BrowseRows(TBrowseList list, const TNameDatabase& db);
// The page of those rows.
TPage BuildBrowsePage(TBrowseList list, const std::vector<TBrowseRow>& rows);

// The page's columns, for a view that shows the rows itself: the title and the share of the
// table's width the page asks for (0: none).
struct TBrowseColumn
{
    const char* Title;
    int Percent;
};
std::vector<TBrowseColumn> BrowseColumns(TBrowseList list);

// The text of a cell as the page shows it, as UTF-8: the field's bytes decoded as a page's are, a
// run of blanks read as one blank and none at the start, as HTML reads text.
std::string BrowseCellText(TBrowseList list, const TBrowseRow& row, size_t column);
// A row's cells, one to a line: what Copy gives of a row.
std::string BrowseRowText(TBrowseList list, const TBrowseRow& row);
// The text of the whole page as its view copies it: each cell of the header and of every row on a
// line of its own, after a line break, and one more at the end.
std::string BrowsePageText(TBrowseList list, const std::vector<TBrowseRow>& rows);
