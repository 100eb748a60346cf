#include "ListFile.h"
#include "Errors.h"

#include <QFile>
#include <QFileInfo>

bool FileExists(const std::string& path)
{
    const QFileInfo info(QFile::decodeName(path.c_str()));
    return info.exists() && !info.isDir();
}

std::string ReadFileBytes(const std::string& path)
{
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(path, file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(path, file.errorString().toStdString());
    return bytes.toStdString();
}

std::vector<std::string> SplitLines(std::string_view text)
{
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

std::vector<std::string> LoadLines(const std::string& path)
{
    return SplitLines(ReadFileBytes(path));
}
