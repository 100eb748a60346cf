/*
 * Turns the command line into typed answers, with the option table as the one source of names,
 * value names and choices. The constructor registers the table's options and parses at once, so
 * the queries work on a finished parse. Help and Command then interpret the positional words, and
 * the value readers look options up by their table key. Wrong input ends in EUsage, except in
 * ChoiceGiven, which leaves the refusal to its caller.
 */
#include "Arguments.h"

#include <string_view>
#include <vector>

#include "Help.h"

namespace {
QString Name(TOption option)
{
    const std::string_view name = OptionSpec(option).Name;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

std::string Dashed(TOption option)
{
    return "--" + std::string(OptionSpec(option).Name);
}

// Splits the table's space-separated choices in their order, which gives each choice its index.
// For "ab c" the first pass takes "ab" and removes three characters, and the second takes "c". The
// inner min keeps remove_prefix within the text after the last word, where no space follows.
std::vector<std::string> Choices(TOption option)
{
    std::vector<std::string> choices;
    std::string_view text = OptionSpec(option).Choices;
    while (!text.empty()) {
        const size_t end = std::min(text.find(' '), text.size());
        choices.emplace_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return choices;
}
} // namespace

TArguments::TArguments(const QStringList& arguments)
{
    FParser.setApplicationDescription(QString::fromStdString(ProgramDescription()));
    FParser.addPositionalArgument("command", "One of the commands above; help COMMAND describes it.",
                                  "command [arguments]");
    FHelp = FParser.addHelpOption();
    FVersion = FParser.addVersionOption();
    for (const TOptionSpec& spec : Options) {
        QCommandLineOption option(
            Name(spec.Key),
            QString::fromUtf8(spec.Description.data(), static_cast<qsizetype>(spec.Description.size())));
        // Only an option with a value name expects a value; without one the parser treats it as a
        // plain switch.
        if (!spec.ValueName.empty())
            option.setValueName(
                QString::fromUtf8(spec.ValueName.data(), static_cast<qsizetype>(spec.ValueName.size())));
        FParser.addOption(option);
    }
    // parse reports failure to us, where process would print the error and end the program itself.
    if (!FParser.parse(arguments))
        throw EUsage(FParser.errorText().toStdString());
}

std::optional<std::string> TArguments::Help() const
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
    // Extra words are refused only after the help command; with --help they may be the command's
    // own arguments, as in "show a b --help".
    if (!command || (helpCommand && words.size() > 1))
        throw EUsage(command ? "help takes one command" : "unknown command \"" + name + "\"");
    return CommandHelp(*command);
}

const TCommandSpec& TArguments::Command() const
{
    const QStringList words = FParser.positionalArguments();
    if (words.isEmpty())
        throw EUsage("no command given");
    const std::string name = words.first().toStdString();
    const TCommandSpec* command = CommandNamed(name);
    // A table entry without Run can still be described by Help, but cannot be run.
    if (!command || !command->Run)
        throw EUsage("unknown command \"" + name + "\"");
    for (const TOptionSpec& spec : Options)
        if (IsSet(spec.Key) && !command->Takes.contains(spec.Key))
            throw EUsage(Dashed(spec.Key) + " is not an option of " + name);
    return *command;
}

bool TArguments::IsSet(TOption option) const
{
    return FParser.isSet(Name(option));
}

std::string TArguments::Value(TOption option, const std::string& fallback) const
{
    return IsSet(option) ? FParser.value(Name(option)).toStdString() : fallback;
}

// Both bounds are inclusive and apply only to a given value: the fallback is returned unchecked.
// Text that is no number, or too large for 64 bits, clears ok and gets the same message as a value
// out of range.
uint64_t TArguments::Number(TOption option, uint64_t fallback, uint64_t min, uint64_t max) const
{
    if (!IsSet(option))
        return fallback;
    bool ok = false;
    const qulonglong value = FParser.value(Name(option)).toULongLong(&ok);
    if (!ok || value < min || value > max)
        throw EUsage(Dashed(option) + " takes a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max));
    return value;
}

std::optional<int> TArguments::ChoiceGiven(TOption option) const
{
    if (!IsSet(option))
        return std::nullopt;
    const std::string value = FParser.value(Name(option)).toStdString();
    const std::vector<std::string> choices = Choices(option);
    for (size_t i = 0; i < choices.size(); ++i)
        if (value == choices[i])
            return static_cast<int>(i);
    return std::nullopt;
}

// ChoiceGiven returns nothing both for an absent option and for an unknown word, so absence is
// settled first; what remains after it is a wrong word, answered with the list of choices.
int TArguments::Choice(TOption option, int fallback) const
{
    if (!IsSet(option))
        return fallback;
    if (const std::optional<int> given = ChoiceGiven(option))
        return *given;
    std::string list;
    for (const std::string& choice : Choices(option))
        list += (list.empty() ? "" : ", ") + choice;
    throw EUsage(Dashed(option) + " takes one of: " + list);
}
