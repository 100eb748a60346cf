#include "Generator.h"
#include "uStrTools.h"

#include <algorithm>

namespace {
struct THeightLimits
{
    uint8_t Low;
    uint8_t Top;
    const char* LowKey;
    const char* TopKey;
    const std::optional<std::string>& LowText;
    const std::optional<std::string>& TopText;
};

// A male character uses the male limits; any other, no gender included, the female ones.
THeightLimits HeightLimitsFor(const TGenerationLimits& limits, TGender gender)
{
    if (gender == TGender::Male)
        return {limits.MaleLowHeight, limits.MaleTopHeight,     "MaleLowHeight",
                "MaleTopHeight",      limits.MaleLowHeightText, limits.MaleTopHeightText};
    return {limits.FemaleLowHeight, limits.FemaleTopHeight,     "FemaleLowHeight",
            "FemaleTopHeight",      limits.FemaleLowHeightText, limits.FemaleTopHeightText};
}

struct TTraitFile
{
    TShortString<25> TPhysique::*Field;
    const char* FileName;
};

// Drawn in this order; Reserved is never written.
const TTraitFile TraitFiles[] = {
    {&TPhysique::EyeColor, "EyeColor.dat"},   {&TPhysique::FaceShape, "FaceShape.dat"},
    {&TPhysique::HairColor, "HairColor.dat"}, {&TPhysique::Mouth, "Mouth.dat"},
    {&TPhysique::Nose, "Nose.dat"},
};

// What the command prepares before touching the current character: all zero at the start.
struct TWorkingCopy
{
    TNameEntry Pick;
    TNameSlot Forenames[MaxForenames]{};
    TNameSlot Surname{};
    TPhysique Physique{};
    std::string FullName;
    std::string Initials;
    std::string FullNameNumerology;
};

void DrawForenames(const TDrawSource& source, const TNameFilter& filter, const std::string& prefix, int count,
                   TNameEntry& pick, TNameSlot* forenames)
{
    const TNameDatabase& db = source.Database;
    for (int k = 0; k < count; ++k) {
        // The pick buffer is not cleared between forenames: a missing file leaves the last pick.
        db.PickFirstName(source.Random, prefix, pick, filter);
        TNameSlot& slot = forenames[k];
        slot.Name = pick.Name;
        slot.Meaning = pick.Meaning;
        slot.Numerology = db.GetNumerology(slot.Name.View());
        // An empty name has no initial: the short name gets nothing for it.
        if (!slot.Name.Empty())
            slot.Initial = slot.Name.View().front();
    }
}

// A culture without any family name (the Anglo-Saxons, ancient Egypt) gives its characters none:
// the slot stays empty.
void DrawSurname(const TDrawSource& source, const TDrawOptions& options, TGender gender, TNameSlot& slot)
{
    const TNameDatabase& db = source.Database;
    if (!options.Filter.Culture.empty() && db.SurnameLineCount(TGender::None, options.Filter) == size_t(0))
        return;
    if (options.ReseedAtSurnamePick)
        source.Random.Randomize();
    TNameEntry surname;
    db.PickSurname(source.Random, surname, gender, options.Filter);
    slot.Name = ProperCaseLower(surname.Name);
    slot.Origin = surname.Origin;
    slot.Meaning = surname.Meaning;
    slot.Numerology = db.GetNumerology(slot.Name.View());
}

// The full name, the short name and the full name's reading, from the names in the slots.
void ComposeNames(const TNameDatabase& db, const TNameSlot* forenames, int count, const TNameSlot& surname,
                  TWorkingCopy& work)
{
    work.FullName.clear();
    work.Initials.clear();
    for (int k = 0; k < count; ++k) {
        if (!forenames[k].Name.Empty()) {
            work.Initials += forenames[k].Initial;
            work.Initials += ". ";
        }
        work.FullName += forenames[k].Name.View();
        work.FullName += ' ';
    }
    work.FullName += surname.Name.View();
    work.Initials += surname.Name.View();
    work.FullName = std::string(TrimControls(work.FullName));
    work.Initials = std::string(TrimControls(work.Initials));
    // The reading is taken from the whole full name, before the record's cut to 255.
    work.FullNameNumerology = db.GetNumerology(work.FullName);
}

void CommitNames(const TWorkingCopy& work, TCharacter& current)
{
    current.FullName = work.FullName;
    current.ShortName = work.Initials;
    current.FullNameNumerology = work.FullNameNumerology;
}

// Whether any name file labels an entry with the culture, whatever the other filters let through.
bool CultureIsListed(const TNameDatabase& db, const std::string& culture)
{
    const auto cultures = db.Cultures();
    return std::any_of(cultures.begin(), cultures.end(), [&](const TNameDatabase::TCultureCount& known) {
        return SameText(known.Culture, culture);
    });
}

// What the filters ask of a name besides its culture, for a message that names them all.
std::string OriginClause(const TNameFilter& filter, const char* field)
{
    const std::string& origin = filter.Origin;
    return origin.empty() ? "" : " and has " + std::string(field) + " containing \"" + origin + "\"";
}

// With a culture chosen, a culture no name file knows, or a gender that has no names of it, is told
// so instead of drawn. The files are searched for the culture only when the draws find nothing, so
// a batch does not pay for it at every character.
std::optional<std::string> CultureProblem(const TNameDatabase& db, const TNameFilter& filter, TGender gender,
                                          bool forenames, bool surname)
{
    const std::string& culture = filter.Culture;
    if (culture.empty())
        return std::nullopt;
    const std::string prefix = GenderPrefix(gender);
    const bool noFirstNames = forenames && db.FirstNameLineCount(prefix, filter) == size_t(0);
    const bool noSurnames = db.SurnameLineCount(TGender::None, filter) == size_t(0);
    // First names of it are drawn: the culture is known, a culture without family names too.
    if ((noFirstNames || (!forenames && noSurnames)) && !CultureIsListed(db, culture))
        return "The name files in \"" + db.DataDir() + "\" have no culture \"" + culture + "\".";
    if (noFirstNames)
        return "No first name in \"" + db.DataDir() + prefix + "Names.dat\" is of the culture \"" + culture +
               "\"" + OriginClause(filter, "a meaning labelled") + ".";
    if (surname && db.SurnameLineCount(gender, filter) == size_t(0) && !noSurnames)
        return "No surname of the culture \"" + culture + "\" in \"" + db.DataDir() +
               "LastNames.dat\" is borne by " + (gender == TGender::Male ? "men." : "women.");
    return std::nullopt;
}

void DrawSkills(const TDrawSource& source, TCharacter& current)
{
    for (TSkillSlot& skill : current.Skills) {
        skill.Name = source.Database.PickRandomLine(source.Random, "Skills.dat", skill.Name.Capacity);
        skill.Level = static_cast<uint8_t>(source.Random.Random(100));
    }
}

void DrawScores(TRandom& random, TCharacter& current)
{
    current.Strength = static_cast<uint8_t>(random.Random(255));
    current.Endurance = static_cast<uint8_t>(random.Random(255));
    current.Magic = static_cast<uint8_t>(random.Random(255));
    current.Health = static_cast<uint8_t>(random.Random(255));
}

std::optional<std::string> PhysiqueProblem(const TGenerationLimits& limits, TGender gender,
                                           const std::string& settingsName)
{
    if (auto problem = HeightLimitsProblem(limits, gender, settingsName))
        return problem;
    return AgeLimitsProblem(limits, settingsName);
}

void PreparePhysique(const TDrawSource& source, TGender gender, const std::string& prefix,
                     TPhysique& physique)
{
    const TNameDatabase& db = source.Database;
    const TGenerationLimits& limits = source.Limits;
    TRandom& random = source.Random;
    // The traits are drawn before the age, as they always were, so lists without age marks give
    // the same characters; a trait that does not fit the age is drawn again among those that do,
    // which leaves every fitting trait equally likely.
    const TTraitLine* drawn[std::size(TraitFiles)];
    for (size_t k = 0; k < std::size(TraitFiles); ++k)
        drawn[k] = db.DrawTraitLine(random, prefix + TraitFiles[k].FileName);
    physique.Age = static_cast<uint8_t>(limits.LowAge == 0
                                            ? random.Random(limits.AgeRange)
                                            : limits.LowAge + random.Random(limits.AgeRange - limits.LowAge));
    for (size_t k = 0; k < std::size(TraitFiles); ++k) {
        TShortString<25>& trait = physique.*TraitFiles[k].Field;
        trait =
            db.TraitForAge(random, prefix + TraitFiles[k].FileName, drawn[k], physique.Age, trait.Capacity);
    }
    // Uniform over Low .. Top - 1; the limits were checked, so this ends.
    const THeightLimits height = HeightLimitsFor(limits, gender);
    int feet = 0;
    do
        feet = random.Random(height.Top);
    while (feet < height.Low);
    std::string text = std::to_string(feet) + "' ";
    text += std::to_string(random.Random(11)) + "\"";
    physique.Height = text;
}
} // namespace

