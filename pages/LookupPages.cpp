#include "LookupPages.h"
#include "Numerology.h"
#include "uStrTools.h"

namespace {
TPage NamePage(const TNameSlot& slot, bool withOrigin)
{
    const std::string name = HtmlEscape(slot.Name.View());
    TPage page{"<HTML><HEAD><TITLE>Lookup For " + name + "</TITLE></HEAD><BODY>", "<BODY>",
               "<H1 align=\"center\">" + name + "</H1>"};
    if (withOrigin)
        page.push_back("<P><B>Origin:</B>" + HtmlEscape(slot.Origin.View()) + "</P>");
    page.push_back("<P><B>Meaning:</B>" + HtmlEscape(slot.Meaning.View()) + "</P>");
    page.push_back("<P><B>Numerology:</B>" + HtmlEscape(slot.Numerology.View()) + "</P>");
    page.push_back("</BODY></HTML>");
    return page;
}

// Numerology of the name found, worked out also when nothing was found; then the page, if found.
std::optional<TPage> FinishLookup(const TNameDatabase& db, TNameSlot& slot, bool withOrigin)
{
    slot.Numerology = GetNumerology(db.DataDir(), slot.Name.View(), db.Messages());
    if (slot.Name.Empty())
        return std::nullopt;
    return NamePage(slot, withOrigin);
}
} // namespace

TPage BuildNumerologyPage(std::string_view text, const std::string& dataDir, IMessages& messages)
{
    const std::string shown = HtmlEscape(text);
    TPage page{"<HTML><HEAD><TITLE>Numerology For " + shown + "</TITLE></HEAD><BODY>", "<BODY>",
               "<H1 align=\"center\">" + shown + "</H1>",
               "<P align=\"center\"><I>" + HtmlEscape(GetNumerology(dataDir, text, messages)) + "</I></P>"};
    if (text.find(' ') != std::string_view::npos) {
        TStringList words;
        SplitString(words, text, ' ');
        words.Add({});
        for (const std::string& piece : words.Items()) {
            if (piece.empty())
                continue;
            const std::string_view word = TrimControls(piece);
            page.push_back("<P><B>" + HtmlEscape(word) + "</b> <I>" +
                           HtmlEscape(GetNumerology(dataDir, word, messages)) + "</i></P>");
        }
    }
    page.push_back("</BODY></HTML>");
    return page;
}

std::optional<TPage> BuildSurnameLookupPage(const TNameDatabase& db, std::string_view name)
{
    TNameSlot slot{};
    db.FindSurname(name, slot);
    return FinishLookup(db, slot, true);
}

std::optional<TPage> BuildFirstNameLookupPage(const TNameDatabase& db, std::string_view name,
                                              const std::string& genderPrefix)
{
    TNameSlot slot{};
    db.FindFirstName(name, genderPrefix, slot);
    return FinishLookup(db, slot, false);
}
