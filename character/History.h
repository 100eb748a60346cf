#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Character.h"

// The characters shown, oldest first, kept in a folder as character files so that they outlast
// the run. A new character always goes to the end (one seen again by going back is never lost),
// and the oldest ones that are not kept leave once more than Limit are not kept. One file a
// character: "00000042.tschar", or "00000042-kept.tschar" for a kept one.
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

    // Reads the folder (a missing one is an empty history) and goes to its newest character. A
    // file that cannot be read as a character is renamed "... .damaged" and said in the messages
    // returned; the rest are read. Throws only when the folder cannot be listed.
    std::vector<std::string> Load();

    // Adds a copy of record at the end and goes to it; written at once. When its file cannot be
    // written the character stays in the history of this run, and the reason is returned.
    std::optional<std::string> Add(const TCharacter& record);

    size_t Count() const { return FEntries.size(); }
    const TEntry& Entry(size_t index) const { return FEntries[index]; }
    // Count() when the history is empty.
    size_t CurrentIndex() const { return FCurrent; }
    const TEntry* Current() const { return FCurrent < FEntries.size() ? &FEntries[FCurrent] : nullptr; }

    bool CanGoBack() const { return FCurrent > 0 && FCurrent < FEntries.size(); }
    bool CanGoForward() const { return FCurrent + 1 < FEntries.size(); }
    // Go to the character before or after the current one; null, and nothing moves, at an end.
    const TEntry* Back();
    const TEntry* Forward();
    // Go to the character at index; null when there is none.
    const TEntry* Open(size_t index);

    // Keeps the current character, which the limit then never removes, or lets it go again.
    void SetKept(bool kept);

    const std::string& Folder() const { return FFolder; }

private:
    std::string FileName(const TEntry& entry) const;
    void Trim();

    std::string FFolder;
    std::vector<TEntry> FEntries;
    size_t FCurrent = 0;
    uint64_t FNextSerial = 1;
};