std::optional<std::string> HeightLimitsProblem(const TGenerationLimits& limits, TGender gender,
                                               const std::string& settingsName)
{
    const THeightLimits height = HeightLimitsFor(limits, gender);
    // Low 0 always accepts (Random(0) is 0); otherwise some draw below Top must reach Low.
    if (height.Low == 0 || height.Low < height.Top)
        return std::nullopt;
    return "The height limits in " + settingsName + " admit no height: " + height.LowKey + " (" +
           DescribeLimit(height.Low, height.LowText) + ") must be below " + height.TopKey + " (" +
           DescribeLimit(height.Top, height.TopText) + ") in section [Options].";
}

std::optional<std::string> AgeLimitsProblem(const TGenerationLimits& limits, const std::string& settingsName)
{
    if (limits.LowAge == 0 || limits.LowAge < limits.AgeRange)
        return std::nullopt;
    return "The age limits in " + settingsName + " admit no age: LowAge (" +
           DescribeLimit(limits.LowAge, limits.LowAgeText) + ") must be below AgeRange (" +
           DescribeLimit(limits.AgeRange, limits.AgeRangeText) + ") in section [Options].";
}

std::optional<std::string> GenerateCharacter(const TDrawSource& source, const TDrawOptions& options,
                                             TCharacter& current)
{
    const TNameDatabase& db = source.Database;
    if (options.Physical)
        if (auto problem = PhysiqueProblem(source.Limits, options.Gender, source.SettingsName))
            return problem;
    if (auto problem = CultureProblem(db, options.Filter, options.Gender, true, true))
        return problem;

    const std::string prefix = GenderPrefix(options.Gender);
    // The record has ten slots; a count outside them is never written past them.
    const int count = std::clamp(options.ForenameCount, 0, MaxForenames);
    TWorkingCopy work;
    DrawForenames(source, options.Filter, prefix, count, work.Pick, work.Forenames);
    DrawSurname(source, options, options.Gender, work.Surname);
    ComposeNames(db, work.Forenames, count, work.Surname, work);
    if (options.Physical)
        PreparePhysique(source, options.Gender, prefix, work.Physique);

    // Commit. Slots from count on keep what they held.
    current.ForenameCount = static_cast<uint8_t>(count);
    std::copy_n(work.Forenames, count, current.Forenames);
    current.Surname = work.Surname;
    current.Gender = static_cast<uint8_t>(options.Gender);
    CommitNames(work, current);
    current.Physique = work.Physique;

    // Drawn straight into the record: a skill file that fails leaves the names committed.
    DrawSkills(source, current);
    DrawScores(source.Random, current);
    return std::nullopt;
}

