#include "PageOutput.h"
#include "Files.h"

std::string PageBytes(const TPage& page)
{
    size_t size = 0;
    for (const std::string& line : page)
        size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& line : page) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

void WritePageFile(const std::string& path, const TPage& page)
{
    // The page file is scratch, deleted when the window closes: a sync would cost more than the
    // rest of a Go.
    WriteFileAtomically(path, PageBytes(page), TDurability::Scratch);
}

void CopyFileReplacing(const std::string& source, const std::string& target)
{
    // Read whole first: the page file is small, and a copy onto itself then stays intact.
    const std::string bytes = ReadFileBytes(source);
    // A file the user keeps.
    WriteFileAtomically(target, bytes, TDurability::Synced);
}
