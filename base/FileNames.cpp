#include "FileNames.h"

#include <QFile>

QString QtFileName(const std::string& path)
{
#ifdef Q_OS_WIN
    return QString::fromStdString(path);
#else
    return QFile::decodeName(path.c_str());
#endif
}

std::string CoreFileName(const QString& name)
{
#ifdef Q_OS_WIN
    return name.toStdString();
#else
    return QFile::encodeName(name).toStdString();
#endif
}

std::filesystem::path FileSystemPath(const std::string& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(QtFileName(path).toStdWString());
#else
    return std::filesystem::path(path);
#endif
}
