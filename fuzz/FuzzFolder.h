// A folder for the files a fuzz target writes, in memory when the system has /dev/shm: rewriting a
// file on disk flushes it at every close, which would slow the runs.
#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <string_view>

class TFuzzFolder
{
public:
    explicit TFuzzFolder(const char* target)
        : FDir((QFileInfo(QStringLiteral("/dev/shm")).isDir() ? QStringLiteral("/dev/shm")
                                                              : QDir::tempPath()) +
               "/" + target + "-XXXXXX")
    {
        if (!FDir.isValid())
            std::abort();
    }
    // The folder with a trailing separator, as DataDir is.
    std::string Dir() const { return QFile::encodeName(FDir.path()).toStdString() + "/"; }
    std::string Path(const std::string& name) const { return Dir() + name; }

    // Replaces the file's bytes in place: links to it see them too.
    void Write(const std::string& name, std::string_view bytes) const
    {
        QFile file(QFile::decodeName(Path(name).c_str()));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
            std::abort();
    }
    void Link(const std::string& name, const std::string& target) const
    {
        if (!QFile::link(QFile::decodeName(Path(target).c_str()), QFile::decodeName(Path(name).c_str())))
            std::abort();
    }
    void Remove(const std::string& name) const { QFile::remove(QFile::decodeName(Path(name).c_str())); }

private:
    QTemporaryDir FDir;
};
