/*
 * Turns characters, name lookups and numerology readings into JSON, Markdown or plain text, and
 * characters into HTML pages as well. The text is appended to the buffer of a TOutput, which
 * writes it to the file in blocks. A list of characters goes through TCharacterWriter as Begin,
 * then Add for each one, then End; its count decides the separators. Database bytes become UTF-8
 * on the way out, through AppendJsonString, MarkdownText or ToUtf8. The JSON helpers leave a comma
 * after each field, and CloseObject turns the last one into the closing brace.
 */
#include "Formats.h"
#include "ByteText.h"
#include "CharacterSheet.h"
#include "PageOutput.h"
#include "Utf8.h"

#include <array>

namespace {
// Ties a trait's names to a pointer to its member, so that one loop over TraitFields serves JSON,
// Markdown and text alike; a new row shows up in all three.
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
    // A byte, but std::to_string and NumberField take it as an integer, so a score of 65 is
    // written as 65 and not as the letter A.
    uint8_t TCharacter::*Field;
};

// The rows' order is the order of output. MarkdownCharacter knows the last row by its index, 3, so
// a row added here means a change there too.
constexpr TScoreField ScoreFields[] = {
    {"strength", "Strength", &TCharacter::Strength},
    {"endurance", "Endurance", &TCharacter::Endurance},
    {"health", "Health", &TCharacter::Health},
    {"magic", "Magic", &TCharacter::Magic},
};

int ForenameCount(const TCharacter& c)
{
    // A count above MaxForenames is cut to it, which keeps the loops that index Forenames from
    // running past the slots that may be filled.
    return std::min<int>(c.ForenameCount, MaxForenames);
}

// JSON

void Key(std::string& out, const char* key)
{
    // The key is written as it stands, without escaping, so it must be a plain literal free of
    // quotes and backslashes.
    out += '"';
    out += key;
    out += "\":";
}

