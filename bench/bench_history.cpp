// Back and Forward through a history of 100 characters, as the window takes them: the step, the
// character's sheet built and written to the page file. Beside it, the history read at start.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>

#include "CharacterSheet.h"
#include "Generator.h"
#include "History.h"
#include "PageOutput.h"
#include "Random.h"

namespace {
// The random source the benchmarks' database objects draw from.
TRandom Source;

const std::string DataDir = TESSARIN_SOURCE_DB "/";

class TNoMessages : public IMessages
{
public:
    void ShowMessage(const std::string&) override {}
};

class TFolder
{
public:
    TFolder()
    {
        if (!FDir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
    }
    std::string Path(const char* name) const { return QFile::encodeName(FDir.filePath(name)).toStdString(); }

private:
    QTemporaryDir FDir;
};

// A history folder of 100 characters of three forenames with physical attributes.
void FillHistory(const std::string& folder)
{
    TNoMessages messages;
    const TNameDatabase db(DataDir, messages, Source);
    THistory history(folder);
    for (uint32_t k = 0; k < THistory::Limit; ++k) {
        Source.SetRandomizeSource([k] { return k; });
        TCharacter record{};
        (void)GenerateCharacter(db, TGenerationLimits{}, {GenderOf(int(k % 3)), 3, true}, record);
        history.Add(record);
    }
    Source.SetRandomizeSource({});
}

void BM_HistoryStep(benchmark::State& state)
{
    const TFolder folder;
    FillHistory(folder.Path("history") + "/");
    THistory history(folder.Path("history") + "/");
    history.Load();
    const std::string pageFile = folder.Path("tessarin.html");
    bool back = true;
    for (auto _ : state) {
        const THistory::TEntry* entry = back ? history.Back() : history.Forward();
        if (!entry) {
            back = !back;
            entry = back ? history.Back() : history.Forward();
        }
        WritePageFile(pageFile, BuildCharacterSheet(entry->Record, nmAllNames, true));
    }
}

void BM_HistoryLoad(benchmark::State& state)
{
    const TFolder folder;
    FillHistory(folder.Path("history") + "/");
    for (auto _ : state) {
        THistory history(folder.Path("history") + "/");
        benchmark::DoNotOptimize(history.Load());
    }
}
} // namespace

BENCHMARK(BM_HistoryStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryLoad)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
