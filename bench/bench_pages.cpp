// The browse page of a 100,000-line surname list (numerology of every row included) beside its
// floors: reading that file and the numerology table once, as bytes and as lines. Then the hostile
// lists: a 10 MB table of one long value, and 410,000 lines of random bytes.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>
#include <stdexcept>
#include <string>

#include "BrowsePages.h"
#include "Files.h"
#include "LookupPages.h"
#include "Numerology.h"
#include "TextLines.h"

namespace {
// The random source the benchmarks' database objects draw from.
TRandom Source;

// The lines of a file, each copied into a text of its own.
std::vector<std::string> FileLines(const std::string& path)
{
    std::vector<std::string> lines;
    ForEachLine(TextBeforeNul(ReadFileBytes(path)), [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    return lines;
}

class TNoMessages : public IMessages
{
public:
    void ShowMessage(const std::string&) override {}
};

constexpr int Rows = 100000;

void WriteFile(const QTemporaryDir& dir, const char* name, const std::string& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        throw std::runtime_error(std::string("cannot write ") + name);
}

std::string ShippedTable()
{
    QFile table(TESSARIN_SOURCE_DB "/Numerology.ini");
    if (!table.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read Numerology.ini");
    return table.readAll().toStdString();
}

// A folder with a numerology table and lists made for one case, by fill.
class TBigDatabase
{
public:
    explicit TBigDatabase(void (*fill)(const TBigDatabase&))
    {
        if (!FDir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        fill(*this);
    }
    void Write(const char* name, const std::string& bytes) const { WriteFile(FDir, name, bytes); }
    std::string Dir() const { return QFile::encodeName(FDir.path()).toStdString() + "/"; }

private:
    QTemporaryDir FDir;
};

std::string SurnameName(int i)
{
    return "Surname" + std::to_string(i * 7919 % 100003);
}

// The shipped table and a surname list of Rows lines.
const TBigDatabase& Surnames()
{
    static const TBigDatabase db([](const TBigDatabase& made) {
        made.Write("Numerology.ini", ShippedTable());
        std::string list;
        for (int i = 0; i < Rows; ++i)
            list += SurnameName(i) + "|English|a maker of things from the hills\n";
        made.Write("LastNames.dat", list);
    });
    return db;
}

// A table whose row 1 is one 10 MB value, with the shipped surname and female lists.
const TBigDatabase& LongTable()
{
    static const TBigDatabase db([](const TBigDatabase& made) {
        std::string table = ShippedTable();
        const size_t row = table.find("\n1=") + 3;
        table.insert(row, std::string(10 << 20, 'Q'));
        made.Write("Numerology.ini", table);
        for (const char* name : {"LastNames.dat", "Female_Names.dat"}) {
            QFile list(QString(TESSARIN_SOURCE_DB "/") + name);
            if (!list.open(QIODevice::ReadOnly))
                throw std::runtime_error(std::string("cannot read ") + name);
            made.Write(name, list.readAll().toStdString());
        }
    });
    return db;
}

// 410,000 lines of 1 to 40 random bytes other than CR, LF and NUL, as a male list.
const TBigDatabase& RandomBytes()
{
    static const TBigDatabase db([](const TBigDatabase& made) {
        made.Write("Numerology.ini", ShippedTable());
        std::mt19937 random(1);
        std::string list;
        for (int line = 0; line < 410000; ++line) {
            for (int n = 1 + static_cast<int>(random() % 40); n > 0; --n) {
                char c;
                do
                    c = static_cast<char>(random());
                while (c == '\r' || c == '\n' || c == '\0');
                list += c;
            }
            list += '\n';
        }
        made.Write("Male_Names.dat", list);
    });
    return db;
}

// A browse as a command makes it: the database read, its rows, their page.
TPage BrowsePage(TBrowseList list, const std::string& dataDir)
{
    TNoMessages messages;
    const TNameDatabase db(dataDir, messages);
    return BuildBrowsePage(list, *BrowseRows(list, db));
}

void BM_SurnameBrowsePage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BrowsePage(TBrowseList::Surnames, Surnames().Dir()));
    state.SetItemsProcessed(state.iterations() * Rows);
}

// The floor: the list and the table read once, as bytes, the table parsed.
void BM_ReadListAndTableOnce(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadFileBytes(Surnames().Dir() + "LastNames.dat"));
        benchmark::DoNotOptimize(ReadNumerologyTable(Surnames().Dir()));
    }
}

// The same, the list cut into one text a line as a string list holds it.
void BM_LoadListLinesAndTableOnce(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(FileLines(Surnames().Dir() + "LastNames.dat"));
        benchmark::DoNotOptimize(ReadNumerologyTable(Surnames().Dir()));
    }
}

void BM_GetNumerologyOfEveryRow(benchmark::State& state)
{
    TNoMessages messages;
    for (auto _ : state) {
        const TNameDatabase names(Surnames().Dir(), messages);
        for (int i = 0; i < Rows; ++i)
            benchmark::DoNotOptimize(names.GetNumerology(SurnameName(i)));
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_LongTableBrowse(benchmark::State& state, TBrowseList list)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BrowsePage(list, LongTable().Dir()));
}

void BM_RandomBytesBrowseMale(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BrowsePage(TBrowseList::Male, RandomBytes().Dir()));
}

// A lookup that runs through every line and finds nothing.
void BM_RandomBytesFirstNameLookup(benchmark::State& state)
{
    TNoMessages messages;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            LookUpFirstName(TNameDatabase(RandomBytes().Dir(), messages), "Nobody", "Male_"));
}
} // namespace

BENCHMARK(BM_SurnameBrowsePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadListAndTableOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadListLinesAndTableOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetNumerologyOfEveryRow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongTableBrowse, surnames, TBrowseList::Surnames)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongTableBrowse, female, TBrowseList::Female)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomBytesBrowseMale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomBytesFirstNameLookup)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
