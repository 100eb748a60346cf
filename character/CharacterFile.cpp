#include "CharacterFile.h"
#include "Errors.h"
#include "FileNames.h"
#include "Files.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

const char* const WrongVersionMessage = "Not Created With This Version";
const char* const DamagedMessage = "Damaged Character File";

using TFileBytes = std::array<char, CharacterFileSize>;

template <size_t N> bool Fits(const TShortString<N>& text)
{
    // A 255-wide field cannot be over-long: its length is a byte.
    if constexpr (N < 255)
        return text.LengthInRange();
    else
        return true;
}

bool SlotFits(const TNameSlot& slot)
{
    return Fits(slot.Name) && Fits(slot.Origin) && Fits(slot.Meaning) && Fits(slot.Numerology);
}

// Every length byte within its field and no more forenames than slots, so nothing that reads
// the record can mistake one field for another.
bool RecordIsSound(const TCharacter& record)
{
    if (record.ForenameCount > MaxForenames)
        return false;
    for (const TNameSlot& slot : record.Forenames)
        if (!SlotFits(slot))
            return false;
    for (const TSkillSlot& skill : record.Skills)
        if (!Fits(skill.Name))
            return false;
    const TPhysique& body = record.Physique;
    return SlotFits(record.Surname) && Fits(record.FullName) && Fits(record.ShortName) &&
           Fits(record.FullNameNumerology) && Fits(body.EyeColor) && Fits(body.FaceShape) &&
           Fits(body.HairColor) && Fits(body.Mouth) && Fits(body.Reserved) && Fits(body.Nose) &&
           Fits(body.Height);
}

// Reads up to the whole file size; what follows is not ours.
size_t ReadHead(QFile& file, const std::string& path, TFileBytes& bytes)
{
    size_t total = 0;
    while (total < bytes.size()) {
        const qint64 got = file.read(bytes.data() + total, static_cast<qint64>(bytes.size() - total));
        if (got < 0)
            throw EFOpenError(path, file.errorString().toStdString());
        if (got == 0)
            break;
        total += static_cast<size_t>(got);
    }
    return total;
}

} // namespace

TLoadResult LoadCharacter(TCharacter& record, const std::string& path, IMessages& messages)
{
    const QString name = QtFileName(path);
    // Anything of that name counts as there: a folder fails to open and says so.
    if (!QFileInfo::exists(name))
        return TLoadResult::Missing;

    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(path, file.errorString().toStdString());
    TFileBytes bytes{};
    const size_t size = ReadHead(file, path, bytes);
    file.close();
    return ReadCharacter(record, std::string_view(bytes.data(), size), messages);
}

TLoadResult ReadCharacter(TCharacter& record, std::string_view bytes, IMessages& messages)
{
    // What follows the record is not ours.
    const size_t size = std::min(bytes.size(), CharacterFileSize);
    // The first byte tells the version; an empty file has none to tell, and is what a save that
    // failed (a full disk) leaves: damaged, like a file cut short.
    if (size > 0 && static_cast<unsigned char>(bytes[0]) != CharacterFileVersion) {
        messages.ShowMessage(WrongVersionMessage);
        return TLoadResult::WrongVersion;
    }
    // A short file would leave the rest of the record from another character.
    if (size < CharacterFileSize) {
        messages.ShowMessage(DamagedMessage);
        return TLoadResult::Damaged;
    }
    TCharacter loaded;
    std::memcpy(&loaded, bytes.data() + 1, sizeof loaded);
    if (!RecordIsSound(loaded)) {
        messages.ShowMessage(DamagedMessage);
        return TLoadResult::Damaged;
    }
    record = loaded;
    return TLoadResult::Loaded;
}

void SaveCharacter(const TCharacter& record, const std::string& path)
{
    TFileBytes bytes;
    bytes[0] = static_cast<char>(CharacterFileVersion);
    std::memcpy(bytes.data() + 1, &record, sizeof record);

    WriteFileAtomically(path, std::string_view(bytes.data(), bytes.size()), TDurability::Synced);
}
