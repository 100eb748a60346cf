#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// File names in the core are bytes as FileNames.h says: UTF-8 on Windows, 8-bit elsewhere.
bool FileExists(const std::string& path);

// The whole file as bytes; throws EFOpenError when it exists but cannot be read.
std::string ReadFileBytes(const std::string& path);

// The whole file, or nothing when there is no such file; throws EFOpenError when it exists but
// cannot be read. Opening first spares the existence test on every call that finds its file.
std::optional<std::string> ReadFileIfExists(const std::string& path);

// A file whose write bits are all clear, or that we may not write, is read-only: it refuses to be
// replaced as it would refuse a direct write, though a rename would replace it (the rename needs
// only a writable folder, and root may write anything).
bool IsReadOnlyFile(const std::string& path);

enum class TDurability
{
    Scratch, // never seen half written, but may be lost in a power cut
    Synced   // on disk before it replaces the old file
};

// Replaces path with bytes: a new file in the same folder, written whole and checked (a full disk
// is seen here), synced when asked, then renamed into place keeping the old file's permissions.
// Throws EFCreateError with the reason, leaving any earlier file intact and no temporary file
// behind; a read-only target is refused.
void WriteFileAtomically(const std::string& path, std::string_view bytes, TDurability durability);

// Lines of a text: CR, LF and CR LF each end a line, a final break adds no empty line,
// and a NUL byte ends the text.
std::vector<std::string> SplitLines(std::string_view text);
// Calls f(line) for each of those lines in order, copying none: a line may be megabytes long.
template <class F> void ForEachSplitLine(std::string_view text, F&& f)
{
    text = text.substr(0, text.find('\0'));
    // The next CR and LF are each looked for again only once passed: both searches run at memchr's
    // pace, and a text with only one kind of break is not searched to its end at every line.
    size_t cr = text.find('\r');
    size_t lf = text.find('\n');
    for (size_t start = 0; start < text.size();) {
        if (cr < start)
            cr = text.find('\r', start);
        if (lf < start)
            lf = text.find('\n', start);
        const size_t end = std::min({cr, lf, text.size()});
        f(text.substr(start, end - start));
        start = end + 1;
        if (end == cr && end + 1 == lf)
            ++start;
    }
}

// ReadFileBytes then SplitLines.
std::vector<std::string> LoadLines(const std::string& path);

// Deletes the file; false when it is not there or cannot be deleted.
bool RemoveFile(const std::string& path);

// Creates the folder that is to hold filePath, with any folders missing above it; throws
// EFCreateError for filePath when it cannot.
void CreateFolderFor(const std::string& filePath);
// Removes the folder that holds filePath if it is empty; false when it is not there, not empty or
// cannot be removed.
bool RemoveEmptyFolderOf(const std::string& filePath);
