#include "History.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "CharacterFile.h"
#include "Errors.h"
#include "FileNames.h"
#include "Files.h"

namespace {
// Load errors are told as one message a file, not in the loader's words.
class TSilentMessages : public IMessages
{
public:
    void ShowMessage(const std::string&) override {}
};

constexpr char AsideMark[] = ".damaged";

std::string BareName(uint64_t serial, bool kept)
{
    char name[40];
    std::snprintf(name, sizeof name, "%08llu%s.tschar", static_cast<unsigned long long>(serial),
                  kept ? "-kept" : "");
    return name;
}

// Renames a file that cannot be read out of the history's way, and says so.
std::string SetAside(const std::string& path)
{
    const std::string aside = path + AsideMark;
    QFile::remove(QtFileName(aside));
    const bool moved = QFile::rename(QtFileName(path), QtFileName(aside));
    return "The history file \"" + path + "\" could not be read" +
           (moved ? " and was set aside as \"" + aside + "\"." : ".");
}
} // namespace

THistory::THistory(std::string folder) : FFolder(std::move(folder)) {}

std::string THistory::FileName(uint64_t serial, bool kept) const
{
    return FFolder + BareName(serial, kept);
}

bool THistory::NumberTaken(uint64_t serial) const
{
    for (const bool kept : {false, true})
        for (const char* mark : {"", AsideMark}) {
            std::error_code error;
            if (std::filesystem::exists(
                    std::filesystem::symlink_status(FileSystemPath(FileName(serial, kept) + mark), error)))
                return true;
        }
    return false;
}

std::vector<std::string> THistory::Load()
{
    FEntries.clear();
    FCurrent = 0;
    FNextSerial = 1;
    std::vector<std::string> messages;
    if (FFolder.empty())
        return messages;
    const QDir dir(QtFileName(FFolder));
    if (!dir.exists())
        return messages;
    static const QRegularExpression Pattern("^(\\d{1,18})(-kept)?\\.tschar$");
    struct TFound
    {
        uint64_t Serial;
        bool Kept;
    };
    std::vector<TFound> found;
    for (const QString& file : dir.entryList({"*.tschar"}, QDir::Files, QDir::NoSort)) {
        const QRegularExpressionMatch match = Pattern.match(file);
        if (!match.hasMatch())
            continue;
        const TFound name{match.captured(1).toULongLong(), match.hasCaptured(2)};
        // Only the names the history gives its files: "7.tschar" is somebody else's.
        if (file.toStdString() == BareName(name.Serial, name.Kept))
            found.push_back(name);
    }
    // Newest first: every kept file is read, the others until Limit of them are; the older ones
    // are the trim's, deleted unread. A damaged file makes room for an older one.
    std::sort(found.begin(), found.end(),
              [](const TFound& a, const TFound& b) { return a.Serial > b.Serial; });
    const size_t kept = static_cast<size_t>(
        std::count_if(found.begin(), found.end(), [](const TFound& name) { return name.Kept; }));
    FEntries.reserve(std::min(found.size(), kept + Limit));
    TSilentMessages silent;
    size_t unkept = 0;
    for (const TFound& name : found) {
        FNextSerial = std::max(FNextSerial, name.Serial + 1);
        const std::string path = FileName(name.Serial, name.Kept);
        if (!name.Kept && unkept == Limit) {
            RemoveFile(path);
            continue;
        }
        TEntry entry;
        entry.Serial = name.Serial;
        entry.Kept = name.Kept;
        TLoadResult result = TLoadResult::Damaged;
        try {
            result = LoadCharacter(entry.Record, path, silent);
        } catch (const std::exception&) {
        }
        if (result != TLoadResult::Loaded) {
            messages.push_back(SetAside(path));
            continue;
        }
        if (!name.Kept)
            ++unkept;
        FEntries.push_back(entry);
    }
    std::reverse(FEntries.begin(), FEntries.end());
    // The window is empty at the start: nothing is shown, so nothing is current.
    FCurrent = FEntries.size();
    return messages;
}

std::string THistory::StopSaving(const std::exception& reason)
{
    std::string problem = "Characters cannot be saved in the history folder \"" + FFolder +
                          "\", so this run's history is kept only until the program closes.\n\n" +
                          reason.what();
    FFolder.clear();
    return problem;
}

std::optional<std::string> THistory::Add(const TCharacter& record)
{
    TEntry entry;
    entry.Record = record;
    std::optional<std::string> problem;
    if (!FFolder.empty()) {
        // Another window may have written since the start, or a folder may stand in the way.
        while (NumberTaken(FNextSerial))
            ++FNextSerial;
    }
    entry.Serial = FNextSerial++;
    if (!FFolder.empty()) {
        try {
            const std::string path = FileName(entry);
            CreateFolderFor(path);
            SaveCharacter(record, path);
        } catch (const std::exception& e) {
            problem = StopSaving(e);
        }
    }
    FEntries.push_back(entry);
    FCurrent = FEntries.size() - 1;
    Trim();
    return problem;
}

void THistory::Trim()
{
    const size_t unkept = static_cast<size_t>(
        std::count_if(FEntries.begin(), FEntries.end(), [](const TEntry& entry) { return !entry.Kept; }));
    if (unkept <= Limit)
        return;
    // The oldest ones not kept beyond the limit go, in one pass, except the current one: it goes
    // later, once it is no longer current and the limit is passed again.
    size_t due = unkept - Limit;
    size_t current = FEntries.size();
    size_t to = 0;
    for (size_t k = 0; k < FEntries.size(); ++k) {
        TEntry& entry = FEntries[k];
        if (!entry.Kept && due > 0) {
            --due;
            if (k != FCurrent) {
                if (!FFolder.empty())
                    RemoveFile(FileName(entry));
                continue;
            }
        }
        if (k == FCurrent)
            current = to;
        if (to != k)
            FEntries[to] = std::move(entry);
        ++to;
    }
    FEntries.erase(FEntries.begin() + static_cast<std::ptrdiff_t>(to), FEntries.end());
    FCurrent = current < FEntries.size() ? current : FEntries.size();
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

std::optional<std::string> THistory::SetKept(bool kept)
{
    if (FCurrent >= FEntries.size() || FEntries[FCurrent].Kept == kept)
        return std::nullopt;
    TEntry& entry = FEntries[FCurrent];
    std::optional<std::string> problem;
    if (!FFolder.empty()) {
        const std::string from = FileName(entry);
        const std::string to = FileName(entry.Serial, kept);
        if (!QFile::rename(QtFileName(from), QtFileName(to))) {
            // The file is gone or will not move: the record is written anew under its new name.
            try {
                SaveCharacter(entry.Record, to);
                RemoveFile(from);
            } catch (const std::exception& e) {
                problem = StopSaving(e);
            }
        }
    }
    entry.Kept = kept;
    Trim();
    return problem;
}
