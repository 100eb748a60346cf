#include "Formats.h"
#include "ByteText.h"
#include "CharacterSheet.h"
#include "PageOutput.h"
#include "Utf8.h"

namespace {
struct TTraitField
{
    const char* Key;   // JSON
    const char* Label; // Markdown and text
    TShortString<25> TPhysique::*Field;
};

// Reserved is never written and is left out.
constexpr TTraitField TraitFields[] = {
    {"eyeColor", "eyes", &TPhysique::EyeColor},   {"faceShape", "face", &TPhysique::FaceShape},
    {"hairColor", "hair", &TPhysique::HairColor}, {"mouth", "mouth", &TPhysique::Mouth},
    {"nose", "nose", &TPhysique::Nose},
};

struct TScoreField
{
    const char* Key;
    const char* Label;
    uint8_t TCharacter::*Field;
};

constexpr TScoreField ScoreFields[] = {
    {"strength", "Strength", &TCharacter::Strength},
    {"endurance", "Endurance", &TCharacter::Endurance},
    {"health", "Health", &TCharacter::Health},
    {"magic", "Magic", &TCharacter::Magic},
};

bool HasSurname(const TCharacter& c)
{
    return !c.Surname.Name.Empty() || !c.Surname.Origin.Empty() || !c.Surname.Meaning.Empty();
}

int ForenameCount(const TCharacter& c)
{
    return std::min<int>(c.ForenameCount, MaxForenames);
}

// A field as UTF-8 for a terminal or a Markdown file. Database and character files can hold any byte:
// every control character in a field (C0, line ends and tabs among them, DEL, and C1 once decoded) is
// shown as U+FFFD, so a name cannot retitle the terminal, ring it, move its cursor or break a line or
// a column. The renderers write their own line ends and tabs.
std::string PlainText(std::string_view bytes)
{
    static constexpr std::string_view Replacement = "\xEF\xBF\xBD";
    std::string text = ToUtf8(bytes);
    // The text is well-formed UTF-8 here: 0xC2 always leads, and 0xC2 0x80-0x9F is U+0080-U+009F.
    const auto controlAt = [&text](size_t i) -> size_t {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F)
            return 1;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return 2;
        return 0;
    };
    size_t i = 0;
    while (i < text.size() && !controlAt(i))
        ++i;
    // Most fields hold none: returned as they are.
    if (i == text.size())
        return text;
    std::string shown(text, 0, i);
    while (i < text.size()) {
        if (const size_t n = controlAt(i)) {
            shown += Replacement;
            i += n;
        } else {
            shown += text[i++];
        }
    }
    return shown;
}

// JSON

