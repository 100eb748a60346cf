#include "CharacterSheet.h"

#include <algorithm>

namespace {
// Field values come from database files or received character files: escaped so that a name
// cannot bring markup or a script into the page.
template <size_t N> std::string Field(const TShortString<N>& field)
{
    return HtmlEscape(field.View());
}

std::string Number(uint8_t value)
{
    return std::to_string(static_cast<unsigned>(value));
}

struct TPhysicalLine
{
    const char* Label;
    std::string (*Value)(const TCharacter&);
};

// The physical block in the sheet's order; the four scores are shown here only.
const TPhysicalLine PhysicalLines[] = {
    {"<B>Age</B>:", [](const TCharacter& r) { return Number(r.Physique.Age); }},
    {"<B>Height</B>:", [](const TCharacter& r) { return Field(r.Physique.Height); }},
    {"<B>Strength</B>:", [](const TCharacter& r) { return Number(r.Strength); }},
    {"<B>Endurance</B>:", [](const TCharacter& r) { return Number(r.Endurance); }},
    {"<B>Health</B>:", [](const TCharacter& r) { return Number(r.Health); }},
    {"<B>Magic</B>:", [](const TCharacter& r) { return Number(r.Magic); }},
    {"<B>Hair Color</B>:", [](const TCharacter& r) { return Field(r.Physique.HairColor); }},
    {"<B>Eye Color</B>:", [](const TCharacter& r) { return Field(r.Physique.EyeColor); }},
    {"<B>Mouth</B>:", [](const TCharacter& r) { return Field(r.Physique.Mouth); }},
    {"<B>Nose</B>:", [](const TCharacter& r) { return Field(r.Physique.Nose); }},
    {"<B>Face Shape</B>:", [](const TCharacter& r) { return Field(r.Physique.FaceShape); }},
};
} // namespace

TPage BuildCharacterSheet(const TCharacter& record, TNumerologyMode numerologyMode, bool physical)
{
    // Any state but "Off" shows the full name's reading; only "All Names" adds the column.
    const bool fullNameReading = numerologyMode != nmOff;
    const bool numerologyColumn = numerologyMode == nmAllNames;
    const std::string fullName = Field(record.FullName);

    TPage page = StartPage(fullName);
    page.push_back(record.Gender == 0 ? R"(<table bgcolor="#92C5EF" width=60% align="Center">)"
                                      : R"(<table bgcolor="#D294ED" width=60% align="Center">)");
    page.push_back("<TR><TD>");
    page.push_back(R"(<h1 align="Center"><Font face="Lucida Handwriting Italic">)" + Field(record.ShortName) +
                   "</Font></h1>");
    page.push_back("</TD></TR>");
    page.push_back("</table>");
    page.push_back(R"(<P><B>Full Name</B>:<Font face="Lucida Handwriting Italic">)" + fullName +
                   "</Font></P>");
    if (fullNameReading)
        page.push_back(R"(<P align="Center"><I>)" + Field(record.FullNameNumerology) + "</I></P>");
    page.push_back("<H3>First Name(s)</H3>");
    page.push_back("<TABLE width=100% border=0>");
    page.push_back(numerologyColumn ? R"(<TR align="center" bgcolor="Silver"><TD><B>Name</B></TD>)"
                                      R"(<TD><B>Numerology</B></TD><TD><B>Meaning</B></TD></TR>)"
                                    : R"(<TR align="center" bgcolor="Silver"><TD><B>Name</B></TD>)"
                                      R"(<TD><B>Meaning</B></TD></TR>)");
    // A damaged count must not read past the ten slots: show ten rows.
    const int rows = std::min<int>(record.ForenameCount, MaxForenames);
    for (int k = 0; k < rows; ++k) {
        const TNameSlot& slot = record.Forenames[k];
        std::string row = R"(<TR align="center"><TD>)" + Field(slot.Name) + "</TD><TD>";
        if (numerologyColumn)
            row += Field(slot.Numerology) + "</TD><TD>";
        row += Field(slot.Meaning) + "</TD></TR>";
        page.push_back(std::move(row));
    }
    page.push_back("</TABLE>");
    page.push_back("<H3>Last Name</H3>");
    page.push_back("<P><B>Name:</B>" + Field(record.Surname.Name) + "<BR><B>Meaning:</B>" +
                   Field(record.Surname.Meaning) + "<BR><B>Origin:</B>" + Field(record.Surname.Origin) +
                   "<BR><B>Numerology</B>:" + Field(record.Surname.Numerology) + "</P>");
    if (physical) {
        page.push_back("<H3>Physical Attributes</H3>");
        page.push_back("<P>");
        for (const TPhysicalLine& line : PhysicalLines)
            page.push_back(line.Label + line.Value(record) + "<BR>");
        page.push_back("</p>");
    }
    page.push_back("<H3>Skills</H3>");
    page.push_back("<P>");
    for (int k = 0; k < SkillCount; ++k)
        page.push_back("<B>Skill " + std::to_string(k + 1) + "</B>:" + Field(record.Skills[k].Name) +
                       " <B>Level</B> : " + Number(record.Skills[k].Level) + "<BR>");
    page.push_back("</P>");
    page.push_back("</BODY>");
    page.push_back("<! --- Generated From Tessarin --- >");
    page.push_back("</HTML>");
    return page;
}
