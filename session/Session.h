#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "BrowsePages.h"
#include "Character.h"
#include "CharacterFile.h"
#include "CommandMessages.h"
#include "GenerationLimits.h"
#include "Messages.h"
#include "NameDatabase.h"
#include "Page.h"
#include "ProgramPaths.h"

// Where a run finds its database and settings and puts its page file.
struct TSessionSetup
{
    std::string DataDir;      // ends in a separator
    std::string SettingsFile; // read once, at the start
    std::string PageFile;     // empty: pages are handed back, never written
    // The page file's folder is its own: made when the file is written, removed with it.
    bool PageFolderIsOwn = false;
};

// A program at programPath: DB/ and the settings file beside it, and the page file too when the
// program's folder is writable; otherwise the page file goes to the user's cache folder (cacheDir,
// by default the platform's), in a folder of its own for each program folder.
TSessionSetup SetupForProgram(const std::string& programPath,
                              const std::string& cacheDir = UserCacheFolder());

// What a command gives its front-end to show.
struct TShow
{
    enum TKind
    {
        skNothing,
        skPage,     // Page, handed over as lines
        skPageFile, // Page, written to the page file to be shown from there
        skMessage   // Message, shown as the fixed-text messages are
    };
    TKind Kind = skNothing;
    TPage Page;
    std::string Message;
};

// The options a character sheet is built with, read when it is shown.
struct TSheetOptions
{
    int NumerologyMode = 0; // -1 when none is chosen
    bool Physical = false;
};

struct TGoOptions
{
    int GenderIndex = 0;   // 0 male, 1 female, anything else no gender
    int ForenameCount = 1; // 1..10
    bool Physical = false; // drawn and shown
    int NumerologyMode = 0;
};

// One run of the program, in a window or on a command line: the data folder, the generation limits
// and the settings file's name, the current character, the page file and the messages. Every command
// of the program is one call that returns what to show; a front-end reads its options, calls, and
// shows the result. Errors the user should see in the standard error box are thrown.
class TSession
{
public:
    // Fixed-text messages go to sink, each at most once per command.
    explicit TSession(IMessages& sink);

    // Once, at start: seeds the random source, fixes the folders and reads the limits.
    void Start(const TSessionSetup& setup);

    // Marks the start of a command: its messages start afresh and it reads the database afresh.
    void BeginCommand();

    const std::string& DataDir() const { return FDataDir; }
    void SetDataDir(std::string dataDir);
    const TGenerationLimits& Limits() const { return FLimits; }
    // The settings file's name as the user looks for it beside the program.
    std::string SettingsName() const;
    const std::string& PageFile() const { return FPageFile; }
    const TCharacter& CurrentCharacter() const { return FCurrentCharacter; }
    IMessages& Messages() { return FMessages; }
    // The database as the current command reads it.
    TNameDatabase& Database();

    // Draws a new character and shows its sheet; a message instead when the height limits admit
    // no height.
    TShow Go(const TGoOptions& options);
    // The sheet of the current character, through the page file.
    TShow ShowCharacter(const TSheetOptions& sheet);
    // A whole list; nothing when its file is missing.
    TShow Browse(TBrowseList list);
    // A name found in its list; nothing when it is not found.
    TShow SurnameLookup(std::string_view name);
    TShow FirstNameLookup(std::string_view name, int genderIndex);
    // The numerology of any text, through the page file.
    TShow NumerologyLookup(std::string_view text);
    // Loads a character file into the current character and shows the sheet: the unchanged one
    // after a missing or refused file too.
    TShow LoadCharacter(const std::string& path, const TSheetOptions& sheet);
    // Loads a character file into the current character; a refused file leaves it unchanged.
    TLoadResult OpenCharacter(const std::string& path);
    void SaveCharacter(const std::string& path) const;

    // Save As copies the page file: the last sheet or numerology page, whatever is on screen.
    bool HasPageFile() const;
    void SavePageAs(const std::string& target) const;
    // At close; a page file already gone or that cannot be deleted does not hold it up. A folder of
    // its own goes with it once empty.
    void DeletePageFile() const;

private:
    TShow ShowThroughPageFile(TPage page) const;
    static TShow ShowPage(std::optional<TPage> page);

    TCommandMessages FMessages;
    std::string FDataDir;
    std::string FSettingsFile;
    std::string FPageFile;
    bool FPageFolderIsOwn = false;
    TGenerationLimits FLimits;
    TCharacter FCurrentCharacter{};
    std::optional<TNameDatabase> FDatabase;
};
