// The profile-INI reader and the settings value parser against the reference: every section and
// key the text holds reads the same, every value parses to the same number, and the settings file
// gives the six limits as their low 8 bits, with the text as written kept for the messages.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "GenerationLimits.h"
#include "ProfileIni.h"
#include "Reference.h"

namespace {
const char* const LimitKeys[] = {"AgeRange", "FemaleTopHeight", "MaleTopHeight", "FemaleLowHeight",
                                 "MaleLowHeight", "LowAge"};
const uint8_t Defaults[] = {40, 6, 7, 4, 5, 0};

std::string FlipCase(std::string text)
{
    for (char& c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            c ^= 0x20;
    return text;
}

void CheckValue(const TProfileIni& ini, const Ref::Ini& reference, const std::string& section,
                const std::string& key)
{
    const std::optional<std::string> expected = reference.Value(section, key);
    Ref::Expect(ini.ReadValue(section, key) == expected);
    Ref::Expect(ini.ReadValue(FlipCase(section), FlipCase(key)) == expected);
    Ref::Expect(ini.ReadString(section, key, "<none>") == expected.value_or("<none>"));
    const std::optional<int32_t> number = expected ? Ref::Integer(*expected) : std::nullopt;
    const std::optional<std::string> value = ini.ReadValue(section, key);
    Ref::Expect((value ? ParseProfileInteger(*value) : std::nullopt) == number);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Ref::Expect(ParseProfileInteger(text) == Ref::Integer(text));

    const TProfileIni ini = TProfileIni::FromText(text);
    const Ref::Ini reference(text);
    for (const auto& [section, key] : reference.Names())
        CheckValue(ini, reference, section, key);
    for (const char* key : LimitKeys)
        CheckValue(ini, reference, "Options", key);

    // The settings file: the low 8 bits of each number, the default otherwise.
    static const TFuzzFolder folder("fuzz_settings");
    folder.Write("tessarin.ini", text);
    const TGenerationLimits limits = ReadGenerationLimits(folder.Path("tessarin.ini"));
    const uint8_t read[] = {limits.AgeRange, limits.FemaleTopHeight, limits.MaleTopHeight,
                            limits.FemaleLowHeight, limits.MaleLowHeight, limits.LowAge};
    const std::optional<std::string>* written[] = {&limits.AgeRangeText, &limits.FemaleTopHeightText,
                                                   &limits.MaleTopHeightText, &limits.FemaleLowHeightText,
                                                   &limits.MaleLowHeightText, &limits.LowAgeText};
    for (int k = 0; k < 6; ++k) {
        const std::optional<std::string> value = reference.Value("Options", LimitKeys[k]);
        const std::optional<int32_t> number = value ? Ref::Integer(*value) : std::nullopt;
        Ref::Expect(read[k] ==
                    (number ? static_cast<uint8_t>(static_cast<uint32_t>(*number) & 0xFF) : Defaults[k]));
        Ref::Expect(*written[k] == value);
        // A message names the value in use alone exactly when the file says that number.
        const std::string described = DescribeLimit(read[k], *written[k]);
        const bool same = !value || (number && *number == read[k]);
        Ref::Expect((described == std::to_string(read[k])) == same);
        Ref::Expect(described.rfind(std::to_string(read[k]), 0) == 0);
    }
    return 0;
}