void StringField(std::string& out, const char* key, std::string_view bytes)
{
    Key(out, key);
    AppendJsonString(out, bytes);
    // The comma is written before it is known whether another field follows; CloseObject settles
    // that.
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
    // An object that ends in a field's comma has it replaced: {"age":30, becomes {"age":30}. One
    // with no fields gets a plain brace, {}. The text must not be empty, since back() reads its
    // last character; the opening brace already written ensures that.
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

// Takes no show options: physique and numerology are written whatever the user asked to see, so a
// reader of the JSON finds the same keys for each character.
void JsonCharacter(std::string& out, const TCharacter& c)
{
    out += "{\"format\":1,";
    StringField(out, "fullName", c.FullName.View());
    StringField(out, "shortName", c.ShortName.View());
    StringField(out, "fullNameNumerology", c.FullNameNumerology.View());
    NumberField(out, "gender", c.Gender);
    Key(out, "forenames");
    out += '[';
    // JsonSlot leaves no comma behind it, so one is put before each slot but the first. With no
    // forenames the array is simply [].
    for (int k = 0; k < ForenameCount(c); ++k) {
        if (k)
            out += ',';
        JsonSlot(out, c.Forenames[k]);
    }
    out += "],";
    Key(out, "surname");
    JsonSlot(out, c.Surname);
    // The surname's object has closed itself and used up its last comma, so the one before the
    // next key is added by hand; the same goes for physique below.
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
    // The comma leads on to the scores, and the last score's own comma is what the final
    // CloseObject replaces.
    out += "],";
    for (const TScoreField& score : ScoreFields)
        NumberField(out, score.Key, c.*score.Field);
    CloseObject(out);
}

void JsonLookup(std::string& out, bool withOrigin, const TNameLookup& found)
{
    out += "{\"format\":1,";
    StringField(out, "name", found.Entry.Name);
    // Without an origin the key is left out altogether, not written as an empty string.
    if (withOrigin)
        StringField(out, "origin", found.Entry.Origin);
    StringField(out, "meaning", found.Entry.Meaning);
    StringField(out, "numerology", found.Numerology);
    CloseObject(out);
}

// Markdown: cells and lines that keep their text whatever it holds.

std::string MarkdownText(std::string_view bytes)
{
    std::string text;
    // The conversion comes first and the escaping works byte by byte after it. That cannot split a
    // letter, because the bytes of a multi-byte UTF-8 character are all above the ASCII range of
    // the marks sought here.
    for (const char c : ToUtf8(bytes)) {
        // A line break inside a value would end its table row or heading, so it becomes a space; a
        // CR LF pair gives two.
        if (c == '\r' || c == '\n') {
            text += ' ';
            continue;
        }
        // A bar would open a new table cell and the other marks would change the formatting: a|b*
        // is written a\|b\*.
        if (std::string_view("\\`*_[]<>|#").find(c) != std::string_view::npos)
            text += '\\';
        text += c;
    }
    return text;
}

void MarkdownCharacter(std::string& out, const TCharacter& c, const TShowOptions& show)
{
    const bool all = show.NumerologyMode == nmAllNames;
    // Showing all names includes the full name. Mode 1 sets only full, mode 2 sets both, and mode
    // 0 sets neither.
    const bool full = show.NumerologyMode == nmFullNameOnly || all;
    out += "## " + MarkdownText(c.FullName.View()) + "\n\n";
    out += "*" + MarkdownText(c.ShortName.View()) + "*\n\n";
    if (full && !c.FullNameNumerology.Empty())
        out += "> " + MarkdownText(c.FullNameNumerology.View()) + "\n\n";
    // The heading and the rows below must agree on the number of columns, so both are chosen by
    // the same flag, even when a name's reading is empty.
    out += all ? "| First name | Meaning | Numerology |\n|---|---|---|\n"
               : "| First name | Meaning |\n|---|---|\n";
    for (int k = 0; k < ForenameCount(c); ++k) {
        const TNameSlot& slot = c.Forenames[k];
        out += "| " + MarkdownText(slot.Name.View()) + " | " + MarkdownText(slot.Meaning.View()) + " |";
        out += all ? " " + MarkdownText(slot.Numerology.View()) + " |\n" : "\n";
    }
    // The leading line break leaves an empty line after the table; without it the surname would be
    // taken for one more row.
    out += "\n**Surname:** " + MarkdownText(c.Surname.Name.View()) + " (" +
           MarkdownText(c.Surname.Origin.View()) + ") — " + MarkdownText(c.Surname.Meaning.View());
    if (all && !c.Surname.Numerology.Empty())
        out += " — *" + MarkdownText(c.Surname.Numerology.View()) + "*";
    out += "\n\n";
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
    // The last score is told by its address, so that it gets no comma after it.
    for (const TScoreField& score : ScoreFields)
        out += std::string(" ") + score.Label + " " + std::to_string(c.*score.Field) +
               (&score == &ScoreFields[3] ? "" : ",");
    out += "\n\n";
}

void TextCharacter(std::string& out, const TCharacter& c, const TShowOptions& show)
{
    const bool all = show.NumerologyMode == nmAllNames;
    const bool full = show.NumerologyMode == nmFullNameOnly || all;
    // Gives the reading in brackets with a space before it, or nothing when it is empty or not to
    // be shown, so the lines below can append the result without testing.
    const auto reading = [](const TShortString<255>& numerology, bool shown) {
        return shown && !numerology.Empty() ? " [" + ToUtf8(numerology.View()) + "]" : std::string();
    };
    out += ToUtf8(c.FullName.View()) + " (" + ToUtf8(c.ShortName.View()) + ")" +
           reading(c.FullNameNumerology, full) + "\n";
    for (int k = 0; k < ForenameCount(c); ++k) {
        const TNameSlot& slot = c.Forenames[k];
        out += "  First name: " + ToUtf8(slot.Name.View()) + " - " + ToUtf8(slot.Meaning.View()) +
               reading(slot.Numerology, all) + "\n";
    }
    out += "  Surname: " + ToUtf8(c.Surname.Name.View()) + " (" + ToUtf8(c.Surname.Origin.View()) + ") - " +
           ToUtf8(c.Surname.Meaning.View()) + reading(c.Surname.Numerology, all) + "\n";
    if (show.Physical) {
        out += "  Physical:";
        for (const TTraitField& trait : TraitFields)
            out += std::string(" ") + trait.Label + " " + ToUtf8((c.Physique.*trait.Field).View()) + ";";
        out +=
            " height " + ToUtf8(c.Physique.Height.View()) + "; age " + std::to_string(c.Physique.Age) + "\n";
    }
    out += "  Skills:";
    for (int k = 0; k < SkillCount; ++k)
        out += (k ? ", " : " ") + ToUtf8(c.Skills[k].Name.View()) + " " + std::to_string(c.Skills[k].Level);
    out += "\n  Scores:";
    for (const TScoreField& score : ScoreFields)
        out += std::string(" ") + score.Label + " " + std::to_string(c.*score.Field);
    out += "\n";
}

// Expects Markdown or text: WriteLookup deals with JSON before calling this, and any format but
// Markdown is written as plain lines.
void LookupLines(std::string& out, TFormat format, bool withOrigin, const TNameLookup& found)
{
    if (format == TFormat::Markdown) {
        out += "## " + MarkdownText(found.Entry.Name) + "\n\n";
        if (withOrigin)
            out += "**Origin:** " + MarkdownText(found.Entry.Origin) + "\n\n";
        out += "**Meaning:** " + MarkdownText(found.Entry.Meaning) + "\n\n";
        out += "**Numerology:** " + MarkdownText(found.Numerology) + "\n";
        return;
    }
    out += ToUtf8(found.Entry.Name) + "\n";
    if (withOrigin)
        out += "  Origin: " + ToUtf8(found.Entry.Origin) + "\n";
    out += "  Meaning: " + ToUtf8(found.Entry.Meaning) + "\n";
    out += "  Numerology: " + ToUtf8(found.Numerology) + "\n";
}
} // namespace

