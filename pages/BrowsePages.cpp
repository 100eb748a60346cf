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

// A field or reading as a row holds it: its first 255 characters.
std::string_view Cut(std::string_view field)
{
    return field.substr(0, FitPrefixLength(field, NameFieldWidth));
}

// One row; numerologyCell is already escaped. Sized first and written in one piece: a long list
// has a row for every line.
std::string Row(const TBrowseKind& kind, std::string_view name, std::string_view origin,
                std::string_view meaning, std::string_view numerologyCell)
{
    constexpr std::string_view RowOpen = "<TR>", RowClose = "</TR>", CellOpen = "<TD>", CellClose = "</TD>";
    const THtmlEscaped nameCell(name), originCell(kind.Surnames ? origin : std::string_view()),
        meaningCell(meaning);
    const size_t cells = kind.Surnames ? 4 : 3;
    std::string row(RowOpen.size() + RowClose.size() + cells * (CellOpen.size() + CellClose.size()) +
                        nameCell.Size() + originCell.Size() + meaningCell.Size() + numerologyCell.size(),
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
    out = write(write(write(out, CellOpen), numerologyCell), CellClose);
    write(out, RowClose);
    return row;
}

TPage PageStart(const TBrowseKind& kind, size_t rows)
{
    TPage page{kind.TitleLine, "<BODY>", "<TABLE border=1>", kind.HeaderRow};
    page.reserve(rows + 6);
    return page;
}

void EndPage(TPage& page)
{
    page.push_back("</TABLE>");
    page.push_back("</BODY></HTML>");
}

// The numerology cells of one page. A table has ten readings however many rows there are, so
// each is cut and escaped once; every row's number is still worked out from its name.
class TNumerologyCells
{
public:
    explicit TNumerologyCells(const TNameDatabase& db) : FDb(db), FTable(db.NumerologyTable())
    {
        if (FTable)
            for (int number = 0; number < 10; ++number)
                FCells[number] = HtmlEscape(Cut(FTable->ReadingOf(number)));
    }
    std::string_view Of(std::string_view name) const
    {
        if (FTable)
            return FCells[FTable->Number(name)];
        // No table: GetNumerology reports it, for every row as for every call.
        FDb.GetNumerology(name);
        return {};
    }

private:
    const TNameDatabase& FDb;
    const TNumerologyTable* FTable;
    std::string FCells[10];
};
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
    const TNumerologyTable* table = db.NumerologyTable();
    std::vector<TNameLookup> rows;
    rows.reserve(entries->size());
    for (TNameEntry& entry : *entries) {
        std::string numerology(table ? Cut(table->Reading(entry.Name)) : Cut(db.GetNumerology(entry.Name)));
        rows.push_back({std::move(entry), std::move(numerology)});
    }
    return rows;
}

TPage BuildBrowsePage(TBrowseList list, const std::vector<TNameLookup>& rows)
{
    const TBrowseKind& kind = BrowseKinds[static_cast<int>(list)];
    TPage page = PageStart(kind, rows.size());
    for (const TNameLookup& found : rows)
        page.push_back(Row(kind, found.Entry.Name, found.Entry.Origin, found.Entry.Meaning,
                           HtmlEscape(found.Numerology)));
    EndPage(page);
    return page;
}

std::optional<TPage> BuildBrowsePage(TBrowseList list, const TNameDatabase& db)
{
    // Straight from the lines of the file: no entry or reading is copied on the way to its row.
    const TBrowseKind& kind = BrowseKinds[static_cast<int>(list)];
    const TNonEmptyLines* lines = db.List(kind.FileName);
    if (!lines)
        return std::nullopt;
    const TNumerologyCells numerology(db);
    TPage page = PageStart(kind, lines->Count());
    ForEachLine(lines->Text(), [&](std::string_view line) {
        if (line.empty())
            return true;
        const TLineFields fields(line);
        const std::string_view name = Cut(fields[0]);
        if (kind.Surnames)
            page.push_back(Row(kind, name, Cut(fields[1]), Cut(fields[2]), numerology.Of(name)));
        else
            page.push_back(Row(kind, name, {}, Cut(fields[1]), numerology.Of(name)));
        return true;
    });
    EndPage(page);
    return page;
}
