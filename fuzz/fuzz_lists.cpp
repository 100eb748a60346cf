// A list file as the database reads it, against the reference line rules: its lines, its non-empty
// lines one by one and all at once with their numbers, the line scanner over any range; then every
// line cut with SplitFields at "|", "-" and blanks, its fields as the pickers read them, and
// ProperCase.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Errors.h"
#include "Files.h"
#include "FuzzFolder.h"
#include "ListText.h"
#include "NameDatabase.h"
#include "Reference.h"
#include "uStrTools.h"

namespace {
// The random source the database objects draw from.
TRandom Source;

class TNoMessages : public IMessages
{
public:
    void ShowMessage(const std::string&) override { Ref::Expect(false); }
};

void CheckSplit(std::string_view line, char delimiter)
{
    // An empty text has no piece.
    const std::vector<std::string_view> pieces = SplitFields(line, delimiter);
    const std::vector<std::string> expected =
        line.empty() ? std::vector<std::string>{} : Ref::Split(line, delimiter);
    Ref::Expect(std::vector<std::string>(pieces.begin(), pieces.end()) == expected);
}

void CheckFields(std::string_view line)
{
    const std::vector<std::string> expected = Ref::Fields(line);
    const TLineFields fields(line);
    Ref::Expect(static_cast<size_t>(fields.Count()) == std::min<size_t>(expected.size(), 3));
    for (int k = 0; k < fields.Count(); ++k)
        Ref::Expect(fields[k] == expected[static_cast<size_t>(k)]);
    if (fields.Count() < 3) {
        try {
            (void)fields[fields.Count()];
            Ref::Expect(false);
        } catch (const EStringListError& e) {
            Ref::Expect(std::string(e.what()) ==
                        "List index out of bounds (" + std::to_string(fields.Count()) + ")");
        }
    }
}

void CheckWords(std::string_view line)
{
    Ref::Expect(ProperCaseLower(line) == Ref::ProperCase(line, true));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = Ref::Lines(bytes);
    const std::vector<std::string> kept = Ref::NonEmptyLines(bytes);

    std::vector<std::string> each;
    ForEachLine(TextBeforeNul(bytes), [&](std::string_view line) {
        each.emplace_back(line);
        return true;
    });
    Ref::Expect(each == lines);

    // Read from a file, as the database reads its lists.
    static const TFuzzFolder folder("fuzz_lists");
    folder.Write("Skills.dat", bytes);
    TNoMessages messages;
    const TNameDatabase db(folder.Dir(), messages);
    const TNonEmptyLines* list = db.List("Skills.dat");
    Ref::Expect(list != nullptr && list->Count() == kept.size());
    Ref::Expect(list->Text() == bytes.substr(0, bytes.find('\0')));
    for (size_t k = 0; k < kept.size(); ++k)
        Ref::Expect(list->Line(k) == kept[k]);
    Ref::Expect(list->Line(kept.size()).empty());
    const std::vector<std::string_view>& all = list->Lines();
    Ref::Expect(std::vector<std::string>(all.begin(), all.end()) == kept);
    // The number of each non-empty line counts every line before it.
    for (size_t k = 0, next = 0; k < lines.size(); ++k)
        if (!lines[k].empty())
            Ref::Expect(list->LineNumber(all[next++]) == k + 1);

    // The scanner counts the same line starts and sees the same NUL over any range as over the
    // whole.
    Ref::Expect(list->Count() == kept.size());
    const size_t begin = size > 0 ? data[0] % (size + 1) : 0;
    const TLineStarts whole = CountLineStarts(bytes, 0, size);
    const TLineStarts left = CountLineStarts(bytes, 0, begin);
    const TLineStarts right = CountLineStarts(bytes, begin, size);
    Ref::Expect(whole.HasNul == (bytes.find('\0') != std::string_view::npos) &&
                (whole.HasNul || whole.Starts == kept.size()));
    Ref::Expect(whole.HasNul == (left.HasNul || right.HasNul) &&
                (whole.HasNul || whole.Starts == left.Starts + right.Starts));

    for (const std::string& line : lines) {
        CheckSplit(line, '|');
        CheckSplit(line, '-');
        CheckSplit(line, ' ');
        CheckFields(line);
        CheckWords(line);
    }
    CheckWords(bytes);
    return 0;
}
