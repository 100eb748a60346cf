// Back and Forward through a history of 100 characters, as the window takes them: the step, the
// character's sheet built and written to the page file. Beside it, the start of a session on a
// history folder that is empty, full, or holds 1,000 characters more than the limit (left by a
// crash, an older version or a copy made by hand), which the start trims.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "CharacterFile.h"
#include "CharacterSheet.h"
#include "Files.h"
#include "Generator.h"
#include "History.h"
#include "PageOutput.h"
#include "Random.h"
#include "Session.h"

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
    const TNameDatabase db(DataDir, messages);
    THistory history(folder);
    for (uint32_t k = 0; k < THistory::Limit; ++k) {
        Source.SetRandomizeSource([k] { return k; });
        TCharacter record{};
        (void)GenerateCharacter({db, Source, TGenerationLimits{}}, {GenderOf(int(k % 3)), 3, true}, record);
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

// A session started as the window starts it, on a history folder of state.range(0) unkept
// characters written before each start (the start trims them to the limit).
void BM_StartWithHistory(benchmark::State& state)
{
    const TFolder folder;
    const std::string history = folder.Path("history") + "/";
    FillHistory(history);
    // The bytes of the 100 characters, written again as many times as asked.
    std::vector<std::string> files;
    for (const QString& name : QDir(QString::fromStdString(history)).entryList(QDir::Files, QDir::Name))
        files.push_back(ReadFileBytes(history + name.toStdString()));
    QDir(QString::fromStdString(history)).removeRecursively();
    const TSessionSetup setup{DataDir, folder.Path("tessarin.ini"), "", false, history};
    const size_t count = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QDir().mkpath(QString::fromStdString(history));
        for (size_t k = 0; k < count; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "%08zu.tschar", k + 1);
            QFile file(QString::fromStdString(history + name));
            const std::string& bytes = files[k % files.size()];
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
                throw std::runtime_error("cannot write " + history + name);
        }
        state.ResumeTiming();
        TNoMessages messages;
        TSession session(messages);
        session.Start(setup);
        benchmark::DoNotOptimize(session.History().Count());
        state.PauseTiming();
        QDir(QString::fromStdString(history)).removeRecursively();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_HistoryStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartWithHistory)
    ->Arg(0)
    ->Arg(THistory::Limit)
    ->Arg(THistory::Limit + 1000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
