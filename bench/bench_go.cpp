// One whole Go on the shipped database (generate, build the sheet, write the page file) beside its
// floor: reading every file as often as a Go must read it and writing the page, nothing else.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "CharacterSheet.h"
#include "Files.h"
#include "Generator.h"
#include "PageOutput.h"
#include "RawRead.h"

namespace {
// The random source the benchmarks' database objects draw from.
TRandom Source;

const std::string DataDir = TESSARIN_SOURCE_DB "/";

class TNoMessages : public IMessages
{
public:
    void ShowMessage(const std::string&) override {}
};

class TPageFolder
{
public:
    TPageFolder()
    {
        if (!FDir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
    }
    std::string Path(const char* name) const { return QFile::encodeName(FDir.filePath(name)).toStdString(); }

private:
    QTemporaryDir FDir;
};

// The files one male Go with physical attributes reads, as often as it reads them.
std::vector<std::string> FilesOfOneGo(int forenames)
{
    std::vector<std::string> files(static_cast<size_t>(forenames), "Male_Names.dat");
    files.push_back("LastNames.dat");
    // One reading per forename, the full name and the surname.
    files.insert(files.end(), static_cast<size_t>(forenames) + 2, "Numerology.ini");
    for (const char* trait : {"EyeColor.dat", "FaceShape.dat", "HairColor.dat", "Mouth.dat", "Nose.dat"})
        files.push_back(std::string("Male_") + trait);
    files.insert(files.end(), 4, "Skills.dat");
    for (std::string& file : files)
        file = DataDir + file;
    return files;
}

bool DatabaseReady(benchmark::State& state)
{
    for (const std::string& path : FilesOfOneGo(1))
        if (!FileExists(path)) {
            state.SkipWithError(("missing " + path).c_str());
            return false;
        }
    return true;
}

void BM_Go(benchmark::State& state)
{
    if (!DatabaseReady(state))
        return;
    TNoMessages messages;
    const TDrawOptions options{TGender::Male, static_cast<int>(state.range(0)), true};
    const TGenerationLimits limits;
    const TPageFolder folder;
    const std::string pageFile = folder.Path("tessarin.html");
    TCharacter record{};
    for (auto _ : state) {
        // Each Go is a command of its own: it reads the database afresh.
        (void)GenerateCharacter({TNameDatabase(DataDir, messages), Source, limits}, options, record);
        WritePageFile(pageFile, BuildCharacterSheet(record, nmAllNames, true));
    }
}

// The same reads and a plain replace of the page file, through the system calls alone.
void BM_GoFloor(benchmark::State& state)
{
    if (!DatabaseReady(state))
        return;
    const std::vector<std::string> files = FilesOfOneGo(static_cast<int>(state.range(0)));
    TNoMessages messages;
    TCharacter record{};
    (void)GenerateCharacter({TNameDatabase(DataDir, messages), Source, TGenerationLimits{}},
                            {TGender::Male, int(state.range(0)), true}, record);
    const std::string page = PageBytes(BuildCharacterSheet(record, nmAllNames, true));
    const TPageFolder folder;
    const std::string pageFile = folder.Path("tessarin.html");
    const std::string temporary = folder.Path("tessarin.html.new");
    std::string buffer(1 << 20, '\0');
    for (auto _ : state) {
        for (const std::string& path : files)
            benchmark::DoNotOptimize(RawRead(path, buffer));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, page.data(), page.size()));
        if (state.range(1) != 0)
            ::fsync(fd);
        ::close(fd);
        ::rename(temporary.c_str(), pageFile.c_str());
    }
}
} // namespace

BENCHMARK(BM_Go)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
// Second argument: 1 when the floor also syncs the page to disk, as an atomic save does.
BENCHMARK(BM_GoFloor)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
