// tessarin-cli: the window's commands from a terminal, on the same session and database, with
// batches, repeatable seeds and structured output.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <memory>
#include <string_view>

#include <cstdio>
#include <exception>
#include <map>
#include <set>
#include <stdexcept>

#include <unistd.h>

#include "Batch.h"
#include "CharacterFolder.h"
#include "Errors.h"
#include "FileNames.h"
#include "Formats.h"
#include "Interrupt.h"
#include "PdfSheets.h"
#include "ProgramPaths.h"
#include "Session.h"
#include "StandardStreams.h"

namespace {
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// Wrong words on the command line: exit status 2.
class EUsage : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The database's fixed texts, and every other message, go to standard error after the program's
// name, and after the file they are about while one is read.
class TStderrMessages : public IMessages
{
public:
    void ShowMessage(const std::string& text) override
    {
        std::fflush(stdout);
        std::fprintf(stderr, "tessarin-cli: %s%s\n", About.empty() ? "" : (About + ": ").c_str(),
                     text.c_str());
        ++Shown;
    }
    int Shown = 0;
    std::string About;
};

// A batch's folder while its files are staged there, for the message when a signal stops it.
std::string StagingFolder;

struct TCommandSpec
{
    const char* Name;
    const char* Arguments; // what follows the name
    const char* Summary;   // in the list of commands
    const char* Description;
};

const TCommandSpec CommandSpecs[] = {
    {"generate", "", "characters (--count N, repeatable with --seed S)",
     "Draws characters as the window's Go does and writes them in the format asked for, each as it is "
     "drawn. The same --seed, database and version of the program give the same characters."},
    {"show", "FILE.tschar...", "character files (- reads one from standard input)",
     "Writes character files in the format asked for; - stands for a character file on standard input. "
     "A missing or damaged file is a message, and the others are still written."},
    {"browse", "male|female|any|surnames", "a whole name list with numerology",
     "Writes every entry of a name list with its meaning, a surname's origin, and the numerology of its "
     "name."},
    {"lookup", "first|surname NAME", "one name with its meaning and numerology",
     "Finds a first name among those of --gender, or a surname, case ignored. A surname listed more "
     "than once gives its last line, the one appended last."},
    {"numerology", "TEXT", "the numerology of any text and of each word",
     "The numerology reading of the text and, when it has several words, of each word."},
    {"reroll", "FILE.tschar --part PART", "one part of a character drawn again",
     "Draws one part of a saved character again and writes the character; the file is replaced only "
     "when --output names it."},
    {"cultures", "", "the cultures of the name files, with their entries",
     "Lists the cultures of the name files with the number of entries of each file, for --culture."},
    {"help", "[COMMAND]", "this help, or a command's",
     "Describes the program, or one command and its options."},
};

const char* const ProgramSummary =
    "Draws characters from the Tessarin database, and browses and looks up its names.";
const char* const Conventions =
    "Results go to standard output; messages to standard error. Exit status: 0 done, 1 failed (a message "
    "says why), 2 bad usage.";

const TCommandSpec* CommandNamed(const std::string& name)
{
    for (const TCommandSpec& command : CommandSpecs)
        if (name == command.Name)
            return &command;
    return nullptr;
}

std::string Padded(std::string text, size_t width)
{
    text.resize(std::max(text.size() + 2, width), ' ');
    return text;
}

// text in lines of at most 79 columns, the first going on from column start, the others indented
// to indent.
std::string Wrapped(std::string_view text, size_t start, size_t indent)
{
    constexpr size_t Width = 79;
    std::string lines;
    size_t column = start;
    for (bool first = true; !text.empty(); first = false) {
        const size_t end = std::min(text.find(' '), text.size());
        if (!first && column + 1 + end > Width) {
            lines += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (!first) {
            lines += ' ';
            ++column;
        }
        lines += text.substr(0, end);
        column += end;
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// The summary and the list of commands, as the program's help begins.
std::string ProgramDescription()
{
    std::string text = std::string(ProgramSummary) + "\n\nCommands:\n";
    for (const TCommandSpec& command : CommandSpecs)
        text +=
            "  " + Padded(std::string(command.Name) + " " + command.Arguments, 34) + command.Summary + "\n";
    return text + "\n" + Conventions;
}

struct TOptionSpec
{
    const char* Name;
    const char* Description;
    const char* ValueName; // null for a switch
    std::set<std::string> Commands;
};

const std::set<std::string> AllCommands{"generate", "show",  "browse",  "lookup",
                                        "numerology", "reroll", "cultures"};

// A command's help: its usage, what it does, and the options it takes.
std::string CommandHelp(const TCommandSpec& command);

const TOptionSpec OptionSpecs[] = {
    {"format",
     "Output: json, jsonl, markdown, text or html (the window's page); pdf (generate and show, with "
     "--output). Default: text.",
     "format", AllCommands},
    {"output", "The file to write: the PDF, or for reroll the character file.", "file",
     {"generate", "show", "reroll"}},
    {"cards", "With --format pdf: four characters a page, as cards.", nullptr, {"generate", "show"}},
    {"culture", "Only first names and surnames of this culture (exact, case ignored; see cultures).", "name",
     {"generate", "reroll"}},
    {"part", "The part reroll draws again: forenames, surname, physical, skills or scores.", "part",
     {"reroll"}},
    {"db", "The database folder. Default: DB beside the program.", "dir", AllCommands},
    {"ini", "The settings file. Default: tessarin.ini beside the program.", "file", AllCommands},
    {"gender", "male, female or any (the no-gender lists). Default: male.", "gender", {"generate", "lookup"}},
    {"forenames", "First names per character, 1 to 10. Default: 1 (reroll: the character's).", "n",
     {"generate", "reroll"}},
    {"physical", "Draw (or show) physical attributes.", nullptr, {"generate", "show", "reroll"}},
    {"numerology", "Numerology shown: off, full or all. Default: off.", "mode", {"generate", "show", "reroll"}},
    {"count", "How many characters. Default: 1.", "n", {"generate"}},
    {"unique", "No two full names alike in the batch.", nullptr, {"generate"}},
    {"origin",
     "Only surnames whose origin, and first names whose meaning's label, contain this text.",
     "text",
     {"generate"}},
    {"seed",
     "Repeatable batch: the same seed, database and version give the same characters.",
     "seed",
     {"generate", "reroll"}},
    {"save-dir", "Also save each character as a .tschar file in this folder.", "dir", {"generate", "reroll"}},
};

// The command line as read: the command, its words, and the options it may take.
class TArguments
{
public:
    explicit TArguments(const QStringList& arguments)
    {
        FParser.setApplicationDescription(QString::fromStdString(ProgramDescription()));
        FParser.addPositionalArgument("command", "One of the commands above; help COMMAND describes it.",
                                      "command [arguments]");
        FHelp = FParser.addHelpOption();
        FVersion = FParser.addVersionOption();
        for (const TOptionSpec& spec : OptionSpecs) {
            QCommandLineOption option(spec.Name, spec.Description);
            if (spec.ValueName)
                option.setValueName(spec.ValueName);
            FParser.addOption(option);
        }
        if (!FParser.parse(arguments))
            throw EUsage(FParser.errorText().toStdString());
    }

    bool WantsVersion() const { return FParser.isSet(FVersion); }
    // The help asked for, by "help [COMMAND]" or by --help after a command or none; nothing when
    // none is.
    std::optional<std::string> Help() const
    {
        QStringList words = FParser.positionalArguments();
        const bool helpCommand = !words.isEmpty() && words.first() == "help";
        if (helpCommand)
            words.removeFirst();
        else if (!FParser.isSet(FHelp))
            return std::nullopt;
        if (words.isEmpty())
            return FParser.helpText().toStdString();
        const std::string name = words.first().toStdString();
        const TCommandSpec* command = CommandNamed(name);
        if (!command || (helpCommand && words.size() > 1))
            throw EUsage(command ? "help takes one command" : "unknown command \"" + name + "\"");
        return CommandHelp(*command);
    }

    // The command and its words; options it does not take are refused.
    std::string Command() const
    {
        const QStringList words = FParser.positionalArguments();
        if (words.isEmpty())
            throw EUsage("no command given");
        const std::string command = words.first().toStdString();
        if (!AllCommands.contains(command))
            throw EUsage("unknown command \"" + command + "\"");
        for (const TOptionSpec& spec : OptionSpecs)
            if (FParser.isSet(spec.Name) && !spec.Commands.contains(command))
                throw EUsage(std::string("--") + spec.Name + " is not an option of " + command);
        return command;
    }
    QStringList Words() const { return FParser.positionalArguments().mid(1); }

    bool IsSet(const char* name) const { return FParser.isSet(name); }
    std::string Value(const char* name, const std::string& fallback) const
    {
        return FParser.isSet(name) ? FParser.value(name).toStdString() : fallback;
    }
    // An unsigned whole number within min .. max.
    uint64_t Number(const char* name, uint64_t fallback, uint64_t min, uint64_t max) const
    {
        if (!FParser.isSet(name))
            return fallback;
        bool ok = false;
        const qulonglong value = FParser.value(name).toULongLong(&ok);
        if (!ok || value < min || value > max)
            throw EUsage(std::string("--") + name + " takes a whole number from " + std::to_string(min) +
                         " to " + std::to_string(max));
        return value;
    }
    // One of the names; its index.
    int Choice(const char* name, const std::vector<std::string>& names, int fallback) const
    {
        if (!FParser.isSet(name))
            return fallback;
        const std::string value = FParser.value(name).toStdString();
        for (size_t i = 0; i < names.size(); ++i)
            if (value == names[i])
                return static_cast<int>(i);
        std::string list;
        for (const std::string& n : names)
            list += (list.empty() ? "" : ", ") + n;
        throw EUsage(std::string("--") + name + " takes one of: " + list);
    }

private:
    QCommandLineParser FParser;
    QCommandLineOption FHelp{"h"};
    QCommandLineOption FVersion{"v"};
};

std::string CommandHelp(const TCommandSpec& command)
{
    constexpr size_t Column = 26;
    std::string text = "Usage: tessarin-cli " + std::string(command.Name) +
                       (*command.Arguments ? " " + std::string(command.Arguments) : "") + " [options]\n\n" +
                       Wrapped(command.Description, 0, 0) + "\n";
    std::string options;
    for (const TOptionSpec& spec : OptionSpecs) {
        if (!spec.Commands.contains(command.Name))
            continue;
        const std::string option = "  --" + std::string(spec.Name) +
                                   (spec.ValueName ? " <" + std::string(spec.ValueName) + ">" : "");
        options += Padded(option, Column) +
                   Wrapped(spec.Description, std::max(option.size() + 2, Column), Column) + "\n";
    }
    if (!options.empty())
        text += "\nOptions:\n" + options;
    return text + "\n" + Wrapped(Conventions, 0, 0) + "\n";
}

// male, female, any (the lists of no gender).
TGender Gender(const TArguments& args)
{
    static const TGender genders[] = {TGender::Male, TGender::Female, TGender::None};
    return genders[args.Choice("gender", {"male", "female", "any"}, 0)];
}

bool WantsPdf(const TArguments& args)
{
    return args.Value("format", "text") == "pdf";
}

// The format of a command's output; pdfToo: the command also writes a PDF (handled apart).
TFormat Format(const TArguments& args, bool pdfToo = false)
{
    const std::string name = args.Value("format", "text");
    if (name == "pdf" && !pdfToo)
        throw EUsage("--format pdf is for generate and show");
    if (const auto format = FormatNamed(name))
        return *format;
    std::string names;
    for (const TFormatName& format : FormatNames)
        names += (names.empty() ? "" : ", ") + std::string(format.Name);
    throw EUsage("--format takes one of: " + names + (pdfToo ? ", pdf" : ""));
}

// The culture asked for; empty when none is. An empty name would mean every culture unseen.
std::string Culture(const TArguments& args)
{
    const std::string culture = args.Value("culture", "");
    if (args.IsSet("culture") && culture.empty())
        throw EUsage("--culture takes the name of a culture (tessarin-cli cultures lists them)");
    return culture;
}

// The seed asked for, or one from the clock.
uint64_t Seed(const TArguments& args)
{
    return args.IsSet("seed") ? args.Number("seed", 0, 0, UINT64_MAX) : ClockSeed();
}

// Without --seed, says which seed the command drew from: only once it is known to run, so that a
// usage error shows nothing else.
void TellSeed(const TArguments& args, uint64_t seed)
{
    if (!args.IsSet("seed"))
        std::fprintf(stderr, "seed: %llu\n", static_cast<unsigned long long>(seed));
}

// A batch's folder, its files staged until the batch has succeeded; a signal meanwhile stops the
// batch at the next character instead of leaving the staged files behind.
struct TStagedFolder
{
    explicit TStagedFolder(const std::string& dir) : Folder(dir) { StagingFolder = dir; }
    TCharacterFolder Folder;
    TInterruptGuard Guard;
};

TSheetOptions SheetOptions(const TArguments& args)
{
    return {TNumerologyMode(args.Choice("numerology", {"off", "full", "all"}, 0)), args.IsSet("physical")};
}

// Ends a batch whose output nobody reads any more, when nothing else needs its characters.
struct EReaderGone
{
};

// A batch that runs past a second says how far it has got, when someone watches standard error.
class TProgress
{
public:
    explicit TProgress(size_t count) : FCount(count), FShown(isatty(STDERR_FILENO)) { FTimer.start(); }
    ~TProgress()
    {
        if (FDrawn)
            std::fprintf(stderr, "\n");
    }
    void Done(size_t done)
    {
        if (!FShown || (done & 255) != 0 || FTimer.elapsed() < 1000 || FTimer.elapsed() < FLast + 200)
            return;
        FLast = FTimer.elapsed();
        FDrawn = true;
        std::fprintf(stderr, "\r%zu of %zu characters", done, FCount);
    }

private:
    size_t FCount;
    bool FShown;
    bool FDrawn = false;
    qint64 FLast = 0;
    QElapsedTimer FTimer;
};

// The sheets of a batch as one PDF, each painted into it as its character comes; the file replaces
// --output only when the batch has succeeded.
class TPdfOutput
{
public:
    explicit TPdfOutput(const TArguments& args)
        : FPath(args.Value("output", "")), FSheet(SheetOptions(args)),
          FLayout(args.IsSet("cards") ? TSheetLayout::Cards : TSheetLayout::OnePerPage)
    {
        if (FPath.empty())
            throw EUsage("--format pdf needs --output FILE");
    }
    void Add(const TCharacter& character)
    {
        if (!FFile)
            FFile.emplace(FPath, FLayout, "Tessarin");
        FFile->Add(BuildCharacterSheet(character, FSheet));
    }
    void Write()
    {
        if (!FFile)
            throw ETessarinError("No character to write to " + FPath + ".");
        FFile->Commit();
    }

private:
    std::string FPath;
    TSheetOptions FSheet;
    TSheetLayout FLayout;
    std::optional<TSheetsPdfFile> FFile;
};

// --output and --cards belong to a PDF, except for reroll's character file.
void RefusePdfOptions(const TArguments& args)
{
    if (args.IsSet("output"))
        throw EUsage("--output is for --format pdf");
    if (args.IsSet("cards"))
        throw EUsage("--cards is for --format pdf");
}

int Generate(TSession& session, const TArguments& args, TStandardOutput& out)
{
    if (!args.Words().isEmpty())
        throw EUsage("generate takes no arguments");
    TBatchOptions options;
    options.Draw.Gender = Gender(args);
    options.Draw.ForenameCount = static_cast<int>(args.Number("forenames", 1, 1, MaxForenames));
    options.Draw.Physical = args.IsSet("physical");
    options.Count = args.Number("count", 1, 1, 100'000'000);
    options.Unique = args.IsSet("unique");
    options.Draw.Filter.Origin = args.Value("origin", "");
    options.Draw.Filter.Culture = Culture(args);
    options.Seed = Seed(args);
    const TSheetOptions sheet = SheetOptions(args);
    std::optional<TPdfOutput> pdf;
    if (WantsPdf(args))
        pdf.emplace(args);
    else
        RefusePdfOptions(args);
    const TFormat format = pdf ? TFormat::Text : Format(args, true);

    std::optional<TStagedFolder> staged;
    if (args.IsSet("save-dir"))
        staged.emplace(args.Value("save-dir", ""));
    TCharacterFolder* folder = staged ? &staged->Folder : nullptr;
    TellSeed(args, options.Seed);
    if (pdf) {
        TProgress progress(options.Count);
        session.GenerateBatch(options, [&](size_t index, const TCharacter& character) {
            StopIfInterrupted();
            pdf->Add(character);
            if (folder)
                folder->Add(index, options.Count, character);
            progress.Done(index + 1);
        });
        // Once the PDF is written the files go with it, a signal meanwhile notwithstanding.
        StopIfInterrupted();
        pdf->Write();
        if (folder)
            folder->Commit();
        return 0;
    }
    TCharacterRenderer renderer(format, sheet);
    TProgress progress(options.Count);
    renderer.Begin(out.Text());
    try {
        session.GenerateBatch(options, [&](size_t index, const TCharacter& character) {
            StopIfInterrupted();
            renderer.Add(out.Text(), character);
            // JSON Lines are read as they come: each character is written when it is drawn.
            out.Done(format == TFormat::JsonLines);
            // The files of the batch are still saved when its reader has stopped.
            if (out.ReaderGone() && !folder)
                throw EReaderGone();
            if (folder)
                folder->Add(index, options.Count, character);
            progress.Done(index + 1);
        });
    } catch (const EReaderGone&) {
        return 0;
    }
    renderer.End(out.Text());
    // The files appear only when the whole batch has succeeded, its output written too.
    out.Flush();
    StopIfInterrupted();
    if (folder)
        folder->Commit();
    return 0;
}

int Show(TSession& session, const TArguments& args, TStandardOutput& out, TStderrMessages& messages)
{
    const QStringList files = args.Words();
    if (files.isEmpty())
        throw EUsage("show needs one or more character files");
    std::optional<TPdfOutput> pdf;
    std::optional<TCharacterRenderer> renderer;
    if (WantsPdf(args)) {
        pdf.emplace(args);
    } else {
        RefusePdfOptions(args);
        renderer.emplace(Format(args, true), SheetOptions(args));
        renderer->Begin(out.Text());
    }
    const bool eachNow = !pdf && Format(args, true) == TFormat::JsonLines;
    int status = 0;
    for (const QString& file : files) {
        // Each file is a command of its own: a message for each damaged one, naming it.
        session.BeginCommand();
        const int before = messages.Shown;
        const bool standardInput = file == "-";
        const std::string name = standardInput ? "standard input" : CoreFileName(file);
        messages.About = name;
        const TLoadedCharacter loaded =
            standardInput ? session.ReadCharacter(ReadStandardInput()) : session.LoadCharacter(name);
        messages.About.clear();
        switch (loaded.Result) {
        case TLoadResult::Loaded:
            if (pdf) {
                pdf->Add(loaded.Character);
                continue;
            }
            renderer->Add(out.Text(), loaded.Character);
            out.Done(eachNow);
            continue;
        case TLoadResult::Missing:
            messages.ShowMessage("No such character file: " + name);
            break;
        default:
            if (messages.Shown == before)
                messages.ShowMessage("Not a character file: " + name);
        }
        status = ExitFailure;
    }
    if (pdf)
        pdf->Write();
    else
        renderer->End(out.Text());
    return status;
}

int Reroll(TSession& session, const TArguments& args, TStandardOutput& out, TStderrMessages& messages)
{
    static const std::map<std::string, TCharacterPart> parts{{"forenames", TCharacterPart::Forenames},
                                                             {"surname", TCharacterPart::Surname},
                                                             {"physical", TCharacterPart::Physique},
                                                             {"skills", TCharacterPart::Skills},
                                                             {"scores", TCharacterPart::Scores}};
    const QStringList words = args.Words();
    if (words.size() != 1)
        throw EUsage("reroll takes one character file");
    const auto part = parts.find(args.Value("part", ""));
    if (part == parts.end())
        throw EUsage("reroll needs --part forenames, surname, physical, skills or scores");
    if (args.IsSet("cards"))
        throw EUsage("--cards is for --format pdf");
    const TFormat format = Format(args);
    const std::string culture = Culture(args);
    const uint64_t seed = Seed(args);
    // Checked now, used once the character's own count is known.
    args.Number("forenames", 1, 1, MaxForenames);
    const std::string input = CoreFileName(words[0]);
    messages.About = input;
    const TLoadedCharacter loaded = session.LoadCharacter(input);
    messages.About.clear();
    if (loaded.Result == TLoadResult::Missing)
        throw ETessarinError("No such character file: " + input);
    if (loaded.Result != TLoadResult::Loaded)
        return ExitFailure;

    session.SeedDraws(seed);
    const TCharacter& character = loaded.Character;
    const int forenames = static_cast<int>(
        args.Number("forenames", std::clamp<int>(character.ForenameCount, 1, MaxForenames), 1, MaxForenames));
    const TGoResult result = session.Reroll(part->second, {GenderOf(character), forenames, false, {culture}});
    // Nothing is written when the part cannot be drawn: the character keeps what it had.
    if (result.Message)
        throw ETessarinError(*result.Message);
    TellSeed(args, seed);

    // The input is replaced only when --output names it.
    if (args.IsSet("output"))
        session.SaveCharacter(args.Value("output", ""));
    if (args.IsSet("save-dir")) {
        TStagedFolder staged(args.Value("save-dir", ""));
        staged.Folder.Add(0, 1, result.Character);
        StopIfInterrupted();
        staged.Folder.Commit();
    }
    TCharacterRenderer renderer(format, ShowingRerolledPart(SheetOptions(args), part->second));
    renderer.Begin(out.Text());
    renderer.Add(out.Text(), result.Character);
    renderer.End(out.Text());
    return 0;
}

int Cultures(TSession& session, const TArguments& args, TStandardOutput& out)
{
    if (!args.Words().isEmpty())
        throw EUsage("cultures takes no arguments");
    RenderCultures(out.Text(), Format(args), session.Cultures());
    return 0;
}

int Browse(TSession& session, const TArguments& args, TStandardOutput& out, IMessages& messages)
{
    static const std::map<std::string, TBrowseList> lists{{"male", TBrowseList::Male},
                                                          {"female", TBrowseList::Female},
                                                          {"any", TBrowseList::Any},
                                                          {"surnames", TBrowseList::Surnames}};
    const QStringList words = args.Words();
    const auto list = words.size() == 1 ? lists.find(words[0].toStdString()) : lists.end();
    if (list == lists.end())
        throw EUsage("browse takes one of: male, female, any, surnames");
    const TFormat format = Format(args);
    const auto browse = session.Browse(list->second);
    if (!browse) {
        messages.ShowMessage("There is no " + session.DataDir() + BrowseFileName(list->second) + ".");
        return ExitFailure;
    }
    RenderBrowse(out.Text(), format, browse->List, browse->Rows);
    return 0;
}

int Lookup(TSession& session, const TArguments& args, TStandardOutput& out, IMessages& messages)
{
    const QStringList words = args.Words();
    if (words.size() < 2 || (words[0] != "first" && words[0] != "surname"))
        throw EUsage("lookup takes first or surname, then a name");
    const bool surname = words[0] == "surname";
    if (surname && args.IsSet("gender"))
        throw EUsage("--gender is for first names only");
    const std::string name = words.mid(1).join(' ').toStdString();
    const auto found = surname ? session.SurnameLookup(name) : session.FirstNameLookup(name, Gender(args));
    if (!found) {
        messages.ShowMessage("\"" + name + "\" is not in the " + (surname ? "surnames." : "first names."));
        return ExitFailure;
    }
    RenderLookup(out.Text(), Format(args), *found, surname);
    return 0;
}

int Numerology(TSession& session, const TArguments& args, TStandardOutput& out)
{
    const std::string text = args.Words().join(' ').toStdString();
    if (text.empty())
        throw EUsage("numerology needs a text");
    RenderNumerology(out.Text(), Format(args), session.NumerologyLookup(text));
    return 0;
}

int RunCommand(const std::string& command, TSession& session, const TArguments& args, TStandardOutput& out,
               TStderrMessages& messages)
{
    if (command == "generate")
        return Generate(session, args, out);
    if (command == "show")
        return Show(session, args, out, messages);
    if (command == "browse")
        return Browse(session, args, out, messages);
    if (command == "lookup")
        return Lookup(session, args, out, messages);
    if (command == "reroll")
        return Reroll(session, args, out, messages);
    if (command == "cultures")
        return Cultures(session, args, out);
    return Numerology(session, args, out);
}

int Run(const QStringList& arguments, TStderrMessages& messages, TStandardOutput& out)
{
    const TArguments args(arguments);
    if (const std::optional<std::string> help = args.Help()) {
        out.Text() = *help;
        return 0;
    }
    if (args.WantsVersion()) {
        out.Text() = "tessarin-cli " + QCoreApplication::applicationVersion().toStdString() + "\n";
        return 0;
    }
    const std::string command = args.Command();
    const auto given = [&](const char* name) {
        return args.IsSet(name) ? std::optional(args.Value(name, "")) : std::nullopt;
    };
    TSession session(messages);
    session.Start(SetupForCommandLine(ProgramFilePath(), given("db"), given("ini")));
    session.BeginCommand();
    int status = RunCommand(command, session, args, out, messages);
    // A table that cannot be read gives "Unknown" for every name: no reading was given.
    if (const std::optional<std::string> problem = session.NumerologyTableProblem())
        messages.ShowMessage(*problem);
    // A message is something the command could not do (a missing table, a damaged file): the
    // output holds what it could, and the status says it is not all.
    if (messages.Shown > 0)
        status = ExitFailure;
    return status;
}
} // namespace

int main(int argc, char* argv[])
{
    PrepareStandardStreams();
    // Only a PDF needs Qt's fonts and painting, without a display.
    bool pdf = false;
    for (int k = 1; k < argc; ++k)
        pdf |= std::string_view(argv[k]) == "--format=pdf" ||
               (std::string_view(argv[k]) == "--format" && k + 1 < argc && std::string_view(argv[k + 1]) == "pdf");
    if (pdf && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        pdf ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName("tessarin-cli");
    QCoreApplication::setApplicationVersion(TESSARIN_VERSION);
    TStderrMessages messages;
    TStandardOutput out;
    try {
        const int status = Run(QCoreApplication::arguments(), messages, out);
        if (InterruptSignal()) {
            // Too late to stop: the batch had been saved.
            std::fprintf(stderr, "tessarin-cli: Interrupted after the files were saved in \"%s\".\n",
                         StagingFolder.c_str());
            EndAsInterrupted();
        }
        out.Flush();
        return status;
    } catch (const EUsage& e) {
        std::fprintf(stderr, "tessarin-cli: %s\nTry 'tessarin-cli --help'.\n", e.what());
        return ExitUsage;
    } catch (const EInterrupted&) {
        // The staged files were removed on the way here.
        std::fprintf(stderr, "tessarin-cli: Interrupted: no file was saved in \"%s\".\n",
                     StagingFolder.c_str());
        EndAsInterrupted();
    } catch (const std::exception& e) {
        // A signal can make a blocked write fail: the signal is the reason.
        if (InterruptSignal()) {
            std::fprintf(stderr, "tessarin-cli: Interrupted: no file was saved in \"%s\".\n",
                         StagingFolder.c_str());
            EndAsInterrupted();
        }
        // What was done before the error is still written, before the error is told.
        try {
            out.Flush();
        } catch (const std::exception& writing) {
            std::fprintf(stderr, "tessarin-cli: %s\n", writing.what());
        }
        std::fprintf(stderr, "tessarin-cli: %s\n", e.what());
        return ExitFailure;
    }
}
