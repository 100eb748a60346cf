#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Character.h"
#include "Random.h"

class TSession;

struct TBatchOptions
{
    TGender Gender = TGender::Male;
    int ForenameCount = 1; // 1..10
    bool Physical = false;
    size_t Count = 1;
    bool Unique = false; // no two full names alike
    std::string Origin;  // empty: any origin
    std::string Culture; // empty: every culture
    uint64_t Seed = 0;
};

// A seed from the clock, for a batch that is given none.
uint64_t ClockSeed();

// The session's commands that follow draw from seed as a batch draws its first character, until it
// goes: the same seed, database and program give the same draws.
class TSeededDraws
{
public:
    TSeededDraws(TSession& session, uint64_t seed);
    ~TSeededDraws();
    TSeededDraws(const TSeededDraws&) = delete;
    TSeededDraws& operator=(const TSeededDraws&) = delete;

private:
    TRandom& FRandom;
    std::function<uint32_t()> FSaved;
};

// Draws a batch of characters as one command of session, each file of the database read once, and
// hands each to each in order. The same seed, database and program give the same characters: the
// random state and every reseed of a character are derived from the seed and the character's
// index (and its redraw, when --unique draws again). Throws ETessarinError with a clear message
// when the database cannot give the batch: a missing or empty name list, an origin nothing
// matches, a numerology table that is missing or cannot be read, height limits that admit no
// height, fewer different full names than asked for.
void GenerateBatch(TSession& session, const TBatchOptions& options,
                   const std::function<void(size_t index, const TCharacter& character)>& each);
