/*
 * Runs the four commands that read names from the database and change nothing in it. Each one
 * checks its words, throws EUsage when they do not fit, asks the session for the data and renders
 * the answer into the output's buffer in the format asked for. Browse and lookup can also come
 * back empty-handed, which is a message and ExitFailure, not a usage error.
 */
#include <map>

#include "Arguments.h"
#include "CommandOptions.h"
#include "Commands.h"
#include "FileNames.h"
#include "Formats.h"
#include "Session.h"
#include "StandardStreams.h"
#include "StderrMessages.h"

// browse, lookup, numerology and cultures: the database's names, read.

int RunCultures(const TCommandContext& context)
{
    TSession& session = context.Session;
    const TArguments& args = context.Args;
    TStandardOutput& out = context.Out;
    if (!args.Words().isEmpty())
        throw EUsage("cultures takes no arguments");
    RenderCultures(out.Text(), Format(args), session.Cultures());
    return 0;
}

int RunBrowse(const TCommandContext& context)
{
    TSession& session = context.Session;
    const TArguments& args = context.Args;
    TStandardOutput& out = context.Out;
    TStderrMessages& messages = context.Messages;
    static const std::map<std::string, TBrowseList> lists{{"male", TBrowseList::Male},
                                                          {"female", TBrowseList::Female},
                                                          {"any", TBrowseList::Any},
                                                          {"surnames", TBrowseList::Surnames}};
    const QStringList words = args.Words();
    // The count is tested before the first word is read. A wrong number of words and an unknown
    // list both end as lists.end(), so one test below covers the two.
    const auto list = words.size() == 1 ? lists.find(words[0].toStdString()) : lists.end();
    if (list == lists.end())
        throw EUsage("browse takes one of: male, female, any, surnames");
    // Read before the list is fetched, so a bad format is reported ahead of a missing file.
    const TFormat format = Format(args);
    const auto browse = session.Browse(list->second);
    if (!browse) {
        messages.ShowMessage("There is no " + session.DataDir() + BrowseFileName(list->second) + ".");
        return ExitFailure;
    }
    RenderBrowse(out.Text(), format, browse->List, browse->Rows);
    return 0;
}

int RunLookup(const TCommandContext& context)
{
    TSession& session = context.Session;
    const TArguments& args = context.Args;
    TStandardOutput& out = context.Out;
    TStderrMessages& messages = context.Messages;
    const QStringList words = args.Words();
    // The size test comes first and keeps words[0] from being read when there are no words.
    if (words.size() < 2 || (words[0] != "first" && words[0] != "surname"))
        throw EUsage("lookup takes first or surname, then a name");
    const bool surname = words[0] == "surname";
    // Refused, since a surname lookup would otherwise ignore the option in silence.
    if (surname && args.IsSet(TOption::Gender))
        throw EUsage("--gender is for first names only");
    // The words after the first are joined by spaces, so a name of several words needs no quotes:
    // lookup surname van Dyke looks for "van Dyke".
    const std::string name = words.mid(1).join(' ').toStdString();
    // Gender is read only for a first name; the surname search has no use for it.
    const auto found = surname ? session.SurnameLookup(name) : session.FirstNameLookup(name, Gender(args));
    if (!found) {
        messages.ShowMessage("\"" + name + "\" is not in the " + (surname ? "surnames." : "first names."));
        return ExitFailure;
    }
    RenderLookup(out.Text(), Format(args), *found, surname);
    return 0;
}

int RunNumerology(const TCommandContext& context)
{
    TSession& session = context.Session;
    const TArguments& args = context.Args;
    TStandardOutput& out = context.Out;
    const std::string text = args.Words().join(' ').toStdString();
    // Tests the joined text, so one empty quoted argument is refused just as no argument is.
    if (text.empty())
        throw EUsage("numerology needs a text");
    RenderNumerology(out.Text(), Format(args), session.NumerologyLookup(text));
    return 0;
}
