#include "CharacterFolder.h"
#include "ByteText.h"
#include "CharacterFile.h"
#include "Errors.h"
#include "FileNames.h"
#include "ProgramPaths.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

namespace {
QString Native(const std::string& path)
{
    return QtFileName(path);
}

bool IsNameByte(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

// A batch stages its files in ".tessarin-PID-N.partial"; one whose process is gone was stopped
// before it could remove it (killed, or the machine went down).
const QRegularExpression StagingName(QStringLiteral("^\\.tessarin-([0-9]{1,10})-[0-9]{1,3}\\.partial$"));
// What a batch puts there: its character files, and the atomic writer's files on their way.
const QRegularExpression StagedName(QStringLiteral("^[^/\\\\]+\\.tschar(\\.[0-9]+\\.[0-9]+\\.new)?$"));

bool ProcessIsRunning(qint64 pid)
{
    if (pid <= 0 || pid == QCoreApplication::applicationPid())
        return true;
#ifdef _WIN32
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return GetLastError() != ERROR_INVALID_PARAMETER; // refused: it is there
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    if (pid > INT32_MAX)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
#endif
}

// Removes the staging folders of batches whose process is gone. A folder is taken only when it is
// one: its name, a folder and not a link, and nothing in it but files a batch stages.
void RemoveStaleStaging(const QString& dir)
{
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = StagingName.match(entry.fileName());
        if (!match.hasMatch() || entry.isSymLink() || ProcessIsRunning(match.captured(1).toLongLong()))
            continue;
        QDir staging(entry.filePath());
        const QFileInfoList files =
            staging.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const bool onlyStaged = std::all_of(files.begin(), files.end(), [](const QFileInfo& file) {
            return file.isFile() && !file.isSymLink() && StagedName.match(file.fileName()).hasMatch();
        });
        if (!onlyStaged)
            continue;
        for (const QFileInfo& file : files)
            QFile::remove(file.filePath());
        QDir().rmdir(entry.filePath());
    }
}

// "0007-Marcus-Castelli.tschar": the number padded to the count's width, then the full name with
// every run of characters other than letters, digits and UTF-8 text made one "-".
std::string CharacterFileName(size_t index, size_t count, const TCharacter& character)
{
    std::string number = std::to_string(index + 1);
    const size_t width = std::to_string(count).size();
    if (number.size() < width)
        number.insert(0, width - number.size(), '0');
    std::string name;
    for (const unsigned char c : ToUtf8(character.FullName.View())) {
        if (IsNameByte(c))
            name += static_cast<char>(c);
        else if (!name.empty() && name.back() != '-')
            name += '-';
    }
    while (!name.empty() && name.back() == '-')
        name.pop_back();
    return number + (name.empty() ? "" : "-" + name) + ".tschar";
}
} // namespace

TCharacterFolder::TCharacterFolder(std::string dir)
    : FDir(WithTrailingSeparator(dir.empty() ? "." : std::move(dir)))
{
    if (!QDir().mkpath(Native(FDir)))
        throw EFCreateError(FDir, "The folder cannot be created.");
    RemoveStaleStaging(Native(FDir));
    const QString stem =
        Native(FDir) + ".tessarin-" + QString::number(QCoreApplication::applicationPid()) + "-";
    for (int attempt = 0; attempt < 100 && FStaging.empty(); ++attempt) {
        const QString staging = stem + QString::number(attempt) + ".partial";
        if (QDir().mkdir(staging))
            FStaging = CoreFileName(staging) + "/";
    }
    if (FStaging.empty())
        throw EFCreateError(FDir, "No staging folder can be made in it.");
}

TCharacterFolder::~TCharacterFolder()
{
    if (!FStaging.empty())
        QDir(Native(FStaging)).removeRecursively();
}

void TCharacterFolder::Add(size_t index, size_t count, const TCharacter& character)
{
    FNames.push_back(CharacterFileName(index, count, character));
    // The staging folder is new and ours: names of one batch cannot meet there but by number.
    SaveCharacter(character, FStaging + FNames.back());
}

std::vector<std::string> TCharacterFolder::Commit()
{
    std::vector<std::string> paths;
    paths.reserve(FNames.size());
    for (const std::string& name : FNames) {
        const std::string stem = name.substr(0, name.size() - std::string(".tschar").size());
        std::string target = FDir + name;
        // A rename that would replace a file fails: the next number is tried.
        for (int n = 2; !QFile::rename(Native(FStaging + name), Native(target)); ++n) {
            if (!QFile::exists(Native(target)) || n > 10000)
                throw EFCreateError(target, "The file cannot be moved into the folder.");
            target = FDir + stem + "-" + std::to_string(n) + ".tschar";
        }
        paths.push_back(target);
    }
    QDir().rmdir(Native(FStaging));
    FStaging.clear();
    return paths;
}
