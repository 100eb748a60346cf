#include "ListText.h"

#include <cstring>

TNonEmptyLines::TNonEmptyLines(std::string bytes) : FBytes(std::move(bytes))
{
    const void* nul = std::memchr(FBytes.data(), '\0', FBytes.size());
    FLength = nul ? static_cast<size_t>(static_cast<const char*>(nul) - FBytes.data()) : FBytes.size();
    ForEachLine(Text(), [this](std::string_view line) {
        if (!line.empty())
            FLines.push_back(line);
        return true;
    });
}
