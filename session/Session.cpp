#include "Session.h"
#include "Errors.h"
#include "FileNames.h"
#include "Files.h"
#include "Generator.h"
#include "PageOutput.h"
#include "ProgramPaths.h"

#include <QFileInfo>

namespace {
// The window program's name: the command-line program beside it shares its settings file.
constexpr char WindowProgramName[] = "tessarin";
} // namespace

TSessionSetup SetupForProgram(const std::string& programPath, const std::string& cacheDir,
                              const std::string& dataDir)
{
    TSessionSetup setup{DataDirFor(programPath), SettingsFileFor(programPath), PageFileFor(programPath)};
    if (!dataDir.empty())
        setup.HistoryFolder = WithTrailingSeparator(WithTrailingSeparator(dataDir) + "history");
    // A program installed for every user cannot write beside itself.
    if (!cacheDir.empty() && !IsWritableFolder(ProgramFolder(programPath))) {
        setup.PageFile = CachedPageFileFor(programPath, cacheDir);
        setup.PageFolderIsOwn = true;
    }
    return setup;
}

TSessionSetup SetupForCommandLine(const std::string& programPath, const std::optional<std::string>& dataDir,
                                  const std::optional<std::string>& settingsFile)
{
    TSessionSetup setup = SetupForProgram(ProgramFolder(programPath) + WindowProgramName, {}, {});
    setup.PageFile.clear();
    if (dataDir)
        setup.DataDir = WithTrailingSeparator(*dataDir);
    if (settingsFile)
        setup.SettingsFile = *settingsFile;
    setup.SettingsFileRequired = settingsFile.has_value();
    setup.DataDirRequired = true;
    setup.DataDirGiven = dataDir.has_value();
    return setup;
}

TSession::TSession(IMessages& sink) : FMessages(sink) {}

void TSession::Start(const TSessionSetup& setup)
{
    FRandom.Randomize();
    FDataDir = setup.DataDir;
    FSettingsFile = setup.SettingsFile;
    FDataDirRequired = setup.DataDirRequired;
    FPageFile = setup.PageFile;
    FPageFolderIsOwn = setup.PageFolderIsOwn;
    if (setup.SettingsFileRequired) {
        // Read whole first, so that a file that cannot be read says why.
        if (QFileInfo(QtFileName(FSettingsFile)).isDir())
            throw EFOpenError(FSettingsFile, "It is a folder, not a settings file.");
        ReadFileBytes(FSettingsFile);
    }
    if (setup.DataDirGiven)
        CheckDataDir();
    FLimits = ReadGenerationLimits(FSettingsFile);
    FDatabase.reset();
    FHistory = THistory(setup.HistoryFolder);
    for (const std::string& problem : FHistory.Load())
        FMessages.ShowMessage(problem);
}

void TSession::BeginCommand()
{
    FMessages.BeginCommand();
    FDatabase.reset();
}

void TSession::SeedDraws(uint64_t seed)
{
    FRandom.Seed(seed);
}

void TSession::ReseedFrom(std::function<uint32_t()> reseed)
{
    FRandom.SetRandomizeSource(std::move(reseed));
    FRandom.Randomize();
}

std::string TSession::SettingsName() const
{
    return ExtractFileName(FSettingsFile);
}

TNameDatabase& TSession::Database()
{
    if (!FDatabase) {
        CheckDataDir();
        FDatabase = std::make_shared<TNameDatabase>(FDataDir, FMessages);
    }
    return *FDatabase;
}

TDrawSource TSession::DrawSource()
{
    return {Database(), FRandom, FLimits, SettingsName()};
}

void TSession::CheckDataDir() const
{
    if (FDataDirRequired && !QFileInfo(QtFileName(FDataDir)).isDir())
        throw ETessarinError("There is no database folder \"" + FDataDir + "\".");
}

std::optional<std::string> TSession::NumerologyTableProblem() const
{
    if (!FDatabase || FDatabase->NumerologyReadError().empty())
        return std::nullopt;
    return FDatabase->NumerologyReadError();
}

