#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

// The commands of tessarin-cli and their options, in one table: the parser, the help, the usage
// errors and the dispatch are made from it, and the tests check the manual page and the shell
// completions against it.

// Every option of the program, in the order the help lists them.
enum class TOption : uint8_t
{
    Format,
    Output,
    Cards,
    Culture,
    Part,
    Db,
    Ini,
    Gender,
    Forenames,
    Physical,
    Numerology,
    Count,
    Unique,
    Origin,
    Seed,
    SaveDir,
};

struct TOptionSpec
{
    TOption Key;
    std::string_view Name;
    std::string_view ValueName; // empty for a switch
    std::string_view Description;
    std::string_view Choices; // the values it takes, separated by spaces; empty when any is
};

extern const TOptionSpec Options[16];

const TOptionSpec& OptionSpec(TOption option);

// The options a command takes.
class TOptionSet
{
public:
    constexpr TOptionSet(std::initializer_list<TOption> options)
    {
        for (const TOption option : options)
            FBits |= uint32_t{1} << static_cast<unsigned>(option);
    }
    constexpr bool contains(TOption option) const { return FBits >> static_cast<unsigned>(option) & 1; }

private:
    uint32_t FBits = 0;
};

struct TCommandContext;

struct TCommandSpec
{
    std::string_view Name;
    std::string_view Arguments; // what follows the name
    std::string_view Summary;   // in the list of commands
    std::string_view Description;
    TOptionSet Takes;
    int (*Run)(const TCommandContext&); // null for help, which the arguments answer
};

extern const TCommandSpec Commands[8];

extern const std::string_view ProgramSummary;
// Said at the end of every help.
extern const std::string_view Conventions;

// The command of that name; null when there is none.
const TCommandSpec* CommandNamed(std::string_view name);
