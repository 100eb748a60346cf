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

// A field as the row holds it: its first 255 characters.
std::string_view Cut(std::string_view field)
{
    return field.substr(0, FitPrefixLength(field, 255));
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

std::optional<TPage> BuildBrowsePage(TBrowseList list, const TNameDatabase& db)
{
    const TBrowseKind& kind = BrowseKinds[static_cast<int>(list)];
    const auto entries = db.Entries(kind.FileName, kind.Surnames);
    if (!entries)
        return std::nullopt;

    TPage page{kind.TitleLine, "<BODY>", "<TABLE border=1>", kind.HeaderRow};
    page.reserve(entries->size() + 6);
    for (const TNameEntry& entry : *entries) {
        std::string row = "<TR>" + Cell(entry.Name);
        if (kind.Surnames)
            row += Cell(entry.Origin);
        row += Cell(entry.Meaning) + Cell(Cut(db.GetNumerology(entry.Name))) + "</TR>";
        page.push_back(std::move(row));
    }
    page.push_back("</TABLE>");
    page.push_back("</BODY></HTML>");
    return page;
}
