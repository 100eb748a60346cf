#include "ListFile.h"
#include "Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool FileExists(const std::string& path)
{
    const QFileInfo info(QFile::decodeName(path.c_str()));
    return info.exists() && !info.isDir();
}

std::string ReadFileBytes(const std::string& path)
{
    QFile file(QFile::decodeName(path.c_str()));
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

void ReplaceFileSynced(const std::string& path, std::string_view bytes)
{
    // Unbuffered, so that a write that fails (full disk) is seen here rather than lost in a flush
    // that commit() ignores, which would commit an empty file.
    QSaveFile file(QFile::decodeName(path.c_str()));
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

std::vector<std::string> SplitLines(std::string_view text)
{
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    std::vector<std::string> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.emplace_back(text.substr(start, i - start));
        ++i;
        if (c == '\r' && i < text.size() && text[i] == '\n')
            ++i;
        start = i;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::string> LoadLines(const std::string& path)
{
    return SplitLines(ReadFileBytes(path));
}
