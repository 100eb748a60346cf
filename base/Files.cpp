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

// Gathers small writes into large ones for an unbuffered file, and keeps the first failure: a
// writer that never looks at what its writes return (the PDF engine's stream) must not go on past
// a block that was lost.
class TBlockDevice : public QIODevice
{
public:
    explicit TBlockDevice(QFile& file) : FFile(file)
    {
        FBlock.reserve(BlockSize);
        open(QIODevice::WriteOnly);
    }
    // Empty while every write has succeeded.
    const std::string& Failure() const { return FFailure; }
    uint64_t Size() const { return FSize; }
    bool Flush()
    {
        WriteOut(FBlock.data(), static_cast<qint64>(FBlock.size()));
        FBlock.clear();
        return FFailure.empty();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (!FFailure.empty())
            return -1;
        FSize += static_cast<uint64_t>(size);
        if (static_cast<qint64>(FBlock.size()) + size > BlockSize)
            Flush();
        if (size >= BlockSize)
            WriteOut(data, size);
        else
            FBlock.append(data, static_cast<size_t>(size));
        return FFailure.empty() ? size : -1;
    }

private:
    static constexpr qint64 BlockSize = 1 << 16;

    void WriteOut(const char* data, qint64 size)
    {
        // A short write (the disk filling up) gives no reason: the rest is tried again, and that
        // write fails with one.
        while (size > 0 && FFailure.empty()) {
            const qint64 written = FFile.write(data, size);
            if (written <= 0) {
                FFailure = FFile.errorString().toStdString();
                break;
            }
            data += written;
            size -= written;
        }
    }

    QFile& FFile;
    std::string FBlock;
    std::string FFailure;
    uint64_t FSize = 0;
};
} // namespace

class TAtomicFile::TImpl
{
public:
    explicit TImpl(const std::string& path)
        : Path(path), Name(QtFileName(path)), Temporary(path, Name), Blocks(Temporary.File())
    {
    }
    std::string Path;
    QString Name;
    TTemporaryFile Temporary;
    TBlockDevice Blocks;
};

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
    TAtomicFile file(path);
    file.Write(bytes);
    file.Commit(durability);
}

TAtomicFile::TAtomicFile(const std::string& path)
{
    if (IsReadOnlyFile(path))
        throw EFCreateError(path, "The existing file is read-only.");
    F = std::make_unique<TImpl>(path);
}

TAtomicFile::~TAtomicFile() = default;

QIODevice& TAtomicFile::Device()
{
    return F->Blocks;
}

void TAtomicFile::Write(std::string_view bytes)
{
    F->Blocks.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

uint64_t TAtomicFile::Size() const
{
    return F->Blocks.Size();
}

void TAtomicFile::ThrowIfFailed() const
{
    if (!F->Blocks.Failure().empty())
        throw EFCreateError(F->Path, F->Blocks.Failure());
}

void TAtomicFile::Commit(TDurability durability)
{
    // Every block written out and checked: a full disk is seen here, never as an empty file.
    F->Blocks.Flush();
    ThrowIfFailed();
    QFile& file = F->Temporary.File();
    if (durability == TDurability::Synced)
        SyncToDisk(file, F->Path);
    file.close();
    const QFileInfo target(F->Name);
    if (target.exists())
        file.setPermissions(target.permissions());
    MoveIntoPlace(file.fileName(), F->Name, F->Path);
    F->Temporary.Keep();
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
