/*
 * Translates parsed options into the values that the character commands work with, applying the
 * defaults and refusing combinations that make no sense. Callers settle WantsPdf first and ask
 * Format only for the other formats.
 */
#include "CommandOptions.h"

#include <cstdio>

#include "Arguments.h"
#include "Batch.h"

TGender Gender(const TArguments& args)
{
    // Indexed by the position of the --gender choice, so the order here must follow the table's.
    static const TGender genders[] = {TGender::Male, TGender::Female, TGender::None};
    return genders[args.Choice(TOption::Gender, 0)];
}

bool WantsPdf(const TArguments& args)
{
    return args.Value(TOption::Format, "text") == "pdf";
}

TFormat Format(const TArguments& args, bool pdfToo)
{
    const std::string name = args.Value(TOption::Format, "text");
    if (name == "pdf" && !pdfToo)
        throw EUsage("--format pdf is for generate and show");
    if (const auto format = FormatNamed(name))
        return *format;
    std::string names;
    for (const TFormatName& format : FormatNames)
        names += (names.empty() ? "" : ", ") + std::string(format.Name);
    throw EUsage("--format takes one of: " + names + (pdfToo ? ", pdf" : ""));
}

std::string Culture(const TArguments& args)
{
    const std::string culture = args.Value(TOption::Culture, "");
    // An empty culture means no filter, so one given explicitly as empty is refused instead of
    // silently drawing from every culture.
    if (args.IsSet(TOption::Culture) && culture.empty())
        throw EUsage("--culture takes the name of a culture (tessarin-cli cultures lists them)");
    return culture;
}

uint64_t Seed(const TArguments& args)
{
    return args.IsSet(TOption::Seed) ? args.Number(TOption::Seed, 0, 0, UINT64_MAX) : ClockSeed();
}

void TellSeed(const TArguments& args, uint64_t seed)
{
    // Goes to standard error to stay out of the characters on standard output, and only for a seed
    // the user did not choose.
    if (!args.IsSet(TOption::Seed))
        std::fprintf(stderr, "seed: %llu\n", static_cast<unsigned long long>(seed));
}

TSheetOptions SheetOptions(const TArguments& args)
{
    // The choice's index is cast straight to the mode, so the table's order must match the enum's
    // values.
    return {TNumerologyMode(args.Choice(TOption::Numerology, 0)), args.IsSet(TOption::Physical)};
}

void RefusePdfOptions(const TArguments& args)
{
    if (args.IsSet(TOption::Output))
        throw EUsage("--output is for --format pdf");
    if (args.IsSet(TOption::Cards))
        throw EUsage("--cards is for --format pdf");
}
