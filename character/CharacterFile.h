#pragma once
#include <string>
#include <string_view>

#include "Character.h"
#include "Messages.h"

inline constexpr unsigned char CharacterFileVersion = 1;
inline constexpr size_t CharacterFileSize = 1 + sizeof(TCharacter);

enum class TLoadResult
{
    Loaded,
    Missing,      // no such file: nothing changed, nothing said
    WrongVersion, // "Not Created With This Version" shown, record unchanged
    Damaged       // empty, too short or out-of-range fields: message shown, record unchanged
};

// Reads a character file into record. A file that exists but cannot be opened throws EFOpenError
// with the record unchanged.
TLoadResult LoadCharacter(TCharacter& record, const std::string& path, IMessages& messages);
// The same from a character file's bytes (read from standard input); never Missing.
TLoadResult ReadCharacter(TCharacter& record, std::string_view bytes, IMessages& messages);

// Writes the version byte and the record, replacing path atomically; throws EFCreateError on
// failure with any earlier file intact.
void SaveCharacter(const TCharacter& record, const std::string& path);
