#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Batch.h"
#include "BrowsePages.h"
#include "Character.h"
#include "CharacterFile.h"
#include "CommandMessages.h"
#include "GenerationLimits.h"
#include "Generator.h"
#include "History.h"
#include "LookupPages.h"
#include "Messages.h"
#include "NameDatabase.h"
#include "Page.h"
#include "ProgramPaths.h"
#include "Random.h"

// Where a run finds its database and settings and puts its page file.
struct TSessionSetup
{
    std::string DataDir;      // ends in a separator
    std::string SettingsFile; // read once, at the start
    std::string PageFile;     // empty: no page file (the command-line program)
    // The page file's folder is its own: made when the file is written, removed with it.
    bool PageFolderIsOwn = false;
    // Where the history of characters is kept between runs; empty: in memory only.
    std::string HistoryFolder{};
    // A settings file named on purpose must be there: a name mistyped is no reason to draw with the
    // defaults unseen. The one beside the program may be missing.
    bool SettingsFileRequired = false;
    // A database folder that is not there is an error at the first command that reads it, rather
    // than a list of missing files (or, for the cultures, an empty list); at the start already when
    // it was named on purpose.
    bool DataDirRequired = false;
    bool DataDirGiven = false;
};

// The window program at programPath: DB/ and the settings file beside it (named after the
// program), and the page file too when the program's folder is writable; otherwise the page file
// goes to the user's cache folder (cacheDir, by default the platform's), in a folder of its own for
// each program folder. The history is kept in the user's data folder (dataDir, by default the
// platform's).
TSessionSetup SetupForProgram(const std::string& programPath, const std::string& cacheDir = UserCacheFolder(),
                              const std::string& dataDir = UserDataFolder());

// The command-line program at programPath: the window program's database and settings file
// beside it, so that both read the same ones, and no page file. A data folder or settings file
// given on the command line takes the place of the one found, and must be there; so must the
// database folder.
TSessionSetup SetupForCommandLine(const std::string& programPath, const std::optional<std::string>& dataDir,
                                  const std::optional<std::string>& settingsFile);

// What Go gives: the new current character, or the message shown instead of drawing one (height
// limits that admit no height), the current character then unchanged.
struct TGoResult
{
    std::optional<std::string> Message;
    TCharacter Character{};
};

// What loading a character file gives: how it went, and the current character after it (the
// unchanged one when the file is missing or refused).
struct TLoadedCharacter
{
    TLoadResult Result = TLoadResult::Missing;
    TCharacter Character{};
};

// A whole list as Browse gives it. The rows are views into the database the command read, which
// the result keeps for as long as it lives.
struct TBrowseResult
{
    TBrowseList List = TBrowseList::Male;
    std::vector<TBrowseRow> Rows;
    std::shared_ptr<const TNameDatabase> Source;
};

// One run of the program, in a window or on a command line: the data folder, the generation
// limits and the settings file's name, the random source, the current character, the page file
// and the messages.
// Every command of the program is one call that takes plain values and returns plain results,
// which a front-end hands to a renderer (Formats.h, the page builders) and shows. Errors the user
// should see in the standard error box are thrown.
class TSession
{
public:
    // Fixed-text messages go to sink, each at most once per command.
    explicit TSession(IMessages& sink);

    // Once, at start: seeds the random source, fixes the folders and reads the limits. A settings
    // file that must be there and cannot be read throws EFOpenError.
    void Start(const TSessionSetup& setup);

    // Marks the start of a command: its messages start afresh and it reads the database afresh.
    void BeginCommand();

