#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BrowsePages.h"
#include "Character.h"
#include "CharacterSheet.h"
#include "Generator.h"
#include "LookupPages.h"
#include "NameDatabase.h"

// The forms a result is written in, the window's page among them. Each renderer appends bytes to
// a text: UTF-8 in every form but HTML, which is the page as the window shows it.
enum class TFormat
{
    Json,      // one array of objects
    JsonLines, // one object a line, each written as it comes
    Markdown,
    Text,
    Html
};

struct TFormatName
{
    const char* Name;
    TFormat Format;
};
// Every format by the name a user gives it, in the order help lists them.
extern const TFormatName FormatNames[5];
std::optional<TFormat> FormatNamed(std::string_view name);

// A list of characters, written as they come: Begin, each character in order, End. HTML is the
// window's sheet of each, one page after another; JSON holds every field whatever the sheet shows.
class TCharacterRenderer
{
public:
    TCharacterRenderer(TFormat format, TSheetOptions sheet);
    void Begin(std::string& out) const;
    void Add(std::string& out, const TCharacter& character);
    void End(std::string& out) const;

private:
    TFormat FFormat;
    TSheetOptions FSheet;
    size_t FCount = 0;
};

// What a character is shown with once one part of it was drawn again: the new part is always
// shown, and the sheet shows the physique and the four scores only in its physical block.
TSheetOptions ShowingRerolledPart(TSheetOptions sheet, TCharacterPart part);

// The other results: a whole list, a name found (a surname shows its origin), a numerology reading.
void RenderBrowse(std::string& out, TFormat format, TBrowseList list, const std::vector<TBrowseRow>& rows);
void RenderLookup(std::string& out, TFormat format, const TNameLookup& found, bool withOrigin);
void RenderNumerology(std::string& out, TFormat format, const TNumerologyLookup& lookup);
// The cultures of the name files, each with its entries in every name file.
void RenderCultures(std::string& out, TFormat format, const std::vector<TNameDatabase::TCultureCount>& cultures);
