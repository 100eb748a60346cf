// The browse page of a 100,000-line surname list (numerology of every row included) beside the
// numerology readings it must make, one per row, with the table read once.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>

#include "BrowsePages.h"
#include "Numerology.h"

namespace {
class TNoMessages : public IMessages
{
public:
    void ShowMessage(const std::string&) override {}
};

constexpr int Rows = 100000;

// A folder with the shipped numerology table and a generated surname list.
class TBigDatabase
{
public:
    TBigDatabase()
    {
        if (!FDir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        if (!QFile::copy(TESSARIN_SOURCE_DB "/Numerology.ini", FDir.filePath("Numerology.ini")))
            throw std::runtime_error("cannot copy Numerology.ini");
        QFile list(FDir.filePath("LastNames.dat"));
        if (!list.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write LastNames.dat");
        for (int i = 0; i < Rows; ++i) {
            const std::string name = Name(i);
            list.write((name + "|English|a maker of things from the hills\n").c_str());
        }
    }
    std::string Dir() const { return QFile::encodeName(FDir.path()).toStdString() + "/"; }
    static std::string Name(int i) { return "Surname" + std::to_string(i * 7919 % 100003); }

private:
    QTemporaryDir FDir;
};

void BM_SurnameBrowsePage(benchmark::State& state)
{
    const TBigDatabase db;
    TNoMessages messages;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildBrowsePage(TBrowseList::Surnames, TNameDatabase(db.Dir(), messages)));
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_GetNumerologyOfEveryRow(benchmark::State& state)
{
    const TBigDatabase db;
    TNoMessages messages;
    for (auto _ : state) {
        const TNameDatabase names(db.Dir(), messages);
        for (int i = 0; i < Rows; ++i)
            benchmark::DoNotOptimize(names.GetNumerology(TBigDatabase::Name(i)));
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
} // namespace

BENCHMARK(BM_SurnameBrowsePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetNumerologyOfEveryRow)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