// A JSON string of database bytes: UTF-8, Windows-1252 bytes converted.
void AppendJsonString(std::string& out, std::string_view bytes)
{
    // Most texts are UTF-8 already: escaped as they stand, without a converted copy.
    if (!IsValidUtf8(bytes)) {
        AppendJsonString(out, ToUtf8(bytes));
        return;
    }
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const auto u = static_cast<unsigned char>(c);
        // DEL and the C1 controls (0xC2 0x80-0x9F) too: JSON read on a terminal sends it none.
        const bool c1 = u == 0xC2 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) < 0xA0;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F || c1) {
            const unsigned code = c1 ? static_cast<unsigned char>(bytes[++i]) : u;
            out += "\\u00";
            out += Hex[code >> 4];
            out += Hex[code & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

void Key(std::string& out, const char* key)
{
    out += '"';
    out += key;
    out += "\":";
}

void StringField(std::string& out, const char* key, std::string_view bytes)
{
    Key(out, key);
    AppendJsonString(out, bytes);
    out += ',';
}

void NumberField(std::string& out, const char* key, long long value)
{
    Key(out, key);
    out += std::to_string(value);
    out += ',';
}

void CloseObject(std::string& out)
{
    if (out.back() == ',')
        out.back() = '}';
    else
        out += '}';
}

void JsonSlot(std::string& out, const TNameSlot& slot)
{
    out += '{';
    StringField(out, "name", slot.Name.View());
    StringField(out, "origin", slot.Origin.View());
    StringField(out, "meaning", slot.Meaning.View());
    StringField(out, "numerology", slot.Numerology.View());
    StringField(out, "initial", slot.Initial ? std::string_view(&slot.Initial, 1) : std::string_view());
    CloseObject(out);
}

void JsonCharacter(std::string& out, const TCharacter& c)
{
    out += "{\"format\":1,";
    StringField(out, "fullName", c.FullName.View());
    StringField(out, "shortName", c.ShortName.View());
    StringField(out, "fullNameNumerology", c.FullNameNumerology.View());
    NumberField(out, "gender", c.Gender);
    Key(out, "forenames");
    out += '[';
    for (int k = 0; k < ForenameCount(c); ++k) {
        if (k)
            out += ',';
        JsonSlot(out, c.Forenames[k]);
    }
    out += "],";
    Key(out, "surname");
    JsonSlot(out, c.Surname);
    out += ',';
    Key(out, "physique");
    out += '{';
    for (const TTraitField& trait : TraitFields)
        StringField(out, trait.Key, (c.Physique.*trait.Field).View());
    StringField(out, "height", c.Physique.Height.View());
    NumberField(out, "age", c.Physique.Age);
    CloseObject(out);
    out += ',';
    Key(out, "skills");
    out += '[';
    for (int k = 0; k < SkillCount; ++k) {
        out += k ? ",{" : "{";
        StringField(out, "name", c.Skills[k].Name.View());
        NumberField(out, "level", c.Skills[k].Level);
        CloseObject(out);
    }
    out += "],";
    for (const TScoreField& score : ScoreFields)
        NumberField(out, score.Key, c.*score.Field);
    CloseObject(out);
}

// An entry of a list, found or browsed.
struct TEntryFields
{
    std::string_view Name, Origin, Meaning, Numerology;
};

TEntryFields Fields(const TNameLookup& found)
{
    return {found.Entry.Name, found.Entry.Origin, found.Entry.Meaning, found.Numerology};
}

TEntryFields Fields(const TBrowseRow& row)
{
    return {row.Name, row.Origin, row.Meaning, row.Numerology};
}

void JsonEntry(std::string& out, bool withOrigin, const TEntryFields& entry)
{
    out += "{\"format\":1,";
    StringField(out, "name", entry.Name);
    if (withOrigin)
        StringField(out, "origin", entry.Origin);
    StringField(out, "meaning", entry.Meaning);
    StringField(out, "numerology", entry.Numerology);
    CloseObject(out);
}

// Markdown: cells and lines that keep their text whatever it holds.

std::string MarkdownText(std::string_view bytes)
{
    std::string text;
    for (const char c : PlainText(bytes)) {
        if (std::string_view("\\`*_[]<>|#").find(c) != std::string_view::npos)
            text += '\\';
        text += c;
    }
    return text;
}

void MarkdownCharacter(std::string& out, const TCharacter& c, const TSheetOptions& show)
{
    const bool all = show.NumerologyMode == nmAllNames;
    // As on the sheet: every state but "Off".
    const bool full = show.NumerologyMode != nmOff;
    out += "## " + MarkdownText(c.FullName.View()) + "\n\n";
    out += "*" + MarkdownText(c.ShortName.View()) + "*\n\n";
    if (full && !c.FullNameNumerology.Empty())
        out += "> " + MarkdownText(c.FullNameNumerology.View()) + "\n\n";
    out += all ? "| First name | Meaning | Numerology |\n|---|---|---|\n"
               : "| First name | Meaning |\n|---|---|\n";
    for (int k = 0; k < ForenameCount(c); ++k) {
        const TNameSlot& slot = c.Forenames[k];
        out += "| " + MarkdownText(slot.Name.View()) + " | " + MarkdownText(slot.Meaning.View()) + " |";
        out += all ? " " + MarkdownText(slot.Numerology.View()) + " |\n" : "\n";
    }
    // A culture without family names gives none: no line for it.
    if (HasSurname(c)) {
        out += "\n**Surname:** " + MarkdownText(c.Surname.Name.View()) + " (" +
               MarkdownText(c.Surname.Origin.View()) + ") — " + MarkdownText(c.Surname.Meaning.View());
        // The sheet shows the surname's reading whatever the numerology option says.
        if (!c.Surname.Numerology.Empty())
            out += " — *" + MarkdownText(c.Surname.Numerology.View()) + "*";
        out += "\n";
    }
    out += "\n";
    if (show.Physical) {
        out += "**Physical:**";
        for (const TTraitField& trait : TraitFields)
            out +=
                std::string(" ") + trait.Label + " " + MarkdownText((c.Physique.*trait.Field).View()) + ";";
        out += " height " + MarkdownText(c.Physique.Height.View()) + "; age " +
               std::to_string(c.Physique.Age) + "\n\n";
    }
    out += "**Skills:**";
    for (int k = 0; k < SkillCount; ++k)
        out += (k ? ", " : " ") + MarkdownText(c.Skills[k].Name.View()) + " (" +
               std::to_string(c.Skills[k].Level) + ")";
    out += "\n\n**Scores:**";
    for (const TScoreField& score : ScoreFields)
        out += std::string(" ") + score.Label + " " + std::to_string(c.*score.Field) +
               (&score == &ScoreFields[3] ? "" : ",");
    out += "\n\n";
}

void TextCharacter(std::string& out, const TCharacter& c, const TSheetOptions& show)
{
    const bool all = show.NumerologyMode == nmAllNames;
    // As on the sheet: every state but "Off".
    const bool full = show.NumerologyMode != nmOff;
    const auto reading = [](const TShortString<255>& numerology, bool shown) {
        return shown && !numerology.Empty() ? " [" + PlainText(numerology.View()) + "]" : std::string();
    };
    out += PlainText(c.FullName.View()) + " (" + PlainText(c.ShortName.View()) + ")" +
           reading(c.FullNameNumerology, full) + "\n";
    for (int k = 0; k < ForenameCount(c); ++k) {
        const TNameSlot& slot = c.Forenames[k];
        out += "  First name: " + PlainText(slot.Name.View()) + " - " + PlainText(slot.Meaning.View()) +
               reading(slot.Numerology, all) + "\n";
    }
    // The surname's reading is on the sheet whatever the numerology option says.
    if (HasSurname(c))
        out += "  Surname: " + PlainText(c.Surname.Name.View()) + " (" + PlainText(c.Surname.Origin.View()) +
               ") - " + PlainText(c.Surname.Meaning.View()) + reading(c.Surname.Numerology, true) + "\n";
    if (show.Physical) {
        out += "  Physical:";
        for (const TTraitField& trait : TraitFields)
            out += std::string(" ") + trait.Label + " " + PlainText((c.Physique.*trait.Field).View()) + ";";
        out += " height " + PlainText(c.Physique.Height.View()) + "; age " + std::to_string(c.Physique.Age) +
               "\n";
    }
    out += "  Skills:";
    for (int k = 0; k < SkillCount; ++k)
        out +=
            (k ? ", " : " ") + PlainText(c.Skills[k].Name.View()) + " " + std::to_string(c.Skills[k].Level);
    out += "\n  Scores:";
    for (const TScoreField& score : ScoreFields)
        out += std::string(" ") + score.Label + " " + std::to_string(c.*score.Field);
    out += "\n";
}

void LookupLines(std::string& out, TFormat format, bool withOrigin, const TEntryFields& found)
{
    if (format == TFormat::Markdown) {
        out += "## " + MarkdownText(found.Name) + "\n\n";
        if (withOrigin)
            out += "**Origin:** " + MarkdownText(found.Origin) + "\n\n";
        out += "**Meaning:** " + MarkdownText(found.Meaning) + "\n\n";
        out += "**Numerology:** " + MarkdownText(found.Numerology) + "\n";
        return;
    }
    out += PlainText(found.Name) + "\n";
    if (withOrigin)
        out += "  Origin: " + PlainText(found.Origin) + "\n";
    out += "  Meaning: " + PlainText(found.Meaning) + "\n";
    out += "  Numerology: " + PlainText(found.Numerology) + "\n";
}
} // namespace

const TFormatName FormatNames[5] = {
    {"json", TFormat::Json}, {"jsonl", TFormat::JsonLines}, {"markdown", TFormat::Markdown},
    {"text", TFormat::Text}, {"html", TFormat::Html},
};

std::optional<TFormat> FormatNamed(std::string_view name)
{
    for (const TFormatName& format : FormatNames)
        if (name == format.Name)
            return format.Format;
    return std::nullopt;
}

TCharacterRenderer::TCharacterRenderer(TFormat format, TSheetOptions sheet) : FFormat(format), FSheet(sheet)
{
}

void TCharacterRenderer::Begin(std::string& out) const
{
    if (FFormat == TFormat::Json)
        out += "[";
}

void TCharacterRenderer::Add(std::string& out, const TCharacter& character)
{
    switch (FFormat) {
    case TFormat::Json:
        out += FCount ? ",\n" : "\n";
        JsonCharacter(out, character);
        break;
    case TFormat::JsonLines:
        JsonCharacter(out, character);
        out += '\n';
        break;
    case TFormat::Markdown:
        MarkdownCharacter(out, character, FSheet);
        break;
    case TFormat::Text:
        if (FCount)
            out += '\n';
        TextCharacter(out, character, FSheet);
        break;
    case TFormat::Html:
        out += PageBytes(BuildCharacterSheet(character, FSheet));
        break;
    }
    ++FCount;
}

void TCharacterRenderer::End(std::string& out) const
{
    if (FFormat == TFormat::Json)
        out += FCount ? "\n]\n" : "]\n";
}

TSheetOptions ShowingRerolledPart(TSheetOptions sheet, TCharacterPart part)
{
    if (part == TCharacterPart::Physique || part == TCharacterPart::Scores)
        sheet.Physical = true;
    return sheet;
}

void RenderBrowse(std::string& out, TFormat format, TBrowseList list, const std::vector<TBrowseRow>& rows)
{
    const bool withOrigin = BrowseHasOrigin(list);
    switch (format) {
    case TFormat::Json:
        out += "[";
        for (size_t i = 0; i < rows.size(); ++i) {
            out += i ? ",\n" : "\n";
            JsonEntry(out, withOrigin, Fields(rows[i]));
        }
        out += rows.empty() ? "]\n" : "\n]\n";
        break;
    case TFormat::JsonLines:
        for (const TBrowseRow& row : rows) {
            JsonEntry(out, withOrigin, Fields(row));
            out += '\n';
        }
        break;
    case TFormat::Markdown:
        out += withOrigin ? "| Name | Origin | Meaning | Numerology |\n|---|---|---|---|\n"
                          : "| Name | Meaning | Numerology |\n|---|---|---|\n";
        for (const TBrowseRow& row : rows) {
            out += "| " + MarkdownText(row.Name) + " | ";
            if (withOrigin)
                out += MarkdownText(row.Origin) + " | ";
            out += MarkdownText(row.Meaning) + " | " + MarkdownText(row.Numerology) + " |\n";
        }
        break;
    case TFormat::Text:
        for (const TBrowseRow& row : rows) {
            out += PlainText(row.Name);
            if (withOrigin)
                out += "\t" + PlainText(row.Origin);
            out += "\t" + PlainText(row.Meaning) + "\t" + PlainText(row.Numerology) + "\n";
        }
        break;
    case TFormat::Html:
        out += PageBytes(BuildBrowsePage(list, rows));
        break;
    }
}

void RenderLookup(std::string& out, TFormat format, const TNameLookup& found, bool withOrigin)
{
    switch (format) {
    case TFormat::Json:
    case TFormat::JsonLines:
        JsonEntry(out, withOrigin, Fields(found));
        out += '\n';
        break;
    case TFormat::Markdown:
    case TFormat::Text:
        LookupLines(out, format, withOrigin, Fields(found));
        break;
    case TFormat::Html:
        out += PageBytes(BuildNameLookupPage(found, withOrigin));
        break;
    }
}

void RenderNumerology(std::string& out, TFormat format, const TNumerologyLookup& lookup)
{
    switch (format) {
    case TFormat::Json:
    case TFormat::JsonLines:
        out += "{\"format\":1,";
        StringField(out, "text", lookup.Text);
        StringField(out, "numerology", lookup.Numerology);
        Key(out, "words");
        out += '[';
        for (size_t i = 0; i < lookup.Words.size(); ++i) {
            out += i ? ",{" : "{";
            StringField(out, "word", lookup.Words[i].first);
            StringField(out, "numerology", lookup.Words[i].second);
            CloseObject(out);
        }
        out += "]}\n";
        break;
    case TFormat::Markdown:
        out += "## " + MarkdownText(lookup.Text) + "\n\n*" + MarkdownText(lookup.Numerology) + "*\n";
        for (const auto& [word, numerology] : lookup.Words)
            out += "\n**" + MarkdownText(word) + "** " + MarkdownText(numerology) + "\n";
        break;
    case TFormat::Text:
        out += PlainText(lookup.Text) + "\n  " + PlainText(lookup.Numerology) + "\n";
        for (const auto& [word, numerology] : lookup.Words)
            out += "  " + PlainText(word) + ": " + PlainText(numerology) + "\n";
        break;
    case TFormat::Html:
        out += PageBytes(BuildNumerologyPage(lookup));
        break;
    }
}

void RenderCultures(std::string& out, TFormat format, const std::vector<TNameDatabase::TCultureCount>& cultures)
{
    const auto json = [&](const TNameDatabase::TCultureCount& c) {
        out += '{';
        NumberField(out, "format", 1);
        StringField(out, "culture", c.Culture);
        NumberField(out, "male", static_cast<long long>(c.Male));
        NumberField(out, "female", static_cast<long long>(c.Female));
        NumberField(out, "any", static_cast<long long>(c.Any));
        NumberField(out, "surnames", static_cast<long long>(c.Surnames));
        CloseObject(out);
    };
    const auto counts = [](const TNameDatabase::TCultureCount& c, const char* between) {
        return std::to_string(c.Male) + between + std::to_string(c.Female) + between + std::to_string(c.Any) +
               between + std::to_string(c.Surnames);
    };
    switch (format) {
    case TFormat::Json:
        out += "[";
        for (size_t i = 0; i < cultures.size(); ++i) {
            out += i ? ",\n" : "\n";
            json(cultures[i]);
        }
        out += cultures.empty() ? "]\n" : "\n]\n";
        break;
    case TFormat::JsonLines:
        for (const auto& c : cultures) {
            json(c);
            out += '\n';
        }
        break;
    case TFormat::Markdown:
        out += "| Culture | Male | Female | Any | Surnames |\n|---|---:|---:|---:|---:|\n";
        for (const auto& c : cultures)
            out += "| " + MarkdownText(c.Culture) + " | " + counts(c, " | ") + " |\n";
        break;
    case TFormat::Text:
        out += "Culture\tMale\tFemale\tAny\tSurnames\n";
        for (const auto& c : cultures)
            out += PlainText(c.Culture) + "\t" + counts(c, "\t") + "\n";
        break;
    case TFormat::Html:
        out += "<HTML><HEAD><TITLE>Cultures</TITLE></HEAD>\r\n<BODY>\r\n<TABLE border=1>\r\n"
               "<TR bgcolor=\"Silver\" align=\"center\"><TD><B>Culture</B></TD><TD><B>Male</B></TD>"
               "<TD><B>Female</B></TD><TD><B>Any</B></TD><TD><B>Surnames</B></TD></TR>\r\n";
        for (const auto& c : cultures)
            out += "<TR><TD>" + HtmlEscape(c.Culture) + "</TD><TD>" + counts(c, "</TD><TD>") + "</TD></TR>\r\n";
        out += "</TABLE>\r\n</BODY></HTML>\r\n";
        break;
    }
}
