#include "ProgramPaths.h"
#include "FileNames.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
#ifdef _WIN32
constexpr char PathDelim = '\\';
#else
constexpr char PathDelim = '/';
#endif

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}
} // namespace

std::string ProgramFilePath()
{
    const QFileInfo info(QCoreApplication::applicationFilePath());
    const QString resolved = info.canonicalFilePath();
    return CoreFileName(resolved.isEmpty() ? info.absoluteFilePath() : resolved);
}

std::string WithTrailingSeparator(std::string dir)
{
    if (dir.empty() || !IsSeparator(dir.back()))
        dir += PathDelim;
    return dir;
}

std::string ProgramFolder(const std::string& programPath)
{
    const size_t slash = programPath.find_last_of("/\\");
    return WithTrailingSeparator(slash == std::string::npos ? std::string()
                                                            : programPath.substr(0, slash + 1));
}

std::string DataDirFor(const std::string& programPath)
{
    return ProgramFolder(programPath) + "DB" + PathDelim;
}

std::string ChangeFileExt(const std::string& path, const std::string& newExtension)
{
    const size_t nameStart = path.find_last_of("/\\") + 1; // npos + 1 == 0
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return path + newExtension;
    return path.substr(0, dot) + newExtension;
}

std::string SettingsFileFor(const std::string& programPath)
{
    return ChangeFileExt(programPath, ".ini");
}

std::string PageFileFor(const std::string& programPath)
{
    return ChangeFileExt(programPath, ".html");
}

std::string ExtractFileName(const std::string& path)
{
    return path.substr(path.find_last_of("/\\") + 1); // npos + 1 == 0
}

std::string CachedPageFileFor(const std::string& programPath, const std::string& cacheDir)
{
    // A hash keeps the folder's name short and free of separators whatever the program's path.
    const QByteArray folder = QByteArray::fromStdString(ProgramFolder(programPath));
    const QByteArray key = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
    return WithTrailingSeparator(cacheDir) + key.toStdString() + PathDelim +
           ExtractFileName(PageFileFor(programPath));
}

std::string UserCacheFolder()
{
    return CoreFileName(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

std::string UserDataFolder()
{
    return CoreFileName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

bool IsWritableFolder(const std::string& folder)
{
    const QFileInfo info(QtFileName(folder));
#ifdef Q_OS_WIN
    // The folder's attributes say nothing of its access list (Program Files is not writable for a
    // user but carries no read-only flag), so only making a file there tells.
    if (!info.isDir())
        return false;
    QFile probe(info.absoluteFilePath() + "/.tessarin-" +
                QString::number(QCoreApplication::applicationPid()) + ".probe");
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    probe.remove();
    return true;
#else
    return info.isDir() && info.isWritable();
#endif
}
