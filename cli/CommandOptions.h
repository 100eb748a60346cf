#pragma once
#include <cstdint>
#include <string>

#include "CharacterSheet.h"
#include "Formats.h"
#include "Gender.h"

class TArguments;

// The command line's options as the core takes them; a value out of place is bad usage.

// male, female, any (the lists of no gender).
TGender Gender(const TArguments& args);
bool WantsPdf(const TArguments& args);
// The format of a command's output; pdfToo: the command also writes a PDF (handled apart).
TFormat Format(const TArguments& args, bool pdfToo = false);
// The culture asked for; empty when none is. An empty name would mean every culture unseen.
std::string Culture(const TArguments& args);
// The seed asked for, or one from the clock.
uint64_t Seed(const TArguments& args);
// Without --seed, says which seed the command drew from: only once it is known to run, so that a
// usage error shows nothing else.
void TellSeed(const TArguments& args, uint64_t seed);
TSheetOptions SheetOptions(const TArguments& args);
// --output and --cards belong to a PDF, except for reroll's character file.
void RefusePdfOptions(const TArguments& args);
