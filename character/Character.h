#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "Gender.h"
#include "Utf8.h"

// A length byte followed by N characters, as the character file stores it. Only the first
// min(Len, N) characters are ever read, so a damaged length never reads past the field.
template <size_t N> struct TShortString
{
    static_assert(N <= 255);
    static constexpr size_t Capacity = N;

    uint8_t Len;
    char Data[N];

    // Keeps the first N bytes, without splitting a character of valid UTF-8 text.
    TShortString& operator=(std::string_view text)
    {
        const size_t n = FitPrefixLength(text, N);
        text.copy(Data, n);
        Len = static_cast<uint8_t>(n);
        return *this;
    }

    std::string_view View() const { return {Data, Len < N ? Len : N}; }
    std::string Str() const { return std::string(View()); }
    bool Empty() const { return View().empty(); }
    bool LengthInRange() const { return Len <= N; }
};

struct TNameSlot
{
    TShortString<255> Name;
    TShortString<255> Origin;
    TShortString<255> Meaning;
    TShortString<255> Numerology;
    char Initial;
};

struct TSkillSlot
{
    TShortString<255> Name;
    uint8_t Level;
};

struct TPhysique
{
    TShortString<25> EyeColor;
    TShortString<25> FaceShape;
    TShortString<25> HairColor;
    TShortString<25> Mouth;
    TShortString<25> Reserved;
    TShortString<25> Nose;
    TShortString<10> Height;
    uint8_t Age;
};

inline constexpr int MaxForenames = 10;
inline constexpr int SkillCount = 4;

struct TCharacter
{
    TNameSlot Forenames[MaxForenames];
    uint8_t ForenameCount;
    TNameSlot Surname;
    TShortString<255> FullName;
    TShortString<255> ShortName;
    TShortString<255> FullNameNumerology;
    uint8_t Gender;
    TSkillSlot Skills[SkillCount];
    TPhysique Physique;
    uint8_t Strength;
    uint8_t Endurance;
    uint8_t Health;
    uint8_t Magic;
};

// The record is a file format: every size and offset is fixed.
static_assert(sizeof(TShortString<255>) == 256 && sizeof(TShortString<25>) == 26 &&
              sizeof(TShortString<10>) == 11);
static_assert(sizeof(TNameSlot) == 1025);
static_assert(offsetof(TNameSlot, Origin) == 256 && offsetof(TNameSlot, Meaning) == 512 &&
              offsetof(TNameSlot, Numerology) == 768 && offsetof(TNameSlot, Initial) == 1024);
static_assert(sizeof(TSkillSlot) == 257 && offsetof(TSkillSlot, Level) == 256);
static_assert(sizeof(TPhysique) == 168);
static_assert(offsetof(TPhysique, FaceShape) == 26 && offsetof(TPhysique, HairColor) == 52 &&
              offsetof(TPhysique, Mouth) == 78 && offsetof(TPhysique, Reserved) == 104 &&
              offsetof(TPhysique, Nose) == 130 && offsetof(TPhysique, Height) == 156 &&
              offsetof(TPhysique, Age) == 167);
static_assert(sizeof(TCharacter) == 13245);
static_assert(offsetof(TCharacter, ForenameCount) == 10250 && offsetof(TCharacter, Surname) == 10251 &&
              offsetof(TCharacter, FullName) == 11276 && offsetof(TCharacter, ShortName) == 11532 &&
              offsetof(TCharacter, FullNameNumerology) == 11788 && offsetof(TCharacter, Gender) == 12044 &&
              offsetof(TCharacter, Skills) == 12045 && offsetof(TCharacter, Physique) == 13073 &&
              offsetof(TCharacter, Strength) == 13241 && offsetof(TCharacter, Endurance) == 13242 &&
              offsetof(TCharacter, Health) == 13243 && offsetof(TCharacter, Magic) == 13244);
static_assert(offsetof(TCharacter, Skills[3].Level) == 13072 &&
              offsetof(TCharacter, Physique.Nose) == 13203 && offsetof(TCharacter, Physique.Age) == 13240 &&
              offsetof(TCharacter, Surname.Initial) == 11275);
static_assert(std::is_trivially_copyable_v<TCharacter> && std::is_standard_layout_v<TCharacter>);
static_assert(alignof(TCharacter) == 1);

// The gender the record's byte keeps.
inline TGender GenderOf(const TCharacter& record)
{
    return GenderOf(record.Gender);
}
