#include "BrowsePages.h"

#include <QString>

#include <algorithm>

#include "ByteText.h"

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
constexpr TBrowseColumn FirstNameColumns[] = {{"Name", 10}, {"Meaning", 0}, {"Numerology", 80}};
constexpr TBrowseColumn SurnameColumns[] = {{"Name", 10}, {"Origin", 10}, {"Meaning", 0}, {"Numerology", 80}};

std::string_view Field(TBrowseList list, const TBrowseRow& row, size_t column)
{
    // First-name pages have no origin column.
    if (!BrowseHasOrigin(list) && column > 0)
        ++column;
    const std::string_view TBrowseRow::*const Fields[] = {&TBrowseRow::Name, &TBrowseRow::Origin,
                                                          &TBrowseRow::Meaning, &TBrowseRow::Numerology};
    return row.*Fields[column];
}

// The blanks HTML reads a run of as one: every space but the no-break space, which shows as a space.
bool IsHtmlBlank(QChar c)
{
    return c.isSpace() && c != QChar::Nbsp;
}

// Most fields are plain ASCII words with single spaces between them, read as they stand.
bool ReadsAsItStands(std::string_view text)
{
    char before = ' ';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || (u >= '\t' && u <= '\r') || (c == ' ' && before == ' '))
            return false;
        before = c;
    }
    return true;
}

void AppendCellText(std::string_view field, std::string& out)
{
    if (ReadsAsItStands(field)) {
        out += field;
        return;
    }
    // Decoded where the page has it, after a tag: at the start of a text a byte-order mark would be
    // taken for one.
    const QString text = DecodeBytes(">" + std::string(field)).mid(1);
    QString read;
    read.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        if (IsHtmlBlank(c)) {
            blank = !read.isEmpty();
            continue;
        }
        if (blank)
            read += u' ';
        blank = false;
        read += c == QChar::Nbsp ? QChar(u' ') : c;
    }
    // A blank at the end stays.
    if (blank)
        read += u' ';
    out += read.toStdString();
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

std::vector<TBrowseColumn> BrowseColumns(TBrowseList list)
{
    if (BrowseHasOrigin(list))
        return {std::begin(SurnameColumns), std::end(SurnameColumns)};
    return {std::begin(FirstNameColumns), std::end(FirstNameColumns)};
}

std::string BrowseCellText(TBrowseList list, const TBrowseRow& row, size_t column)
{
    std::string text;
    AppendCellText(Field(list, row, column), text);
    return text;
}

std::string BrowseRowText(TBrowseList list, const TBrowseRow& row)
{
    std::string text;
    const size_t columns = BrowseHasOrigin(list) ? 4 : 3;
    for (size_t column = 0; column < columns; ++column) {
        if (column > 0)
            text += '\n';
        AppendCellText(Field(list, row, column), text);
    }
    return text;
}

std::string BrowsePageText(TBrowseList list, const std::vector<TBrowseRow>& rows)
{
    const size_t columns = BrowseHasOrigin(list) ? 4 : 3;
    size_t size = 64;
    for (const TBrowseRow& row : rows)
        size += columns + row.Name.size() + row.Origin.size() + row.Meaning.size() + row.Numerology.size();
    std::string text;
    text.reserve(size);
    for (const TBrowseColumn& column : BrowseColumns(list)) {
        text += '\n';
        text += column.Title;
    }
    for (const TBrowseRow& row : rows)
        for (size_t column = 0; column < columns; ++column) {
            text += '\n';
            AppendCellText(Field(list, row, column), text);
        }
    text += '\n';
    return text;
}
