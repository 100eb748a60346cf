// tessarin-cli: the window's commands from a terminal, on the same session and database, with
// batches, repeatable seeds and structured output.
#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>
#include <string_view>

#include <cstdio>
#include <exception>

#include "Arguments.h"
#include "Commands.h"
#include "Interrupt.h"
#include "ProgramPaths.h"
#include "Session.h"
#include "StandardStreams.h"
#include "StderrMessages.h"

namespace {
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
    const TCommandSpec& command = args.Command();
    const auto given = [&](TOption option) {
        return args.IsSet(option) ? std::optional(args.Value(option, "")) : std::nullopt;
    };
    TSession session(messages);
    session.Start(SetupForCommandLine(ProgramFilePath(), given(TOption::Db), given(TOption::Ini)));
    session.BeginCommand();
    int status = command.Run({session, args, out, messages});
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
               (std::string_view(argv[k]) == "--format" && k + 1 < argc &&
                std::string_view(argv[k + 1]) == "pdf");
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
                         StagingFolder().c_str());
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
                     StagingFolder().c_str());
        EndAsInterrupted();
    } catch (const std::exception& e) {
        // A signal can make a blocked write fail: the signal is the reason.
        if (InterruptSignal()) {
            std::fprintf(stderr, "tessarin-cli: Interrupted: no file was saved in \"%s\".\n",
                         StagingFolder().c_str());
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
