#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <optional>

#include <unistd.h>

#include "Arguments.h"
#include "Batch.h"
#include "CharacterFolder.h"
#include "CommandOptions.h"
#include "Commands.h"
#include "Errors.h"
#include "FileNames.h"
#include "Formats.h"
#include "Interrupt.h"
#include "PdfSheets.h"
#include "Session.h"
#include "StandardStreams.h"
#include "StderrMessages.h"

// generate, show and reroll: characters drawn, read and drawn again, written as text, as files and
// as PDF.

namespace {
// A batch's folder while its files are staged there, for the message when a signal stops it.
std::string Staging;

// A batch's folder, its files staged until the batch has succeeded; a signal meanwhile stops the
// batch at the next character instead of leaving the staged files behind.
struct TStagedFolder
{
    explicit TStagedFolder(const std::string& dir) : Folder(dir) { Staging = dir; }
    TCharacterFolder Folder;
    TInterruptGuard Guard;
};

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
        : FPath(args.Value(TOption::Output, "")), FSheet(SheetOptions(args)),
          FLayout(args.IsSet(TOption::Cards) ? TSheetLayout::Cards : TSheetLayout::OnePerPage)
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

} // namespace

int RunGenerate(const TCommandContext& context)
{
    TSession& session = context.Session;
    const TArguments& args = context.Args;
    TStandardOutput& out = context.Out;
    if (!args.Words().isEmpty())
        throw EUsage("generate takes no arguments");
    TBatchOptions options;
    options.Draw.Gender = Gender(args);
    options.Draw.ForenameCount = static_cast<int>(args.Number(TOption::Forenames, 1, 1, MaxForenames));
    options.Draw.Physical = args.IsSet(TOption::Physical);
    options.Count = args.Number(TOption::Count, 1, 1, 100'000'000);
    options.Unique = args.IsSet(TOption::Unique);
    options.Draw.Filter.Origin = args.Value(TOption::Origin, "");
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
    if (args.IsSet(TOption::SaveDir))
        staged.emplace(args.Value(TOption::SaveDir, ""));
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

int RunShow(const TCommandContext& context)
{
    TSession& session = context.Session;
    const TArguments& args = context.Args;
    TStandardOutput& out = context.Out;
    TStderrMessages& messages = context.Messages;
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

int RunReroll(const TCommandContext& context)
{
    TSession& session = context.Session;
    const TArguments& args = context.Args;
    TStandardOutput& out = context.Out;
    TStderrMessages& messages = context.Messages;
    // In the order of --part's choices.
    static const TCharacterPart parts[] = {TCharacterPart::Forenames, TCharacterPart::Surname,
                                           TCharacterPart::Physique, TCharacterPart::Skills,
                                           TCharacterPart::Scores};
    const QStringList words = args.Words();
    if (words.size() != 1)
        throw EUsage("reroll takes one character file");
    const std::optional<int> choice = args.ChoiceGiven(TOption::Part);
    if (!choice)
        throw EUsage("reroll needs --part forenames, surname, physical, skills or scores");
    const TCharacterPart part = parts[*choice];
    if (args.IsSet(TOption::Cards))
        throw EUsage("--cards is for --format pdf");
    const TFormat format = Format(args);
    const std::string culture = Culture(args);
    const uint64_t seed = Seed(args);
    // Checked now, used once the character's own count is known.
    args.Number(TOption::Forenames, 1, 1, MaxForenames);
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
    const int forenames = static_cast<int>(args.Number(
        TOption::Forenames, std::clamp<int>(character.ForenameCount, 1, MaxForenames), 1, MaxForenames));
    const TGoResult result = session.Reroll(part, {GenderOf(character), forenames, false, {culture}});
    // Nothing is written when the part cannot be drawn: the character keeps what it had.
    if (result.Message)
        throw ETessarinError(*result.Message);
    TellSeed(args, seed);

    // The input is replaced only when --output names it.
    if (args.IsSet(TOption::Output))
        session.SaveCharacter(args.Value(TOption::Output, ""));
    if (args.IsSet(TOption::SaveDir)) {
        TStagedFolder staged(args.Value(TOption::SaveDir, ""));
        staged.Folder.Add(0, 1, result.Character);
        StopIfInterrupted();
        staged.Folder.Commit();
    }
    TCharacterRenderer renderer(format, ShowingRerolledPart(SheetOptions(args), part));
    renderer.Begin(out.Text());
    renderer.Add(out.Text(), result.Character);
    renderer.End(out.Text());
    return 0;
}

const std::string& StagingFolder()
{
    return Staging;
}