TGoResult TSession::Go(const TDrawOptions& options)
{
    if (auto problem = GenerateCharacter(DrawSource(), options, FCurrentCharacter))
        return {std::move(problem), FCurrentCharacter};
    Remember();
    return {std::nullopt, FCurrentCharacter};
}

TGoResult TSession::Reroll(TCharacterPart part, const TDrawOptions& options)
{
    // With nothing shown since the start the record is empty: there is nothing to draw a part of.
    if (!FHistory.Current())
        return {"There is no current character to re-roll.", FCurrentCharacter};
    if (auto problem = RerollPart(DrawSource(), options, part, FCurrentCharacter))
        return {std::move(problem), FCurrentCharacter};
    Remember();
    return {std::nullopt, FCurrentCharacter};
}

void TSession::GenerateBatch(const TBatchOptions& options,
                             const std::function<void(size_t index, const TCharacter& character)>& each)
{
    ::GenerateBatch(Database(), FLimits, SettingsName(), options, each);
}

void TSession::Remember()
{
    if (const std::optional<std::string> problem = FHistory.Add(FCurrentCharacter))
        FMessages.ShowMessage(*problem);
}

std::optional<TCharacter> TSession::Current(const THistory::TEntry* entry)
{
    if (!entry)
        return std::nullopt;
    FCurrentCharacter = entry->Record;
    return FCurrentCharacter;
}

std::optional<TCharacter> TSession::Back()
{
    return Current(FHistory.Back());
}

std::optional<TCharacter> TSession::Forward()
{
    return Current(FHistory.Forward());
}

std::optional<TCharacter> TSession::OpenFromHistory(size_t index)
{
    return Current(FHistory.Open(index));
}

void TSession::SetKept(bool kept)
{
    if (const std::optional<std::string> problem = FHistory.SetKept(kept))
        FMessages.ShowMessage(*problem);
}

std::vector<TNameDatabase::TCultureCount> TSession::Cultures()
{
    return Database().Cultures();
}

std::optional<TBrowseResult> TSession::Browse(TBrowseList list)
{
    auto rows = BrowseRows(list, Database());
    if (!rows)
        return std::nullopt;
    return TBrowseResult{list, std::move(*rows), FDatabase};
}

std::optional<TNameLookup> TSession::SurnameLookup(std::string_view name)
{
    return LookUpSurname(Database(), name);
}

std::optional<TNameLookup> TSession::FirstNameLookup(std::string_view name, TGender gender)
{
    return LookUpFirstName(Database(), name, GenderPrefix(gender));
}

TNumerologyLookup TSession::NumerologyLookup(std::string_view text)
{
    return LookUpNumerology(text, Database());
}

TLoadedCharacter TSession::LoadCharacter(const std::string& path)
{
    const TLoadResult result = ::LoadCharacter(FCurrentCharacter, path, FMessages);
    if (result == TLoadResult::Loaded)
        Remember();
    return {result, FCurrentCharacter};
}

TLoadedCharacter TSession::ReadCharacter(std::string_view bytes)
{
    const TLoadResult result = ::ReadCharacter(FCurrentCharacter, bytes, FMessages);
    if (result == TLoadResult::Loaded)
        Remember();
    return {result, FCurrentCharacter};
}

void TSession::SaveCharacter(const std::string& path) const
{
    ::SaveCharacter(FCurrentCharacter, path);
}

void TSession::WritePageFile(const TPage& page) const
{
    if (FPageFolderIsOwn)
        CreateFolderFor(FPageFile);
    ::WritePageFile(FPageFile, page);
}

bool TSession::HasPageFile() const
{
    return !FPageFile.empty() && FileExists(FPageFile);
}

void TSession::SavePageAs(const std::string& target) const
{
    CopyFileReplacing(FPageFile, target);
}

void TSession::DeletePageFile() const
{
    if (FPageFile.empty())
        return;
    RemoveFile(FPageFile);
    if (FPageFolderIsOwn)
        RemoveEmptyFolderOf(FPageFile);
}
