#include "Fixture.h"
#include "FileNames.h"
#include "TestTable.h"
#include "TextLines.h"

#include <QFile>
#include <stdexcept>

TFixtureDir::TFixtureDir()
{
    if (!FDir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

std::string TFixtureDir::Dir() const
{
    return CoreFileName(FDir.path()) + "/";
}

std::string TFixtureDir::Path(const std::string& name) const
{
    return Dir() + name;
}

std::string TFixtureDir::Write(const std::string& name, const std::string& bytes) const
{
    const std::string path = Path(name);
    QFile file(QtFileName(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        throw std::runtime_error("cannot write fixture " + path);
    return path;
}

void TFixtureDir::Remove(const std::string& name) const
{
    QFile::remove(QtFileName(Path(name)));
}

std::string ReadAll(const std::string& path)
{
    QFile file(QtFileName(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

void WriteOneLineDatabase(const TFixtureDir& db)
{
    db.Write("Numerology.ini", NumerologyTestIni);
    db.Write("Male_Names.dat", "John|God is gracious\n");
    db.Write("Female_Names.dat", "Anna|grace\n");
    db.Write("Names.dat", "Robin|bright fame\n");
    db.Write("LastNames.dat", "SMITH|English|metalworker\n");
    db.Write("Skills.dat", "Archery\n");
    for (const char* prefix : {"Male_", "Female_", ""})
        for (const char* trait : {"EyeColor", "FaceShape", "HairColor", "Mouth", "Nose"})
            db.Write(prefix + std::string(trait) + ".dat", prefix + std::string(trait) + " value\n");
}

std::vector<std::string> LinesOf(std::string_view bytes)
{
    std::vector<std::string> lines;
    ForEachLine(TextBeforeNul(bytes), [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    return lines;
}
