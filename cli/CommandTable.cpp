/*
 * Holds the program's options and commands as two constant arrays and answers lookups in them: an
 * option by direct index, a command by a search for its name. A command's row carries the set of
 * options it takes and the function that runs it, so the tables tie what the user types to the
 * code that answers. The indexing works only while the option rows stand in the order of TOption,
 * and a compile-time check at the end holds them to it.
 */
#include "CommandTable.h"

#include "Commands.h"

namespace {
using enum TOption;
}

// A row's position must equal the value of its key: Part is the fifth enumerator, value 4, and so
// sits at Options[4]. A new option needs its enumerator, its row at the same place, and the array
// size raised here and in the header.
constexpr TOptionSpec Options[16] = {
    {Format, "format", "format",
     "Output: json, jsonl, markdown, text or html (the window's page); pdf (generate and show, with "
     "--output). Default: text.",
     ""},
    {Output, "output", "file", "The file to write: the PDF, or for reroll the character file.", ""},
    {Cards, "cards", "", "With --format pdf: four characters a page, as cards.", ""},
    {Culture, "culture", "name",
     "Only first names and surnames of this culture (exact, case ignored; see cultures).", ""},
    {Part, "part", "part", "The part reroll draws again: forenames, surname, physical, skills or scores.",
     "forenames surname physical skills scores"},
    {Db, "db", "dir", "The database folder. Default: DB beside the program.", ""},
    {Ini, "ini", "file", "The settings file. Default: tessarin.ini beside the program.", ""},
    {Gender, "gender", "gender", "male, female or any (the no-gender lists). Default: male.",
     "male female any"},
    {Forenames, "forenames", "n", "First names per character, 1 to 10. Default: 1 (reroll: the character's).",
     ""},
    {Physical, "physical", "", "Draw (or show) physical attributes.", ""},
    {Numerology, "numerology", "mode", "Numerology shown: off, full or all. Default: off.", "off full all"},
    {Count, "count", "n", "How many characters. Default: 1.", ""},
    {Unique, "unique", "", "No two full names alike in the batch.", ""},
    {Origin, "origin", "text",
     "Only surnames whose origin, and first names whose meaning's label, contain this text.", ""},
    {Seed, "seed", "seed", "Repeatable batch: the same seed, database and version give the same characters.",
     ""},
    {SaveDir, "save-dir", "dir", "Also save each character as a .tschar file in this folder.", ""},
};

const TOptionSpec& OptionSpec(TOption option)
{
    // No bounds test is made, so option must be one of the sixteen enumerators, whose values run
    // from 0 to 15.
    return Options[static_cast<size_t>(option)];
}

// The program's help lists the commands in this order. The braces after the texts become a
// TOptionSet, one bit per option: Format, Db and Ini are bits 0, 5 and 6, which makes 97. help
// takes no options and has no function, so a caller must test Run for null before calling it.
constexpr TCommandSpec Commands[8] = {
    {"generate",
     "",
     "characters (--count N, repeatable with --seed S)",
     "Draws characters as the window's Go does and writes them in the format asked for, each as it is "
     "drawn. The same --seed, database and version of the program give the same characters.",
     {Format, Output, Cards, Culture, Db, Ini, Gender, Forenames, Physical, Numerology, Count, Unique, Origin,
      Seed, SaveDir},
     RunGenerate},
    {"show",
     "FILE.tschar...",
     "character files (- reads one from standard input)",
     "Writes character files in the format asked for; - stands for a character file on standard input. "
     "A missing or damaged file is a message, and the others are still written.",
     {Format, Output, Cards, Db, Ini, Physical, Numerology},
     RunShow},
    {"browse",
     "male|female|any|surnames",
     "a whole name list with numerology",
     "Writes every entry of a name list with its meaning, a surname's origin, and the numerology of its "
     "name.",
     {Format, Db, Ini},
     RunBrowse},
    {"lookup",
     "first|surname NAME",
     "one name with its meaning and numerology",
     "Finds a first name among those of --gender, or a surname, case ignored. A surname listed more "
     "than once gives its last line, the one appended last.",
     {Format, Db, Ini, Gender},
     RunLookup},
    {"numerology",
     "TEXT",
     "the numerology of any text and of each word",
     "The numerology reading of the text and, when it has several words, of each word.",
     {Format, Db, Ini},
     RunNumerology},
    {"reroll",
     "FILE.tschar --part PART",
     "one part of a character drawn again",
     "Draws one part of a saved character again and writes the character; the file is replaced only "
     "when --output names it.",
     {Format, Output, Culture, Part, Db, Ini, Forenames, Physical, Numerology, Seed, SaveDir},
     RunReroll},
    {"cultures",
     "",
     "the cultures of the name files, with their entries",
     "Lists the cultures of the name files with the number of entries of each file, for --culture.",
     {Format, Db, Ini},
     RunCultures},
    {"help",
     "[COMMAND]",
     "this help, or a command's",
     "Describes the program, or one command and its options.",
     {},
     nullptr},
};

const std::string_view ProgramSummary =
    "Draws characters from the Tessarin database, and browses and looks up its names.";
const std::string_view Conventions =
    "Results go to standard output; messages to standard error. Exit status: 0 done, 1 failed (a message "
    "says why), 2 bad usage.";

const TCommandSpec* CommandNamed(std::string_view name)
{
    // The match is exact, capitals included. The pointer leads into the static table, so it stays
    // valid and is not the caller's to free.
    for (const TCommandSpec& command : Commands)
        if (name == command.Name)
            return &command;
    return nullptr;
}

// The options are looked up by their key, and neither array has an entry left empty.
static_assert([] {
    for (size_t i = 0; i < std::size(Options); ++i)
        if (static_cast<size_t>(Options[i].Key) != i || Options[i].Name.empty())
            return false;
    // Command rows have no key to compare. A row short of the array's size would be zero-filled,
    // and its empty name gives it away; left in, it would answer to an empty name in CommandNamed.
    for (const TCommandSpec& command : Commands)
        if (command.Name.empty())
            return false;
    return true;
}());
