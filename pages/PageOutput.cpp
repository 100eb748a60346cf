#include "PageOutput.h"
#include "Errors.h"
#include "ListFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {
QString NativeName(const std::string& path)
{
    return QFile::decodeName(path.c_str());
}

// Both writers rename over the target, which would replace a read-only file (the rename needs only
// a writable folder, and root may write anything); a read-only target is refused as a direct write
// would be.
void RefuseReadOnly(const std::string& path, const QFileInfo& info)
{
    if (info.exists() && !info.isDir() &&
        (!info.isWritable() || !info.permissions().testFlag(QFileDevice::WriteOwner)))
        throw EFCreateError(path, "The existing file is read-only.");
}

std::filesystem::path FileSystemPath(const QString& name)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

// Removes a temporary file unless it was renamed into place.
class TTemporaryName
{
public:
    explicit TTemporaryName(QString name) : FName(std::move(name)) {}
    ~TTemporaryName()
    {
        if (!FKept)
            QFile::remove(FName);
    }
    const QString& Name() const { return FName; }
    void Keep() { FKept = true; }

private:
    QString FName;
    bool FKept = false;
};

// The page file is scratch, deleted when the window closes: it must never be seen half written,
// but it need not survive a power cut, so it is renamed into place without a sync (which would
// cost more than the rest of a Go). The process id keeps two running copies apart.
void ReplaceScratchFile(const std::string& path, const std::string& bytes)
{
    const QString name = NativeName(path);
    const QFileInfo info(name);
    RefuseReadOnly(path, info);
    TTemporaryName temporary(name + "." + QString::number(QCoreApplication::applicationPid()) + ".new");
    QFile file(temporary.Name());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw EFCreateError(path, file.errorString().toStdString());
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size)
        throw EFCreateError(path, file.errorString().toStdString());
    file.close();
    if (info.exists())
        file.setPermissions(info.permissions());
    std::error_code error;
    std::filesystem::rename(FileSystemPath(temporary.Name()), FileSystemPath(name), error);
    if (error)
        throw EFCreateError(path, error.message());
    temporary.Keep();
}
} // namespace

std::string PageBytes(const TPage& page)
{
    size_t size = 0;
    for (const std::string& line : page)
        size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& line : page) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

void WritePageFile(const std::string& path, const TPage& page)
{
    ReplaceScratchFile(path, PageBytes(page));
}

void CopyFileReplacing(const std::string& source, const std::string& target)
{
    // Read whole first: the page file is small, and a copy onto itself then stays intact.
    const std::string bytes = ReadFileBytes(source);
    // A file the user keeps: synced to disk before it replaces the old one.
    RefuseReadOnly(target, QFileInfo(NativeName(target)));
    ReplaceFileSynced(target, bytes);
}