    const std::string& DataDir() const { return FDataDir; }
    const TGenerationLimits& Limits() const { return FLimits; }
    // The settings file's name as the user looks for it beside the program.
    std::string SettingsName() const;
    const std::string& PageFile() const { return FPageFile; }
    const TCharacter& CurrentCharacter() const { return FCurrentCharacter; }
    // Every draw of the session's commands comes from its own random source. From now on they
    // draw from seed as a batch draws its first character: the same seed, database and program
    // give the same draws.
    void SeedDraws(uint64_t seed);
    // From now on every reseed of the source (at the start of this call, and at each surname pick)
    // takes its value from reseed instead of the clock: tests draw what they expect.
    void ReseedFrom(std::function<uint32_t()> reseed);
    // Why the numerology table the command read could not be read, when it could not: it then
    // gives "Unknown" for every text, as the window has always shown it.
    std::optional<std::string> NumerologyTableProblem() const;

    // Draws a new character into the current character, which joins the history.
    TGoResult Go(const TDrawOptions& options);
    // Draws one part of the current character again, for its own gender, with the options' count
    // and filter; the new character joins the history. A message changes nothing; so it is when
    // there is no current character (none shown since the start).
    TGoResult Reroll(TCharacterPart part, const TDrawOptions& options);
    // A batch of characters as one command (Batch.h), which leaves the current character, the
    // history and the session's own draws as they were.
    void GenerateBatch(const TBatchOptions& options,
                       const std::function<void(size_t index, const TCharacter& character)>& each);

    // The characters shown, this run's and those kept from earlier runs; none is current after the
    // start until one is shown. Back, Forward and Open make one of them the current character
    // again, and give it; nothing at an end. Back with none current gives the newest.
    const THistory& History() const { return FHistory; }
    std::optional<TCharacter> Back();
    std::optional<TCharacter> Forward();
    std::optional<TCharacter> OpenFromHistory(size_t index);
    // Keeps the current entry of the history from the limit, or lets it go again. A history that
    // cannot be saved says so once, through the messages.
    void SetKept(bool kept);

    // The cultures of the name files, with their entries in each.
    std::vector<TNameDatabase::TCultureCount> Cultures();
    // A whole list; nothing when its file is missing.
    std::optional<TBrowseResult> Browse(TBrowseList list);
    // A name found in its list; nothing when it is not found.
    std::optional<TNameLookup> SurnameLookup(std::string_view name);
    std::optional<TNameLookup> FirstNameLookup(std::string_view name, TGender gender);
    // The numerology of any text and of each of its words.
    TNumerologyLookup NumerologyLookup(std::string_view text);
    // Loads a character file, or the bytes of one, into the current character, which joins the
    // history; a refused file leaves it unchanged and says why through the messages.
    TLoadedCharacter LoadCharacter(const std::string& path);
    TLoadedCharacter ReadCharacter(std::string_view bytes);
    void SaveCharacter(const std::string& path) const;

    // The page the window shows from a file: the last sheet or numerology page, which Save As
    // copies whatever is on screen. Its folder is made first when it is the page file's own.
    void WritePageFile(const TPage& page) const;
    bool HasPageFile() const;
    void SavePageAs(const std::string& target) const;
    // At close; a page file already gone or that cannot be deleted does not hold it up. A folder of
    // its own goes with it once empty.
    void DeletePageFile() const;

private:
    TCommandMessages FMessages;
    TRandom FRandom;
    std::string FDataDir;
    std::string FSettingsFile;
    bool FDataDirRequired = false;
    std::string FPageFile;
    bool FPageFolderIsOwn = false;
    TGenerationLimits FLimits;
    TCharacter FCurrentCharacter{};
    THistory FHistory{""};

    // Throws when the database folder must be there and is not.
    void CheckDataDir() const;
    // The database as the current command reads it. A database folder that must be there and is
    // not throws ETessarinError.
    TNameDatabase& Database();
    TDrawSource DrawSource();
    // The current character joins the history; a history that cannot be written says so.
    void Remember();
    std::optional<TCharacter> Current(const THistory::TEntry* entry);
    // Shared with the browse results that hold views into it.
    std::shared_ptr<TNameDatabase> FDatabase;
};
