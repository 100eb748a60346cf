#include "Batch.h"
#include "Errors.h"
#include "Generator.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

namespace {
size_t Product(size_t a, size_t b)
{
    return a != 0 && b > SIZE_MAX / a ? SIZE_MAX : a * b;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The name lists a batch draws from must be there and give something.
void CheckNameList(const std::optional<size_t>& lines, const std::string& path, const char* what,
                   const std::string& origin, const char* originField)
{
    if (!lines)
        throw ETessarinError("Cannot generate characters: there is no " + Quoted(path) + ".");
    if (*lines > 0)
        return;
    if (origin.empty())
        throw ETessarinError("Cannot generate characters: " + Quoted(path) + " holds no " + what + ".");
    throw ETessarinError("No " + std::string(what) + " in " + Quoted(path) + " has " + originField +
                         " containing " + Quoted(origin) + ".");
}

// The most different full names the lists can give.
size_t DistinctFullNames(const TNameDatabase& db, const TNameFilter& filter, const std::string& prefix,
                         TGender gender, int forenames)
{
    // A culture without family names gives its characters one surname: none.
    size_t bound = db.DistinctSurnames(gender, filter).value_or(0);
    if (bound == 0 && !filter.Culture.empty() && db.SurnameLineCount(TGender::None, filter) == size_t(0))
        bound = 1;
    const size_t first = db.DistinctFirstNames(prefix, filter).value_or(0);
    for (int k = 0; k < forenames; ++k)
        bound = Product(bound, first);
    return bound;
}
} // namespace

uint64_t ClockSeed()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void GenerateBatch(TNameDatabase& db, const TGenerationLimits& limits, const std::string& settingsName,
                   const TBatchOptions& options,
                   const std::function<void(size_t index, const TCharacter& character)>& each)
{
    const TNameFilter& filter = options.Draw.Filter;
    const TGender gender = options.Draw.Gender;
    db.ExpectManyDraws();
    const std::string prefix = GenderPrefix(gender);
    const int forenames = std::clamp(options.Draw.ForenameCount, 1, MaxForenames);
    // A culture's names are checked by the generator, which says which names a culture lacks
    // (and lets a culture without family names go without).
    const auto listed = [&](std::optional<size_t> lines) {
        return filter.Culture.empty() || !lines ? lines : std::optional<size_t>(std::max<size_t>(*lines, 1));
    };
    CheckNameList(listed(db.FirstNameLineCount(prefix, filter)), db.DataDir() + prefix + "Names.dat",
                  "first name", filter.Origin, "a meaning labelled");
    CheckNameList(listed(db.SurnameLineCount(gender, filter)), db.DataDir() + "LastNames.dat", "surname",
                  filter.Origin, "an origin");
    if (!db.HasNumerologyTable())
        throw ETessarinError("Cannot generate characters: there is no " +
                             Quoted(db.DataDir() + NumerologyFileName) + ".");
    if (!db.NumerologyReadError().empty())
        throw ETessarinError(db.NumerologyReadError());

    // Redraws of one character before the batch gives up on finding a new full name.
    size_t redrawLimit = 0;
    if (options.Unique) {
        const size_t bound = DistinctFullNames(db, filter, prefix, gender, forenames);
        if (options.Count > bound)
            throw ETessarinError("The database gives at most " + std::to_string(bound) +
                                 " different full names for these options; " + std::to_string(options.Count) +
                                 " were asked for.");
        redrawLimit = Product(bound, 4) + 1000;
    }

    TDrawOptions draw = options.Draw;
    draw.ForenameCount = forenames;
    TRandom random;
    const TDrawSource source{db, random, limits, settingsName};
    std::unordered_set<std::string> fullNames;
    TCharacter character{};
    for (size_t index = 0; index < options.Count; ++index) {
        for (size_t redraw = 0;; ++redraw) {
            random.Seed(options.Seed, index, redraw);
            if (auto problem = GenerateCharacter(source, draw, character))
                throw ETessarinError(*problem);
            if (!options.Unique || fullNames.insert(character.FullName.Str()).second)
                break;
            if (redraw == redrawLimit)
                throw ETessarinError("Only " + std::to_string(fullNames.size()) +
                                     " different full names were found for " + std::to_string(options.Count) +
                                     " characters.");
        }
        each(index, character);
    }
}
