#include "BrowsePages.h"
#include "Utf8.h"

namespace {
struct TBrowseKind
{
    const char* FileName;
    const char* TitleLine;
    const char* HeaderRow;
    bool Surnames;
};

constexpr TBrowseKind BrowseKinds[] = {
    {"Male_Names.dat", "<HTML><HEAD><TITLE>Browse Male Names</TITLE></HEAD>",
     "<TR bgcolor=\"Silver\" align=\"center\"><TD width=10%><B>Name</B></TD><TD><B>Meaning</B></TD>"
     "<TD width=80%><B>Numerology</B></TD></TR>",
     false},
    {"Female_Names.dat", "<HTML><HEAD><TITLE>Browse Female Names</TITLE></HEAD>",
     "<TR bgcolor=\"Silver\" align=\"center\"><TD width=10%><B>Name</B></TD><TD><B>Meaning</B></TD>"
     "<TD width=80%><B>Numerology</B></TD></TR>",
     false},
    {"LastNames.dat", "<HTML><HEAD><TITLE>Browse Surnames</TITLE></HEAD>",
     "<TR bgcolor=\"Silver\" align=\"center\"><TD width=10%><B>Name</B></TD><TD width=10%><B>Origin</B></TD>"
     "<TD><B>Meaning</B></TD><TD width=80%><B>Numerology</B></TD></TR>",
     true},
    {"Names.dat", "<HTML><HEAD><TITLE>Browse Names</TITLE></HEAD>",
     "<TR bgcolor=\"Silver\" align=\"center\"><TD width=10%><B>Name</B></TD><TD><B>Meaning</B></TD>"
     "<TD width=80%><B>Numerology</B></TD></TR>",
     false},
};

// A reading as a row holds it: its first 255 characters.
std::string_view Cut(std::string_view field)
{
    return field.substr(0, FitPrefixLength(field, NameFieldWidth));
}

std::string Cell(std::string_view text)
{
    return "<TD>" + HtmlEscape(text) + "</TD>";
}
} // namespace

const char* BrowseFileName(TBrowseList list)
{
    return BrowseKinds[static_cast<int>(list)].FileName;
}

bool BrowseHasOrigin(TBrowseList list)
{
    return BrowseKinds[static_cast<int>(list)].Surnames;
}

std::optional<std::vector<TNameLookup>> BrowseRows(TBrowseList list, const TNameDatabase& db)
{
    const TBrowseKind& kind = BrowseKinds[static_cast<int>(list)];
    auto entries = db.Entries(kind.FileName, kind.Surnames);
    if (!entries)
        return std::nullopt;
    std::vector<TNameLookup> rows;
    rows.reserve(entries->size());
    for (TNameEntry& entry : *entries) {
        std::string numerology(Cut(db.GetNumerology(entry.Name)));
        rows.push_back({std::move(entry), std::move(numerology)});
    }
    return rows;
}

TPage BuildBrowsePage(TBrowseList list, const std::vector<TNameLookup>& rows)
{
    const TBrowseKind& kind = BrowseKinds[static_cast<int>(list)];
    TPage page{kind.TitleLine, "<BODY>", "<TABLE border=1>", kind.HeaderRow};
    page.reserve(rows.size() + 6);
    for (const TNameLookup& found : rows) {
        std::string row = "<TR>" + Cell(found.Entry.Name);
        if (kind.Surnames)
            row += Cell(found.Entry.Origin);
        row += Cell(found.Entry.Meaning) + Cell(found.Numerology) + "</TR>";
        page.push_back(std::move(row));
    }
    page.push_back("</TABLE>");
    page.push_back("</BODY></HTML>");
    return page;
}

std::optional<TPage> BuildBrowsePage(TBrowseList list, const TNameDatabase& db)
{
    const auto rows = BrowseRows(list, db);
    if (!rows)
        return std::nullopt;
    return BuildBrowsePage(list, *rows);
}
