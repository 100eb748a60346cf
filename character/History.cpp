#include "History.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

#include "CharacterFile.h"
#include "Errors.h"
#include "Files.h"

namespace {
// Load errors are told as one message a file, not in the loader's words.
class TSilentMessages : public IMessages
{
public:
    void ShowMessage(const std::string&) override {}
};

QString ToQString(const std::string& path)
{
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}
} // namespace

THistory::THistory(std::string folder) : FFolder(std::move(folder))
{
}

std::string THistory::FileName(const TEntry& entry) const
{
    char name[40];
    std::snprintf(name, sizeof name, "%08llu%s.tschar", static_cast<unsigned long long>(entry.Serial),
                  entry.Kept ? "-kept" : "");
    return FFolder + name;
}

std::vector<std::string> THistory::Load()
{
    FEntries.clear();
    FCurrent = 0;
    FNextSerial = 1;
    std::vector<std::string> messages;
    if (FFolder.empty())
        return messages;
    const QDir dir(ToQString(FFolder));
    if (!dir.exists())
        return messages;
    static const QRegularExpression Pattern("^(\\d{1,18})(-kept)?\\.tschar$");
    TSilentMessages silent;
    for (const QString& file : dir.entryList({"*.tschar"}, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch match = Pattern.match(file);
        if (!match.hasMatch())
            continue;
        TEntry entry;
        entry.Serial = match.captured(1).toULongLong();
        entry.Kept = match.hasCaptured(2);
        const std::string path = FFolder + file.toStdString();
        TLoadResult result = TLoadResult::Damaged;
        try {
            result = LoadCharacter(entry.Record, path, silent);
        } catch (const std::exception&) {
        }
        if (result != TLoadResult::Loaded) {
            const std::string aside = path + ".damaged";
            QFile::remove(ToQString(aside));
            const bool moved = QFile::rename(ToQString(path), ToQString(aside));
            messages.push_back("The history file \"" + path + "\" could not be read" +
                               (moved ? " and was set aside as \"" + aside + "\"." : "."));
            continue;
        }
        FNextSerial = std::max(FNextSerial, entry.Serial + 1);
        FEntries.push_back(entry);
    }
    std::sort(FEntries.begin(), FEntries.end(),
              [](const TEntry& a, const TEntry& b) { return a.Serial < b.Serial; });
    // A file written by hand beyond the limit is trimmed like any other.
    Trim();
    FCurrent = FEntries.empty() ? 0 : FEntries.size() - 1;
    return messages;
}

std::optional<std::string> THistory::Add(const TCharacter& record)
{
    TEntry entry;
    entry.Record = record;
    entry.Serial = FNextSerial++;
    std::optional<std::string> problem;
    if (!FFolder.empty()) {
        try {
            const std::string path = FileName(entry);
            CreateFolderFor(path);
            SaveCharacter(record, path);
        } catch (const std::exception& e) {
            problem = std::string("The character could not be kept in the history: ") + e.what();
        }
    }
    FEntries.push_back(entry);
    Trim();
    FCurrent = FEntries.size() - 1;
    return problem;
}

void THistory::Trim()
{
    size_t unkept = static_cast<size_t>(
        std::count_if(FEntries.begin(), FEntries.end(), [](const TEntry& entry) { return !entry.Kept; }));
    for (size_t k = 0; unkept > Limit && k < FEntries.size();) {
        if (FEntries[k].Kept) {
            ++k;
            continue;
        }
        if (!FFolder.empty())
            RemoveFile(FileName(FEntries[k]));
        FEntries.erase(FEntries.begin() + static_cast<std::ptrdiff_t>(k));
        if (FCurrent > k)
            --FCurrent;
        --unkept;
    }
}

const THistory::TEntry* THistory::Back()
{
    if (!CanGoBack())
        return nullptr;
    return &FEntries[--FCurrent];
}

const THistory::TEntry* THistory::Forward()
{
    if (!CanGoForward())
        return nullptr;
    return &FEntries[++FCurrent];
}

const THistory::TEntry* THistory::Open(size_t index)
{
    if (index >= FEntries.size())
        return nullptr;
    FCurrent = index;
    return &FEntries[FCurrent];
}

void THistory::SetKept(bool kept)
{
    if (FCurrent >= FEntries.size() || FEntries[FCurrent].Kept == kept)
        return;
    TEntry& entry = FEntries[FCurrent];
    if (!FFolder.empty()) {
        const std::string from = FileName(entry);
        TEntry renamed = entry;
        renamed.Kept = kept;
        const std::string to = FileName(renamed);
        if (!QFile::rename(ToQString(from), ToQString(to))) {
            // The file is gone or will not move: the record is written anew under its new name.
            SaveCharacter(entry.Record, to);
            RemoveFile(from);
        }
    }
    entry.Kept = kept;
    Trim();
}
