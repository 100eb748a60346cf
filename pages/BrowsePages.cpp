#include "BrowsePages.h"

#include <algorithm>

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

// One row, sized first and written in one piece: a long list has a row for every line.
std::string Row(const TBrowseKind& kind, const TBrowseRow& entry)
{
    constexpr std::string_view RowOpen = "<TR>", RowClose = "</TR>", CellOpen = "<TD>", CellClose = "</TD>";
    const THtmlEscaped nameCell(entry.Name), originCell(kind.Surnames ? entry.Origin : std::string_view()),
        meaningCell(entry.Meaning), numerologyCell(entry.Numerology);
    const size_t cells = kind.Surnames ? 4 : 3;
    std::string row(RowOpen.size() + RowClose.size() + cells * (CellOpen.size() + CellClose.size()) +
                        nameCell.Size() + originCell.Size() + meaningCell.Size() + numerologyCell.Size(),
                    '\0');
    const auto write = [](char* out, std::string_view text) {
        return std::copy(text.begin(), text.end(), out);
    };
    const auto cell = [&](char* out, const THtmlEscaped& text) {
        return write(text.WriteTo(write(out, CellOpen)), CellClose);
    };
    char* out = write(row.data(), RowOpen);
    out = cell(out, nameCell);
    if (kind.Surnames)
        out = cell(out, originCell);
    out = cell(out, meaningCell);
    out = cell(out, numerologyCell);
    write(out, RowClose);
    return row;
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

std::optional<std::vector<TBrowseRow>> BrowseRows(TBrowseList list, const TNameDatabase& db)
{
    const TBrowseKind& kind = BrowseKinds[static_cast<int>(list)];
    const TNonEmptyLines* lines = db.List(kind.FileName);
    if (!lines)
        return std::nullopt;
    const TNumerologyTable* table = db.NumerologyTable();
    std::vector<TBrowseRow> rows;
    rows.reserve(lines->Count());
    ForEachLine(lines->Text(), [&](std::string_view line) {
        if (line.empty())
            return true;
        const TLineFields fields(line);
        TBrowseRow row;
        row.Name = Kept(fields[0]);
        if (kind.Surnames) {
            row.Origin = Kept(fields[1]);
            row.Meaning = Kept(fields[2]);
        } else {
            row.Meaning = Kept(fields[1]);
        }
        // A table has ten readings however many rows there are: each row's is a view of one.
        if (table)
            row.Numerology = Kept(table->Reading(row.Name));
        else
            db.GetNumerology(row.Name); // reports the missing table, for every row as for every call
        rows.push_back(row);
        return true;
    });
    return rows;
}

TPage BuildBrowsePage(TBrowseList list, const std::vector<TBrowseRow>& rows)
{
    const TBrowseKind& kind = BrowseKinds[static_cast<int>(list)];
    TPage page{kind.TitleLine, "<BODY>", "<TABLE border=1>", kind.HeaderRow};
    page.reserve(rows.size() + 6);
    for (const TBrowseRow& row : rows)
        page.push_back(Row(kind, row));
    page.push_back("</TABLE>");
    page.push_back("</BODY></HTML>");
    return page;
}
