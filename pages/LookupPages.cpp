#include "LookupPages.h"
#include "Utf8.h"
#include "uStrTools.h"

namespace {
TPage NamePage(const TNameEntry& entry, const std::string& numerology, bool withOrigin)
{
    const std::string name = HtmlEscape(entry.Name);
    TPage page{"<HTML><HEAD><TITLE>Lookup For " + name + "</TITLE></HEAD><BODY>", "<BODY>",
               "<H1 align=\"center\">" + name + "</H1>"};
    if (withOrigin)
        page.push_back("<P><B>Origin:</B>" + HtmlEscape(entry.Origin) + "</P>");
    page.push_back("<P><B>Meaning:</B>" + HtmlEscape(entry.Meaning) + "</P>");
    page.push_back("<P><B>Numerology:</B>" + HtmlEscape(numerology) + "</P>");
    page.push_back("</BODY></HTML>");
    return page;
}

// Numerology of the name found, worked out also when nothing was found; then the page, if found.
std::optional<TPage> FinishLookup(const TNameDatabase& db, const TNameEntry& entry, bool withOrigin)
{
    std::string numerology = db.GetNumerology(entry.Name);
    // Kept as a record keeps it.
    numerology.resize(FitPrefixLength(numerology, NameFieldWidth));
    if (entry.Name.empty())
        return std::nullopt;
    return NamePage(entry, numerology, withOrigin);
}
} // namespace

TPage BuildNumerologyPage(std::string_view text, const TNameDatabase& db)
{
    const std::string shown = HtmlEscape(text);
    TPage page{"<HTML><HEAD><TITLE>Numerology For " + shown + "</TITLE></HEAD><BODY>", "<BODY>",
               "<H1 align=\"center\">" + shown + "</H1>",
               "<P align=\"center\"><I>" + HtmlEscape(db.GetNumerology(text)) + "</I></P>"};
    if (text.find(' ') != std::string_view::npos) {
        TStringList words;
        SplitString(words, text, ' ');
        words.Add({});
        for (const std::string& piece : words.Items()) {
            if (piece.empty())
                continue;
            const std::string_view word = TrimControls(piece);
            page.push_back("<P><B>" + HtmlEscape(word) + "</b> <I>" + HtmlEscape(db.GetNumerology(word)) +
                           "</i></P>");
        }
    }
    page.push_back("</BODY></HTML>");
    return page;
}

std::optional<TPage> BuildSurnameLookupPage(const TNameDatabase& db, std::string_view name)
{
    TNameEntry entry;
    db.FindSurname(name, entry);
    return FinishLookup(db, entry, true);
}

std::optional<TPage> BuildFirstNameLookupPage(const TNameDatabase& db, std::string_view name,
                                              const std::string& genderPrefix)
{
    TNameEntry entry;
    db.FindFirstName(name, genderPrefix, entry);
    return FinishLookup(db, entry, false);
}
