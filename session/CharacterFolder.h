#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "Character.h"

// The character files of a batch, written into a folder as a whole: each file is staged in a new
// folder inside it and moved into place when the batch is done, so a batch that fails leaves
// nothing behind. A file never replaces one that is there: its name takes a number instead.
class TCharacterFolder
{
public:
    // Creates the folder when it is missing; throws EFCreateError when it cannot. Staging folders
    // that batches of processes no longer running left in it are removed first.
    explicit TCharacterFolder(std::string dir);
    ~TCharacterFolder();
    TCharacterFolder(const TCharacterFolder&) = delete;
    TCharacterFolder& operator=(const TCharacterFolder&) = delete;

    // Stages the character of batch position index (of count), named after its number and full name.
    void Add(size_t index, size_t count, const TCharacter& character);
    // Moves the staged files into the folder; the paths they took, in batch order.
    std::vector<std::string> Commit();

private:
    std::string FDir;     // with a trailing separator
    std::string FStaging; // with a trailing separator; empty once committed
    std::vector<std::string> FNames;
};
