#include "Batch.h"
#include "Errors.h"
#include "Generator.h"
#include "Session.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

namespace {
// splitmix64: every bit of the seed and the index reaches every bit of the state.
uint64_t Mix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

uint32_t Derive(uint64_t seed, uint64_t index, uint64_t redraw, uint64_t use)
{
    return static_cast<uint32_t>(Mix(Mix(Mix(Mix(seed) ^ index) ^ redraw) ^ use) >> 32);
}

// Seeds the session's random source for each character, and gives it back its own reseed source
// however the batch ends.
class TSeededRandom
{
public:
    explicit TSeededRandom(TRandom& random) : FRandom(random), FSaved(random.RandomizeSource()) {}
    ~TSeededRandom() { FRandom.SetRandomizeSource(std::move(FSaved)); }
    TSeededRandom(const TSeededRandom&) = delete;
    TSeededRandom& operator=(const TSeededRandom&) = delete;

    void Start(uint64_t seed, uint64_t index, uint64_t redraw)
    {
        FRandom.SetState(Derive(seed, index, redraw, 0));
        const uint32_t reseed = Derive(seed, index, redraw, 1);
        FRandom.SetRandomizeSource([reseed] { return reseed; });
    }

private:
    TRandom& FRandom;
    std::function<uint32_t()> FSaved;
};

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
size_t DistinctFullNames(const TNameDatabase& db, const std::string& prefix, TGender gender, int forenames)
{
    // A culture without family names gives its characters one surname: none.
    size_t bound = db.DistinctSurnames(gender).value_or(0);
    if (bound == 0 && !db.CultureFilter().empty() && db.SurnameLineCount(TGender::None) == size_t(0))
        bound = 1;
    const size_t first = db.DistinctFirstNames(prefix).value_or(0);
    for (int k = 0; k < forenames; ++k)
        bound = Product(bound, first);
    return bound;
}
} // namespace

TSeededDraws::TSeededDraws(TSession& session, uint64_t seed)
    : FRandom(session.RandomSource()), FSaved(FRandom.RandomizeSource())
{
    FRandom.SetState(Derive(seed, 0, 0, 0));
    const uint32_t reseed = Derive(seed, 0, 0, 1);
    FRandom.SetRandomizeSource([reseed] { return reseed; });
}

TSeededDraws::~TSeededDraws()
{
    FRandom.SetRandomizeSource(std::move(FSaved));
}

uint64_t ClockSeed()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void GenerateBatch(TSession& session, const TBatchOptions& options,
                   const std::function<void(size_t index, const TCharacter& character)>& each)
{
    TNameDatabase& db = session.Database();
    db.SetOriginFilter(options.Origin);
    db.SetCultureFilter(options.Culture);
    db.ExpectManyDraws();
    const std::string prefix = GenderPrefix(options.Gender);
    const int forenames = std::clamp(options.ForenameCount, 1, MaxForenames);
    // A culture's names are checked by the generator, which says which names a culture lacks
    // (and lets a culture without family names go without).
    const auto listed = [&](std::optional<size_t> lines) {
        return options.Culture.empty() || !lines ? lines : std::optional<size_t>(std::max<size_t>(*lines, 1));
    };
    CheckNameList(listed(db.FirstNameLineCount(prefix)), db.DataDir() + prefix + "Names.dat", "first name",
                  options.Origin, "a meaning labelled");
    CheckNameList(listed(db.SurnameLineCount(options.Gender)), db.DataDir() + "LastNames.dat", "surname",
                  options.Origin, "an origin");
    if (!db.HasNumerologyTable())
        throw ETessarinError("Cannot generate characters: there is no " +
                             Quoted(db.DataDir() + NumerologyFileName) + ".");
    if (!db.NumerologyReadError().empty())
        throw ETessarinError(db.NumerologyReadError());

    // Redraws of one character before the batch gives up on finding a new full name.
    size_t redrawLimit = 0;
    if (options.Unique) {
        const size_t bound = DistinctFullNames(db, prefix, options.Gender, forenames);
        if (options.Count > bound)
            throw ETessarinError("The database gives at most " + std::to_string(bound) +
                                 " different full names for these options; " + std::to_string(options.Count) +
                                 " were asked for.");
        redrawLimit = Product(bound, 4) + 1000;
    }

    const TGenerateOptions generate{options.Gender, forenames, options.Physical, session.SettingsName()};
    std::unordered_set<std::string> fullNames;
    TSeededRandom random(session.RandomSource());
    TCharacter character{};
    for (size_t index = 0; index < options.Count; ++index) {
        for (size_t redraw = 0;; ++redraw) {
            random.Start(options.Seed, index, redraw);
            if (auto problem = GenerateCharacter(db, session.Limits(), generate, character))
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
