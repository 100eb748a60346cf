#pragma once
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "Character.h"

// The characters shown, oldest first, kept in a folder as character files so that they outlast
// the run. A new character always goes to the end (one seen again by going back is never lost),
// and the oldest ones that are not kept leave once more than Limit are not kept, but never the
// current one (it may go later, once it is no longer current). One file a character:
// "00000042.tschar", or "00000042-kept.tschar" for a kept one.
class THistory
{
public:
    static constexpr size_t Limit = 100;

    struct TEntry
    {
        TCharacter Record;
        bool Kept = false;
        uint64_t Serial = 0;
    };

    // folder ends with a separator; an empty folder keeps the history in memory only.
    explicit THistory(std::string folder);

    // Reads the folder (a missing one is an empty history); nothing is current until a character
    // is shown. The oldest files not kept beyond the limit are deleted unread. A file that cannot
    // be read as a character is renamed "... .damaged" and said in the messages returned; the
    // rest are read. Throws only when the folder cannot be listed.
    std::vector<std::string> Load();

    // Adds a copy of record at the end and goes to it; written at once, under a number that no
    // name in the folder has. The first write that fails (here or in SetKept) returns the reason,
    // and the history is kept in memory only from then on, without a word more.
    std::optional<std::string> Add(const TCharacter& record);

    size_t Count() const { return FEntries.size(); }
    const TEntry& Entry(size_t index) const { return FEntries[index]; }
    // Count() when nothing is current.
    size_t CurrentIndex() const { return FCurrent; }
    const TEntry* Current() const { return FCurrent < FEntries.size() ? &FEntries[FCurrent] : nullptr; }

    // With nothing current, Back goes to the newest character.
    bool CanGoBack() const { return FCurrent > 0; }
    bool CanGoForward() const { return FCurrent + 1 < FEntries.size(); }
    // Go to the character before or after the current one; null, and nothing moves, at an end.
    const TEntry* Back();
    const TEntry* Forward();
    // Go to the character at index; null when there is none.
    const TEntry* Open(size_t index);

    // Keeps the current character, which the limit then never removes, or lets it go again; the
    // limit never removes the current one either. A write that fails is returned as Add says.
    std::optional<std::string> SetKept(bool kept);

    // Where the history is saved; empty when it is kept in memory only.

private:
    std::string FileName(uint64_t serial, bool kept) const;
    std::string FileName(const TEntry& entry) const { return FileName(entry.Serial, entry.Kept); }
    // A name of this number, kept or not, damaged or not, is in the folder: a file, a folder, a link.
    bool NumberTaken(uint64_t serial) const;
    // Why the history cannot be saved; it is kept in memory from then on.
    std::string StopSaving(const std::exception& reason);
    void Trim();

    std::string FFolder;
    std::vector<TEntry> FEntries;
    size_t FCurrent = 0;
    uint64_t FNextSerial = 1;
};