std::optional<std::string> RerollPart(const TDrawSource& source, const TDrawOptions& options,
                                      TCharacterPart part, TCharacter& current)
{
    const TNameDatabase& db = source.Database;
    const std::string& culture = options.Filter.Culture;
    const TGender gender = GenderOf(current);
    const std::string prefix = GenderPrefix(gender);
    // Names are drawn into a working copy and committed with the names they make.
    TWorkingCopy work;
    std::copy_n(current.Forenames, MaxForenames, work.Forenames);
    work.Surname = current.Surname;
    int count = std::clamp<int>(current.ForenameCount, 0, MaxForenames);
    switch (part) {
    case TCharacterPart::Forenames:
        if (auto problem = CultureProblem(db, options.Filter, gender, true, false))
            return problem;
        count = std::clamp(options.ForenameCount, 0, MaxForenames);
        DrawForenames(source, options.Filter, prefix, count, work.Pick, work.Forenames);
        break;
    case TCharacterPart::Surname:
        if (auto problem = CultureProblem(db, options.Filter, gender, false, true))
            return problem;
        // Go gives a character of such a culture no surname; drawing one again must not take away
        // the one the character has.
        if (!culture.empty() && db.SurnameLineCount(TGender::None, options.Filter) == size_t(0))
            return "The culture \"" + culture + "\" has no family names: no surname in \"" + db.DataDir() +
                   "LastNames.dat\" is of it, and the surname is left as it is.";
        work.Surname = TNameSlot{};
        DrawSurname(source, options, gender, work.Surname);
        break;
    case TCharacterPart::Physique:
        if (auto problem = PhysiqueProblem(source.Limits, gender, source.SettingsName))
            return problem;
        PreparePhysique(source, gender, prefix, work.Physique);
        current.Physique = work.Physique;
        return std::nullopt;
    case TCharacterPart::Skills:
        DrawSkills(source, current);
        return std::nullopt;
    case TCharacterPart::Scores:
        DrawScores(source.Random, current);
        return std::nullopt;
    }
    ComposeNames(db, work.Forenames, count, work.Surname, work);
    current.ForenameCount = static_cast<uint8_t>(count);
    std::copy_n(work.Forenames, count, current.Forenames);
    current.Surname = work.Surname;
    CommitNames(work, current);
    return std::nullopt;
}
