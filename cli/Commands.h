#pragma once
#include <string>

class TArguments;
class TSession;
class TStandardOutput;
class TStderrMessages;

// What a command runs on: the session of the run, the command line, and where its output and its
// messages go.
struct TCommandContext
{
    TSession& Session;
    const TArguments& Args;
    TStandardOutput& Out;
    TStderrMessages& Messages;
};

// The commands, each named in the table of commands; each returns the exit status.
int RunGenerate(const TCommandContext& context);
int RunShow(const TCommandContext& context);
int RunBrowse(const TCommandContext& context);
int RunLookup(const TCommandContext& context);
int RunNumerology(const TCommandContext& context);
int RunReroll(const TCommandContext& context);
int RunCultures(const TCommandContext& context);

// The folder a batch stages its files in, for the message when a signal stops it; empty before one.
const std::string& StagingFolder();