std::optional<TFormat> FormatNamed(const std::string& name)
{
    // Names are compared exactly, so JSON in capitals is not found. pdf is not in the list either
    // and gives nullopt, like any unknown name.
    static const std::array<std::pair<const char*, TFormat>, 4> formats{{
        {"json", TFormat::Json},
        {"markdown", TFormat::Markdown},
        {"text", TFormat::Text},
        {"html", TFormat::Html},
    }};
    for (const auto& [text, format] : formats)
        if (name == text)
            return format;
    return std::nullopt;
}

void AppendJsonString(std::string& out, std::string_view bytes)
{
    // Most texts are UTF-8 already: escaped as they stand, without a converted copy.
    if (!IsValidUtf8(bytes)) {
        // The call goes one level deep, provided that ToUtf8 returns text which IsValidUtf8
        // accepts; the recursion would not end otherwise.
        AppendJsonString(out, ToUtf8(bytes));
        return;
    }
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xC3 is negative and would pass for a control
        // character in the test below 0x20.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += Hex[u >> 4];
            out += Hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

void TOutput::Flush()
{
    if (!FText.empty())
        std::fwrite(FText.data(), 1, FText.size(), FFile);
    // Emptied in place, so the same bytes are not written again by a later call or by the
    // destructor, and references handed out by Text() stay good.
    FText.clear();
}

// The writer keeps a reference to out, which must therefore outlive it, and its own copy of the
// show options.
TCharacterWriter::TCharacterWriter(TOutput& out, TFormat format, TShowOptions show)
    : FOut(out), FFormat(format), FShow(show)
{
}

void TCharacterWriter::Begin()
{
    if (FFormat == TFormat::Json)
        FOut.Text() += "[";
}

void TCharacterWriter::Add(const TCharacter& character)
{
    std::string& out = FOut.Text();
    switch (FFormat) {
    case TFormat::Json:
        // The separator goes before a character, as it is not known here whether another will
        // follow.
        out += FCount ? ",\n" : "\n";
        JsonCharacter(out, character);
        break;
    case TFormat::Markdown:
        MarkdownCharacter(out, character, FShow);
        break;
    case TFormat::Text:
        // Plain text needs an empty line between characters; the Markdown form brings its own at
        // its end.
        if (FCount)
            out += '\n';
        TextCharacter(out, character, FShow);
        break;
    case TFormat::Html:
        out += PageBytes(BuildCharacterSheet(character, FShow.NumerologyMode, FShow.Physical));
        break;
    }
    // Counted only after the switch, since the separators above must find 0 for the first
    // character.
    ++FCount;
    // Called between characters, so a block written out ends with a whole one. Nothing is written
    // until the buffer holds 1 << 20 bytes, 1048576.
    FOut.Done();
}

void TCharacterWriter::End()
{
    // An empty list comes out as [] on one line; otherwise the bracket gets a line of its own. The
    // remaining text stays in the buffer until TOutput is flushed or destroyed.
    if (FFormat == TFormat::Json)
        FOut.Text() += FCount ? "\n]\n" : "]\n";
}

void WriteBrowse(TOutput& out, TFormat format, bool withOrigin, const std::vector<TNameLookup>& rows)
{
    std::string& text = out.Text();
    if (format == TFormat::Json) {
        text += "[";
        for (size_t i = 0; i < rows.size(); ++i) {
            text += i ? ",\n" : "\n";
            JsonLookup(text, withOrigin, rows[i]);
        }
        text += rows.empty() ? "]\n" : "\n]\n";
    } else if (format == TFormat::Markdown) {
        // Heading and rows both follow withOrigin: four columns with it, three without.
        text += withOrigin ? "| Name | Origin | Meaning | Numerology |\n|---|---|---|---|\n"
                           : "| Name | Meaning | Numerology |\n|---|---|---|\n";
        for (const TNameLookup& row : rows) {
            text += "| " + MarkdownText(row.Entry.Name) + " | ";
            if (withOrigin)
                text += MarkdownText(row.Entry.Origin) + " | ";
            text += MarkdownText(row.Entry.Meaning) + " | " + MarkdownText(row.Numerology) + " |\n";
            // May flush in the middle of the list; text refers to the buffer itself, so the next
            // row simply goes on in the emptied string.
            out.Done();
        }
    } else {
        for (const TNameLookup& row : rows) {
            text += ToUtf8(row.Entry.Name);
            if (withOrigin)
                text += "\t" + ToUtf8(row.Entry.Origin);
            text += "\t" + ToUtf8(row.Entry.Meaning) + "\t" + ToUtf8(row.Numerology) + "\n";
            out.Done();
        }
    }
}

void WriteLookup(TOutput& out, TFormat format, bool withOrigin, const TNameLookup& found)
{
    // A single lookup is one bare object and a line break, not an array as in WriteBrowse.
    if (format == TFormat::Json) {
        JsonLookup(out.Text(), withOrigin, found);
        out.Text() += '\n';
        return;
    }
    LookupLines(out.Text(), format, withOrigin, found);
}

void WriteNumerology(TOutput& out, TFormat format, const TNumerologyLookup& lookup)
{
    std::string& text = out.Text();
    if (format == TFormat::Json) {
        text += "{\"format\":1,";
        StringField(text, "text", lookup.Text);
        StringField(text, "numerology", lookup.Numerology);
        Key(text, "words");
        text += '[';
        for (size_t i = 0; i < lookup.Words.size(); ++i) {
            text += i ? ",{" : "{";
            StringField(text, "word", lookup.Words[i].first);
            StringField(text, "numerology", lookup.Words[i].second);
            CloseObject(text);
        }
        // The words array is the last member and has no comma after it, so the brace is written
        // directly and CloseObject is not needed. A lookup without words gives "words":[].
        text += "]}\n";
    } else if (format == TFormat::Markdown) {
        text += "## " + MarkdownText(lookup.Text) + "\n\n*" + MarkdownText(lookup.Numerology) + "*\n";
        for (const auto& [word, numerology] : lookup.Words)
            text += "\n**" + MarkdownText(word) + "** " + MarkdownText(numerology) + "\n";
    } else {
        text += ToUtf8(lookup.Text) + "\n  " + ToUtf8(lookup.Numerology) + "\n";
        for (const auto& [word, numerology] : lookup.Words)
            text += "  " + ToUtf8(word) + ": " + ToUtf8(numerology) + "\n";
    }
}
