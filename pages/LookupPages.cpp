#include "LookupPages.h"
#include "Utf8.h"
#include "uStrTools.h"

namespace {
// Numerology of the name found, worked out also when nothing was found.
std::optional<TNameLookup> FinishLookup(const TNameDatabase& db, TNameEntry entry)
{
    std::string numerology(Kept(db.GetNumerology(entry.Name)));
    if (entry.Name.empty())
        return std::nullopt;
    return TNameLookup{std::move(entry), std::move(numerology)};
}
} // namespace

TPage BuildNameLookupPage(const TNameLookup& found, bool withOrigin)
{
    const std::string name = HtmlEscape(found.Entry.Name);
    TPage page = StartPage("Lookup For " + name);
    page.push_back("<H1 align=\"center\">" + name + "</H1>");
    if (withOrigin)
        page.push_back("<P><B>Origin:</B>" + HtmlEscape(found.Entry.Origin) + "</P>");
    page.push_back("<P><B>Meaning:</B>" + HtmlEscape(found.Entry.Meaning) + "</P>");
    page.push_back("<P><B>Numerology:</B>" + HtmlEscape(found.Numerology) + "</P>");
    page.push_back("</BODY></HTML>");
    return page;
}

TNumerologyLookup LookUpNumerology(std::string_view text, const TNameDatabase& db)
{
    TNumerologyLookup lookup{std::string(text), db.GetNumerology(text), {}};
    if (text.find(' ') != std::string_view::npos) {
        ForEachField(text, ' ', [&](std::string_view piece) {
            if (!piece.empty()) {
                const std::string_view word = TrimControls(piece);
                lookup.Words.emplace_back(word, db.GetNumerology(word));
            }
            return true;
        });
    }
    return lookup;
}

TPage BuildNumerologyPage(const TNumerologyLookup& lookup)
{
    const std::string shown = HtmlEscape(lookup.Text);
    TPage page = StartPage("Numerology For " + shown);
    page.push_back("<H1 align=\"center\">" + shown + "</H1>");
    page.push_back("<P align=\"center\"><I>" + HtmlEscape(lookup.Numerology) + "</I></P>");
    for (const auto& [word, numerology] : lookup.Words)
        page.push_back("<P><B>" + HtmlEscape(word) + "</b> <I>" + HtmlEscape(numerology) + "</i></P>");
    page.push_back("</BODY></HTML>");
    return page;
}

std::optional<TNameLookup> LookUpSurname(const TNameDatabase& db, std::string_view name)
{
    TNameEntry entry;
    db.FindSurname(name, entry);
    return FinishLookup(db, std::move(entry));
}

std::optional<TNameLookup> LookUpFirstName(const TNameDatabase& db, std::string_view name,
                                           const std::string& genderPrefix)
{
    TNameEntry entry;
    db.FindFirstName(name, genderPrefix, entry);
    return FinishLookup(db, std::move(entry));
}
