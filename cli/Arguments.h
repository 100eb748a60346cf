#pragma once
#include <QCommandLineParser>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "CommandTable.h"

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// Wrong words on the command line: exit status 2.
class EUsage : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The command line as read: the command, its words, and the options it may take, as the table of
// commands has them.
class TArguments
{
public:
    explicit TArguments(const QStringList& arguments);

    bool WantsVersion() const { return FParser.isSet(FVersion); }
    // The help asked for, by "help [COMMAND]" or by --help after a command or none; nothing when
    // none is.
    std::optional<std::string> Help() const;
    // The command and its words; options it does not take are refused.
    const TCommandSpec& Command() const;
    QStringList Words() const { return FParser.positionalArguments().mid(1); }

    bool IsSet(TOption option) const;
    std::string Value(TOption option, const std::string& fallback) const;
    // An unsigned whole number within min .. max.
    uint64_t Number(TOption option, uint64_t fallback, uint64_t min, uint64_t max) const;
    // One of the option's choices: its index.
    int Choice(TOption option, int fallback) const;
    // The index of the choice given; nothing when none is, or one the option does not take.
    std::optional<int> ChoiceGiven(TOption option) const;

private:
    QCommandLineParser FParser;
    QCommandLineOption FHelp{"h"};
    QCommandLineOption FVersion{"v"};
};
