#include "NameForms.h"

#include <optional>

namespace {
// Up to three digits: an age in years; anything else is no age.
std::optional<int> ReadAge(std::string_view digits)
{
    if (digits.empty() || digits.size() > 3)
        return std::nullopt;
    int age = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        age = age * 10 + (c - '0');
    }
    return age;
}
} // namespace

std::string_view SurnameForm(std::string_view field, TGender gender)
{
    const size_t slash = field.find('/');
    if (slash == std::string_view::npos)
        return field;
    const std::string_view male = field.substr(0, slash), female = field.substr(slash + 1);
    if (gender == TGender::Male)
        return male;
    if (gender == TGender::Female)
        return female;
    return male.empty() ? female : male;
}

bool TTraitLine::FitsNoAge() const
{
    return MinAge > MaxAge || MinAge > OldestAge;
}

TTraitLine ReadTraitLine(std::string_view line)
{
    const size_t bar = line.rfind('|');
    if (bar == std::string_view::npos)
        return {line};
    const std::string_view mark = line.substr(bar + 1);
    const size_t dash = mark.find('-');
    if (dash == std::string_view::npos)
        return {line};
    const std::string_view low = mark.substr(0, dash), high = mark.substr(dash + 1);
    const std::optional<int> min = ReadAge(low), max = ReadAge(high);
    if ((!low.empty() && !min) || (!high.empty() && !max) || (!min && !max))
        return {line};
    return {line.substr(0, bar), min.value_or(0), max.value_or(INT_MAX)};
}
