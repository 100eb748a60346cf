#pragma once
#include "Character.h"
#include "Page.h"

// The numerology option: -1 when no item is chosen.
enum TNumerologyMode : int
{
    nmOff = 0,
    nmFullNameOnly = 1,
    nmAllNames = 2
};

// The character sheet of record, following the numerology option and the physical-attributes box
// as they are when it is built. Reads at most ten forenames and never past a field.
TPage BuildCharacterSheet(const TCharacter& record, int numerologyMode, bool physical);
