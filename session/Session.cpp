#include "Session.h"
#include "CharacterSheet.h"
#include "Files.h"
#include "Generator.h"
#include "LookupPages.h"
#include "PageOutput.h"
#include "ProgramPaths.h"
#include "Random.h"

TSessionSetup SetupForProgram(const std::string& programPath, const std::string& cacheDir)
{
    TSessionSetup setup{DataDirFor(programPath), SettingsFileFor(programPath), PageFileFor(programPath)};
    // A program installed for every user cannot write beside itself.
    if (!cacheDir.empty() && !IsWritableFolder(ProgramFolder(programPath))) {
        setup.PageFile = CachedPageFileFor(programPath, cacheDir);
        setup.PageFolderIsOwn = true;
    }
    return setup;
}

TSession::TSession(IMessages& sink) : FMessages(sink) {}

void TSession::Start(const TSessionSetup& setup)
{
    Randomize();
    FDataDir = setup.DataDir;
    FSettingsFile = setup.SettingsFile;
    FPageFile = setup.PageFile;
    FPageFolderIsOwn = setup.PageFolderIsOwn;
    FLimits = ReadGenerationLimits(FSettingsFile);
    FDatabase.reset();
}

void TSession::BeginCommand()
{
    FMessages.BeginCommand();
    FDatabase.reset();
}

void TSession::SetDataDir(std::string dataDir)
{
    FDataDir = std::move(dataDir);
    FDatabase.reset();
}

std::string TSession::SettingsName() const
{
    return ExtractFileName(FSettingsFile);
}

TNameDatabase& TSession::Database()
{
    if (!FDatabase)
        FDatabase.emplace(FDataDir, FMessages);
    return *FDatabase;
}

TShow TSession::Go(const TGoOptions& options)
{
    const TGenerateOptions generate{options.GenderIndex, options.ForenameCount, options.Physical,
                                    SettingsName()};
    if (auto problem = GenerateCharacter(Database(), FLimits, generate, FCurrentCharacter))
        return {TShow::skMessage, {}, std::move(*problem)};
    return ShowCharacter({options.NumerologyMode, options.Physical});
}

TShow TSession::ShowCharacter(const TSheetOptions& sheet)
{
    return ShowThroughPageFile(BuildCharacterSheet(FCurrentCharacter, sheet.NumerologyMode, sheet.Physical));
}

TShow TSession::Browse(TBrowseList list)
{
    return ShowPage(BuildBrowsePage(list, Database()));
}

TShow TSession::SurnameLookup(std::string_view name)
{
    return ShowPage(BuildSurnameLookupPage(Database(), name));
}

TShow TSession::FirstNameLookup(std::string_view name, int genderIndex)
{
    return ShowPage(BuildFirstNameLookupPage(Database(), name, GenderPrefix(genderIndex)));
}

TShow TSession::NumerologyLookup(std::string_view text)
{
    return ShowThroughPageFile(BuildNumerologyPage(text, Database()));
}

TShow TSession::LoadCharacter(const std::string& path, const TSheetOptions& sheet)
{
    OpenCharacter(path);
    return ShowCharacter(sheet);
}

TLoadResult TSession::OpenCharacter(const std::string& path)
{
    return ::LoadCharacter(FCurrentCharacter, path, FMessages);
}

void TSession::SaveCharacter(const std::string& path) const
{
    ::SaveCharacter(FCurrentCharacter, path);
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

TShow TSession::ShowThroughPageFile(TPage page) const
{
    if (FPageFile.empty())
        return {TShow::skPage, std::move(page), {}};
    if (FPageFolderIsOwn)
        CreateFolderFor(FPageFile);
    WritePageFile(FPageFile, page);
    return {TShow::skPageFile, std::move(page), {}};
}

TShow TSession::ShowPage(std::optional<TPage> page)
{
    if (!page)
        return {};
    return {TShow::skPage, std::move(*page), {}};
}
