#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CharacterFile.h"
#include "CharacterSheet.h"

namespace {

class TKeptMessages : public IMessages
{
public:
    void ShowMessage(const std::string& text) override { Shown.push_back(text); }
    std::vector<std::string> Shown;
};

// Rewriting one file on ext4 flushes it at every close; a folder in memory keeps the runs fast.
const std::string& InputPath()
{
    static const QTemporaryDir dir(
        (QFileInfo(QStringLiteral("/dev/shm")).isDir() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
        QStringLiteral("/fuzz_character-XXXXXX"));
    static const std::string path = QFile::encodeName(dir.path()).toStdString() + "/input.tschar";
    return path;
}

void WriteInput(const uint8_t* data, size_t size)
{
    QFile file(QFile::decodeName(InputPath().c_str()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
            static_cast<qint64>(size))
        std::abort();
}

// What the record holds before each load, so a refused file that touched it shows.
const TCharacter& Pattern()
{
    static const TCharacter pattern = [] {
        TCharacter record;
        std::memset(&record, 0xC3, sizeof record);
        record.ForenameCount = 3;
        return record;
    }();
    return pattern;
}

void Expect(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The fields whose length byte can be out of range, and the count.
bool InRange(const TCharacter& record)
{
    const TPhysique& body = record.Physique;
    return record.ForenameCount <= MaxForenames && body.EyeColor.LengthInRange() &&
           body.FaceShape.LengthInRange() && body.HairColor.LengthInRange() && body.Mouth.LengthInRange() &&
           body.Reserved.LengthInRange() && body.Nose.LengthInRange() && body.Height.LengthInRange();
}

bool ShownOnly(const TKeptMessages& messages, const char* text)
{
    return messages.Shown.size() == 1 && messages.Shown[0] == text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteInput(data, size);
    TCharacter record = Pattern();
    TKeptMessages messages;
    const TLoadResult result = LoadCharacter(record, InputPath(), messages);

    const bool rightVersion = size > 0 && data[0] == CharacterFileVersion;
    if (result != TLoadResult::Loaded) {
        Expect(std::memcmp(&record, &Pattern(), sizeof record) == 0);
        if (result == TLoadResult::WrongVersion)
            Expect(!rightVersion && ShownOnly(messages, "Not Created With This Version"));
        else
            Expect(result == TLoadResult::Damaged && (rightVersion || size == 0) &&
                   ShownOnly(messages, "Damaged Character File"));
        return 0;
    }
    Expect(rightVersion && size >= CharacterFileSize && messages.Shown.empty());
    Expect(std::memcmp(&record, data + 1, sizeof record) == 0 && InRange(record));
    for (int mode = nmOff; mode <= nmAllNames; ++mode)
        for (bool physical : {false, true})
            BuildCharacterSheet(record, TNumerologyMode(mode), physical);
    return 0;
}
