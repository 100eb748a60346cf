#include "BrowsePages.h"
#include "Utf8.h"
#include "uStrTools.h"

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

std::optional<TPage> BuildBrowsePage(TBrowseList list, const TNameDatabase& db)
{
    const TBrowseKind& kind = BrowseKinds[static_cast<int>(list)];
    const TNonEmptyLines* lines = db.List(kind.FileName);
    if (!lines)
        return std::nullopt;

    TPage page{kind.TitleLine, "<BODY>", "<TABLE border=1>", kind.HeaderRow};
    page.reserve(lines->Count() + 6);
    TStringList fields;
    ForEachLine(lines->Text(), [&](std::string_view line) {
        // An empty line is no entry.
        if (line.empty())
            return true;
        SplitString(fields, line, '|');
        fields.Add({});
        const std::string_view name = Cut(fields[0]);
        const std::string numerology = db.GetNumerology(name);
        std::string row = "<TR>" + Cell(name);
        if (kind.Surnames)
            row += Cell(Cut(fields[1])) + Cell(Cut(fields[2]));
        else
            row += Cell(Cut(fields[1]));
        row += Cell(Cut(numerology)) + "</TR>";
        page.push_back(std::move(row));
        return true;
    });
    page.push_back("</TABLE>");
    page.push_back("</BODY></HTML>");
    return page;
}
