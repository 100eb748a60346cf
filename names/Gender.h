#pragma once
#include <cstdint>
#include <string>

// A character's gender, as its record keeps it in one byte.
enum class TGender : uint8_t
{
    Male = 0,
    Female = 1,
    None = 255 // no gender chosen: the lists without a prefix
};

// The gender of an index: 0 male, 1 female, anything else (a record's 255) none.
TGender GenderOf(int index);

// "Male_", "Female_", or empty for no gender: the prefix of the gender's list files.
std::string GenderPrefix(TGender gender);
