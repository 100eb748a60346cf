/*
 * Builds the help texts from the tables of options and commands, so a new row appears in them
 * without a change here. One function lists the commands with their summaries; the other lays out
 * a single command, keeping the options its set contains. Both align columns with Padded, and the
 * command's help breaks its long texts with Wrapped.
 */
#include "Help.h"

#include <algorithm>
#include <string_view>

namespace {
std::string Padded(std::string text, size_t width)
{
    // Leaves at least two spaces after the text even when it overruns the column: 30 characters
    // with a width of 26 become 32.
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
        // The 1 is the space before the word. From column 70 a word of 8 ends at 79 and fits; one
        // of 9 moves to the next line. A word is not split, however long.
        if (!first && column + 1 + end > Width) {
            lines += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (!first) {
            lines += ' ';
            ++column;
        }
        lines += text.substr(0, end);
        column += end;
        // After the last word there is no space to skip, and removing more than is left would be
        // undefined.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}
} // namespace

std::string ProgramDescription()
{
    std::string text = std::string(ProgramSummary) + "\n\nCommands:\n";
    for (const TCommandSpec& command : Commands)
        text += "  " + Padded(std::string(command.Name) + " " + std::string(command.Arguments), 34) +
                std::string(command.Summary) + "\n";
    return text + "\n" + std::string(Conventions);
}

std::string CommandHelp(const TCommandSpec& command)
{
    constexpr size_t Column = 26;
    std::string text = "Usage: tessarin-cli " + std::string(command.Name) +
                       (command.Arguments.empty() ? "" : " " + std::string(command.Arguments)) +
                       " [options]\n\n" + Wrapped(command.Description, 0, 0) + "\n";
    std::string options;
    for (const TOptionSpec& spec : Options) {
        if (!command.Takes.contains(spec.Key))
            continue;
        const std::string option = "  --" + std::string(spec.Name) +
                                   (spec.ValueName.empty() ? "" : " <" + std::string(spec.ValueName) + ">");
        // The start column repeats Padded's sum, so the first line is measured from where the
        // description really begins.
        options += Padded(option, Column) +
                   Wrapped(spec.Description, std::max(option.size() + 2, Column), Column) + "\n";
    }
    // help takes no options, so its text goes without the heading.
    if (!options.empty())
        text += "\nOptions:\n" + options;
    return text + "\n" + Wrapped(Conventions, 0, 0) + "\n";
}
