// Numerology against a plain reference sum. The input is a Numerology.ini text, a NUL, then the text
// to read (a table text ends at its first NUL anyway). The reading must be the reference's, whether
// the table is parsed from the text, read from its file by a command, or read afresh per call.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "NameDatabase.h"
#include "Numerology.h"
#include "Reference.h"

namespace {
// The random source the database objects draw from.
TRandom Source;

class TKeptMessages : public IMessages
{
public:
    void ShowMessage(const std::string& text) override { Shown.push_back(text); }
    std::vector<std::string> Shown;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string_view table = input.substr(0, nul);
    const std::string_view text = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

    const Ref::Table reference{Ref::Ini(table)};
    const int number = reference.Number(text);
    const std::string reading = reference.Reading(text);

    const TNumerologyTable parsed(table);
    Ref::Expect(parsed.Number(text) == number);
    Ref::Expect(parsed.Reading(text) == reading);
    // Each word of the text reads as it does alone: nothing is carried from one call to the next.
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        Ref::Expect(parsed.Reading(word) == reference.Reading(word));
        start = end + 1;
    }

    static const TFuzzFolder folder("fuzz_numerology");
    folder.Write(NumerologyFileName, table);
    TKeptMessages messages;
    const TNameDatabase db(folder.Dir(), messages);
    Ref::Expect(db.GetNumerology(text) == reading && db.GetNumerology(text) == reading);
    Ref::Expect(messages.Shown.empty());

    // Without the file every call says so and reads nothing.
    folder.Remove(NumerologyFileName);
    const TNameDatabase missing(folder.Dir(), messages);
    Ref::Expect(missing.GetNumerology(text).empty() && !missing.HasNumerologyTable());
    Ref::Expect(messages.Shown == std::vector<std::string>{NumerologyMissingMessage});
    return 0;
}
