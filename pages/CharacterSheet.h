#pragma once
#include "Character.h"
#include "Page.h"

// The numerology option.
enum TNumerologyMode : int
{
    nmOff = 0,
    nmFullNameOnly = 1,
    nmAllNames = 2
};

// What a sheet shows besides the names, as the window's options were when it was asked for.
struct TSheetOptions
{
    TNumerologyMode NumerologyMode = nmOff;
    bool Physical = false;
};

// The character sheet of record, following the numerology option and the physical-attributes box
// as they are when it is built. Reads at most ten forenames and never past a field.
TPage BuildCharacterSheet(const TCharacter& record, TNumerologyMode numerologyMode, bool physical);
inline TPage BuildCharacterSheet(const TCharacter& record, const TSheetOptions& sheet)
{
    return BuildCharacterSheet(record, sheet.NumerologyMode, sheet.Physical);
}
