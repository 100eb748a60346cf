#pragma once
#include <QFile>
#include <QString>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

// A tmpfs of 64 KiB mounted on a folder, unmounted when the test ends: a disk that fills up. Mounting
// needs root (or a namespace of one's own), and Linux; a test skips when it cannot.
class TTinyDisk
{
public:
    explicit TTinyDisk(const QString& dir) : FDir(dir)
    {
#ifdef Q_OS_LINUX
        FMounted = mount("tmpfs", QFile::encodeName(FDir).constData(), "tmpfs", 0, "size=64k") == 0;
#endif
    }
    ~TTinyDisk()
    {
#ifdef Q_OS_LINUX
        if (FMounted)
            umount2(QFile::encodeName(FDir).constData(), MNT_DETACH);
#endif
    }
    TTinyDisk(const TTinyDisk&) = delete;
    TTinyDisk& operator=(const TTinyDisk&) = delete;
    bool Mounted() const { return FMounted; }

private:
    QString FDir;
    bool FMounted = false;
};

#ifdef Q_OS_LINUX
// Writes path until the disk holding it is full; false when it cannot be created.
inline bool FillUp(const QString& path)
{
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    return true;
}
#endif
