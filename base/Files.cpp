#include "Files.h"
#include "Errors.h"
#include "FileNames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {
#ifdef Q_OS_WIN
std::string LastErrorText()
{
    return std::system_category().message(static_cast<int>(GetLastError()));
}

void SyncToDisk(QFile& file, const std::string& path)
{
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))))
        throw EFCreateError(path, LastErrorText());
}

// One call replaces the target, and returns only once the move itself is on disk.
void MoveIntoPlace(const QString& from, const QString& to, const std::string& path)
{
    if (!MoveFileExW(reinterpret_cast<const wchar_t*>(from.utf16()),
                     reinterpret_cast<const wchar_t*>(to.utf16()),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw EFCreateError(path, LastErrorText());
}
#else
void SyncToDisk(QFile& file, const std::string& path)
{
    if (::fsync(file.handle()) != 0)
        throw EFCreateError(path, std::strerror(errno));
}

void MoveIntoPlace(const QString& from, const QString& to, const std::string& path)
{
    std::error_code error;
    std::filesystem::rename(FileSystemPath(CoreFileName(from)), FileSystemPath(CoreFileName(to)), error);
    if (error)
        throw EFCreateError(path, error.message());
}
#endif

// A new file beside the target, removed unless it was renamed into place. Its name is new to the
// folder (created exclusively, so no file or link of that name is followed); the process id and a
// count keep writers apart.
class TTemporaryFile
{
public:
    TTemporaryFile(const std::string& path, const QString& target)
    {
        static std::atomic<unsigned> next{0};
        const QString stem = target + "." + QString::number(QCoreApplication::applicationPid()) + ".";
        // A name taken (by a file, or a link that must not be followed) is passed over.
        for (int attempt = 0; attempt < 100; ++attempt) {
            FFile.setFileName(stem + QString::number(next++) + ".new");
            if (FFile.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
                return;
            if (!QFileInfo(FFile.fileName()).isSymLink() && !FFile.exists())
                break;
        }
        throw EFCreateError(path, FFile.errorString().toStdString());
    }
    ~TTemporaryFile()
    {
        if (!FKept) {
            FFile.close();
            FFile.remove();
        }
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    QFile& File() { return FFile; }
    void Keep() { FKept = true; }

private:
    QFile FFile;
    bool FKept = false;
};
} // namespace

bool FileExists(const std::string& path)
{
    const QFileInfo info(QtFileName(path));
    return info.exists() && !info.isDir();
}

std::string ReadFileBytes(const std::string& path)
{
    QFile file(QtFileName(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EFOpenError(path, file.errorString().toStdString());
    // Read straight into the result: list files can be megabytes.
    std::string bytes;
    const qint64 size = file.size();
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        const qint64 got = file.read(bytes.data(), size);
        if (got < 0)
            throw EFOpenError(path, file.errorString().toStdString());
        bytes.resize(static_cast<size_t>(got));
    }
    // Files that report no size (or grew) are read to their end.
    char chunk[65536];
    for (qint64 got; (got = file.read(chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, static_cast<size_t>(got));
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(path, file.errorString().toStdString());
    return bytes;
}

std::optional<std::string> ReadFileIfExists(const std::string& path)
{
    try {
        return ReadFileBytes(path);
    } catch (const EFOpenError&) {
        if (!FileExists(path))
            return std::nullopt;
        throw;
    }
}

bool IsReadOnlyFile(const std::string& path)
{
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const QFileInfo info(QtFileName(path));
    return info.exists() && !info.isDir() && (!info.isWritable() || !(info.permissions() & anyWrite));
}

void WriteFileAtomically(const std::string& path, std::string_view bytes, TDurability durability)
{
    if (IsReadOnlyFile(path))
        throw EFCreateError(path, "The existing file is read-only.");
    const QString name = QtFileName(path);
    const QFileInfo target(name);
    TTemporaryFile temporary(path, name);
    QFile& file = temporary.File();
    // Unbuffered, so that a write that fails (full disk) is seen here rather than lost in a flush.
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size)
        throw EFCreateError(path, file.errorString().toStdString());
    if (durability == TDurability::Synced)
        SyncToDisk(file, path);
    file.close();
    if (target.exists())
        file.setPermissions(target.permissions());
    MoveIntoPlace(file.fileName(), name, path);
    temporary.Keep();
}

bool RemoveFile(const std::string& path)
{
    return QFile::remove(QtFileName(path));
}

void CreateFolderFor(const std::string& filePath)
{
    std::error_code error;
    std::filesystem::create_directories(FileSystemPath(filePath).parent_path(), error);
    if (error)
        throw EFCreateError(filePath, error.message());
}

bool RemoveEmptyFolderOf(const std::string& filePath)
{
    std::error_code error;
    const std::filesystem::path folder = FileSystemPath(filePath).parent_path();
    return std::filesystem::is_empty(folder, error) && std::filesystem::remove(folder, error);
}
