#include "PageOutput.h"
#include "Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
QString NativeName(const std::string& path)
{
    return QFile::decodeName(path.c_str());
}

// QSaveFile renames over the target, which would replace a read-only file (the rename needs only a
// writable folder, and root may write anything); a read-only target is refused as a direct write
// would be.
bool IsReadOnlyFile(const QFileInfo& info)
{
    return info.exists() && !info.isDir() &&
           (!info.isWritable() || !info.permissions().testFlag(QFileDevice::WriteOwner));
}

// Writes bytes to a temporary file beside path and renames it over path. Unbuffered, so a write
// that fails (full disk) is seen here rather than lost in a flush that commit() ignores.
void ReplaceFile(const std::string& path, const std::string& bytes)
{
    const QString name = NativeName(path);
    if (IsReadOnlyFile(QFileInfo(name)))
        throw EFCreateError(path, "The existing file is read-only.");
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFCreateError(path, file.errorString().toStdString());
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size) {
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        throw EFCreateError(path, reason);
    }
    if (!file.commit())
        throw EFCreateError(path, file.errorString().toStdString());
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
    ReplaceFile(path, PageBytes(page));
}

void CopyFileReplacing(const std::string& source, const std::string& target)
{
    // Read whole first: the page file is small, and a copy onto itself then stays intact.
    QFile in(NativeName(source));
    if (!in.open(QIODevice::ReadOnly))
        throw EFOpenError(source, in.errorString().toStdString());
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw EFOpenError(source, in.errorString().toStdString());
    in.close();
    ReplaceFile(target, bytes.toStdString());
}
