#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Character.h"
#include "Generator.h"

struct TBatchOptions
{
    TDrawOptions Draw{};
    size_t Count = 1;
    bool Unique = false; // no two full names alike
    uint64_t Seed = 0;
};

// A seed from the clock, for a batch that is given none.
uint64_t ClockSeed();

// Draws a batch of characters from db, each file read once, and hands each to each in order. The
// same seed, database and program give the same characters: the batch draws from a random source
// of its own, its state and every reseed of a character derived from the seed and the character's
// index (and its redraw, when --unique draws again). Throws ETessarinError with a clear message
// when the database cannot give the batch: a missing or empty name list, an origin nothing
// matches, a numerology table that is missing or cannot be read, height limits that admit no
// height, fewer different full names than asked for.
void GenerateBatch(TNameDatabase& db, const TGenerationLimits& limits, const std::string& settingsName,
                   const TBatchOptions& options,
                   const std::function<void(size_t index, const TCharacter& character)>& each);
