#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QIODevice;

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

// The same writer for output too large to hold whole, written as it is made: the temporary file
// replaces path only at Commit, and is removed when the object goes without one, leaving any earlier
// file intact. Writes go out in large blocks; the first that fails ends the writing (every later one
// is refused, so the file never goes on past a hole) and Commit throws EFCreateError with its reason.
class TAtomicFile
{
public:
    // Throws EFCreateError when the temporary file cannot be made; a read-only target is refused.
    explicit TAtomicFile(const std::string& path);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    // Open for writing, for a writer that takes a device.
    QIODevice& Device();
    void Write(std::string_view bytes);
    // Bytes written so far, those still gathered included.
    uint64_t Size() const;
    // Throws EFCreateError once a write has failed, so that a long writer stops there.
    void ThrowIfFailed() const;
    void Commit(TDurability durability);

private:
    class TImpl;
    std::unique_ptr<TImpl> F;
};

// Deletes the file; false when it is not there or cannot be deleted.
bool RemoveFile(const std::string& path);

// Creates the folder that is to hold filePath, with any folders missing above it; throws
// EFCreateError for filePath when it cannot.
void CreateFolderFor(const std::string& filePath);
// Removes the folder that holds filePath if it is empty; false when it is not there, not empty or
// cannot be removed.
bool RemoveEmptyFolderOf(const std::string& filePath);
