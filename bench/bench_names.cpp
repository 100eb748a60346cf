// The pickers and the numerology beside the bare cost of reading their file: a call should cost
// little more than the read it cannot avoid.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

#include "Files.h"
#include "Generator.h"
#include "NameDatabase.h"
#include "Numerology.h"
#include "Random.h"
#include "RawRead.h"

namespace {
// The random source the benchmarks' database objects draw from.
TRandom Source;

constexpr int ListLines = 100'000;

class TNoMessages : public IMessages
{
public:
    void ShowMessage(const std::string&) override {}
};

void WriteFile(const std::string& path, const std::string& bytes)
{
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        throw std::runtime_error("cannot write " + path);
}

std::string MadeUpName(uint32_t seed)
{
    static const char* const Syllables[] = {"an", "bel", "cor", "da",  "el",  "fin", "gar", "hal",
                                            "is", "jor", "ka",  "lin", "mor", "ne",  "or",  "tha"};
    std::string name;
    for (int i = 0; i < 3; ++i, seed /= 16)
        name += Syllables[seed % 16];
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// A temporary database folder, gone with the run.
class TBenchFolder
{
public:
    TBenchFolder()
    {
        if (!FDir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        FDataDir = QFile::encodeName(QDir(FDir.path()).absolutePath()).toStdString() + "/";
    }
    const std::string& DataDir() const { return FDataDir; }

private:
    QTemporaryDir FDir;

protected:
    std::string FDataDir;
};

// A database folder made once for the whole run.
class TBenchDatabase : public TBenchFolder
{
public:
    TBenchDatabase()
    {
        WriteFile(FDataDir + "Numerology.ini",
                  "[Table]\r\n1=AJS\r\n2=BKT\r\n3=CLU\r\n4=DMV\r\n5=ENW\r\n6=FOX\r\n7=GPY\r\n8=HQZ\r\n"
                  "[Numerology]\r\n"
                  "0=Without number: a name that keeps its own counsel.\r\n"
                  "1=The leader: independent, driven and original.\r\n"
                  "2=The peacemaker: gentle, tactful and cooperative.\r\n"
                  "3=The communicator: expressive, sociable and bright.\r\n"
                  "4=The builder: steady, practical and hard-working.\r\n"
                  "5=The adventurer: restless, curious and free.\r\n"
                  "6=The nurturer: loving, responsible and loyal.\r\n"
                  "7=The seeker: thoughtful, wise and private.\r\n"
                  "8=The achiever: ambitious, strong and capable.\r\n"
                  "9=The humanitarian: generous, idealistic and kind.\r\n");
        std::string names;
        std::string skills;
        for (uint32_t i = 0; i < ListLines; ++i) {
            names += MadeUpName(i * 2654435761u) + "|A made-up meaning " + std::to_string(i) + "\r\n";
            skills += "Skill of the " + MadeUpName(i * 40503u) + " school\r\n";
        }
        WriteFile(FDataDir + "Male_Names.dat", names);
        WriteFile(FDataDir + "Skills.dat", skills);
    }
};

const TBenchDatabase& Database()
{
    static const TBenchDatabase database;
    return database;
}

constexpr size_t LongLineBytes = 10u << 20;

// A folder whose every list a male Go reads is one line of 10 MB, the text first and the fields or
// the age mark at its end.
class TLongLineDatabase : public TBenchFolder
{
public:
    TLongLineDatabase()
    {
        WriteFile(FDataDir + "Numerology.ini", ReadFileBytes(Database().DataDir() + "Numerology.ini"));
        const std::string text(LongLineBytes, 'x');
        WriteFile(FDataDir + "Male_Names.dat", text + "|a long meaning (English)\n");
        WriteFile(FDataDir + "LastNames.dat", text + "|English|a long meaning\n");
        WriteFile(FDataDir + "Skills.dat", text + "\n");
        for (const char* trait : {"EyeColor.dat", "FaceShape.dat", "HairColor.dat", "Mouth.dat", "Nose.dat"})
            WriteFile(FDataDir + "Male_" + trait, text + "|0-\n");
    }
};

const TLongLineDatabase& LongLines()
{
    static const TLongLineDatabase database;
    return database;
}

// The floor as the core reads a file: open it and read it whole into memory.
void BM_ReadFile(benchmark::State& state, const std::string& name)
{
    const std::string path = Database().DataDir() + name;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadFileBytes(path));
}

// The floor with nothing between the program and the system calls.
void BM_RawRead(benchmark::State& state, const std::string& name)
{
    const std::string path = Database().DataDir() + name;
    std::string buffer(4 << 20, '\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(RawRead(path, buffer));
}

void BM_GetNumerology(benchmark::State& state)
{
    TNoMessages messages;
    const std::string name = state.range(0) == 0 ? "Jonathan" : "Bartholomew Maximilian Fitzgerald-Smythe";
    for (auto _ : state)
        benchmark::DoNotOptimize(TNameDatabase(Database().DataDir(), messages).GetNumerology(name));
}

// One pick as a command makes it: the file read, then one draw.
void BM_PickFirstName(benchmark::State& state)
{
    TNoMessages messages;
    Source.SetState(1);
    TNameEntry entry;
    for (auto _ : state) {
        TNameDatabase(Database().DataDir(), messages).PickFirstName(Source, "Male_", entry);
        benchmark::DoNotOptimize(entry);
    }
}

// Picks within one batch, the file read and indexed once: what a batch of characters costs per name.
void PickFirstNamesInBatch(benchmark::State& state, const std::string& dataDir)
{
    TNoMessages messages;
    TNameDatabase db(dataDir, messages);
    db.ExpectManyDraws();
    Source.SetState(1);
    TNameEntry entry;
    for (auto _ : state) {
        db.PickFirstName(Source, "Male_", entry);
        benchmark::DoNotOptimize(entry);
    }
}

void BM_PickFirstNameInBatch(benchmark::State& state)
{
    PickFirstNamesInBatch(state, Database().DataDir());
}

void BM_PickRandomLine(benchmark::State& state)
{
    TNoMessages messages;
    Source.SetState(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TNameDatabase(Database().DataDir(), messages).PickRandomLine(Source, "Skills.dat"));
}

// Picks from a line of 10 MB within one batch, the files read once: a pick should cost what a
// pick from a short line costs.
void BM_PickFirstNameLongLine(benchmark::State& state)
{
    PickFirstNamesInBatch(state, LongLines().DataDir());
}

void BM_PickSurnameLongLine(benchmark::State& state)
{
    TNoMessages messages;
    TNameDatabase db(LongLines().DataDir(), messages);
    db.ExpectManyDraws();
    Source.SetRandomizeSource([] { return 1u; });
    TNameEntry entry;
    for (auto _ : state) {
        db.PickSurname(Source, entry, TGender::Male);
        benchmark::DoNotOptimize(entry);
    }
    Source.SetRandomizeSource({});
}

// A whole male character with physical attributes in a batch: a forename, the surname, five
// traits and four skills, every one drawn from a line of 10 MB.
void BM_GenerateLongLines(benchmark::State& state)
{
    TNoMessages messages;
    TNameDatabase db(LongLines().DataDir(), messages);
    db.ExpectManyDraws();
    Source.SetRandomizeSource([] { return 1u; });
    const TGenerationLimits limits;
    TCharacter character{};
    // The files are read, and each line is seen once, by the batch's first character.
    if (GenerateCharacter({db, Source, limits}, {TGender::Male, 1, true}, character))
        throw std::runtime_error("no character");
    for (auto _ : state) {
        if (GenerateCharacter({db, Source, limits}, {TGender::Male, 1, true}, character))
            throw std::runtime_error("no character");
        benchmark::DoNotOptimize(character);
    }
    Source.SetRandomizeSource({});
}
} // namespace

BENCHMARK_CAPTURE(BM_ReadFile, numerology, std::string("Numerology.ini"));
BENCHMARK_CAPTURE(BM_RawRead, numerology, std::string("Numerology.ini"));
BENCHMARK(BM_GetNumerology)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_ReadFile, names, std::string("Male_Names.dat"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RawRead, names, std::string("Male_Names.dat"))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickFirstName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickFirstNameInBatch);
BENCHMARK_CAPTURE(BM_ReadFile, skills, std::string("Skills.dat"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RawRead, skills, std::string("Skills.dat"))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickRandomLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickFirstNameLongLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickSurnameLongLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateLongLines)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
