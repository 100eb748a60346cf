/*
 * Checks how a page becomes bytes and how those bytes replace a file on the disk. Most tests run
 * once for each of two writers, one that writes a page directly and one that copies a finished
 * file, since both must keep the same promise: the target holds either the whole old content or
 * the whole new one. The failures tried are a missing source, a missing folder, a read-only target
 * and a full disk. After a failure the tests look at the exception's text and, where there was an
 * old file, at its content.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>

#include "Errors.h"
#include "FileNames.h"
#include "Fixture.h"
#include "PageOutput.h"
#include "TinyDisk.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(TPage)

namespace {
QString Native(const std::string& path)
{
    return QtFileName(path);
}

// Sets exactly the three read permissions, which takes away write permission from everyone, the
// owner included.
void MakeReadOnly(const std::string& path)
{
    QFile::setPermissions(Native(path),
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

// Looks at the owner's write permission, the one that MakeReadOnly removes from the test's own
// files.
bool IsReadOnly(const std::string& path)
{
    return !QFile::permissions(Native(path)).testFlag(QFileDevice::WriteOwner);
}

// The two ways a file reaches the disk, so every failure is checked for both.
using TWriter =
    std::function<void(const TFixtureDir& dir, const std::string& target, const std::string& bytes)>;

// The bytes become the only line of a page, so the file ends up with CR LF after them. The folder
// is not needed here; it is a parameter to fit TWriter.
void WriteAsPage(const TFixtureDir&, const std::string& target, const std::string& bytes)
{
    WritePageFile(target, TPage{bytes});
}

// The source is made with PageBytes, so both writers leave identical bytes in the target and one
// expected value serves for both. The source file stays in dir, which a test that lists the folder
// has to allow for.
void WriteAsCopy(const TFixtureDir& dir, const std::string& target, const std::string& bytes)
{
    CopyFileReplacing(dir.Write("source.html", PageBytes(TPage{bytes})), target);
}

} // namespace

// Lets a data column hold a writer; the alias must be declared before this, and the macro must
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TWriter)

class TestPageOutput : public QObject
{
    Q_OBJECT

private slots:
    void pageBytes_data()
    {
        QTest::addColumn<TPage>("page");
        QTest::addColumn<std::string>("bytes");
        QTest::newRow("no lines") << TPage{} << ""s;
        QTest::newRow("every line ends with CR LF")
            << TPage{"<HTML>", "", "</HTML>"} << "<HTML>\r\n\r\n</HTML>\r\n"s;
        QTest::newRow("8-bit bytes as they are, no byte-order mark")
            << TPage{"Zo\xEB", "\xEF\xBB\xBFx"} << "Zo\xEB\r\n\xEF\xBB\xBFx\r\n"s;
    }
    void pageBytes()
    {
        QFETCH(TPage, page);
        QFETCH(std::string, bytes);
        QCOMPARE(PageBytes(page), bytes);
    }

    // These rows also serve the other tests that run once for each writer; their own _data
    // functions call this one.
    void writesAndReplacesWhole_data()
    {
        QTest::addColumn<TWriter>("writer");
        QTest::newRow("page file") << TWriter(WriteAsPage);
        QTest::newRow("save as") << TWriter(WriteAsCopy);
    }
    void writesAndReplacesWhole()
    {
        QFETCH(TWriter, writer);
        TFixtureDir dir;
        const std::string target = dir.Path("page.html");
        // The first text is longer than the second: had the second write gone over the old file
        // without shortening it, the tail of the first would still be there.
        writer(dir, target, "<P>first, and a longer text than the second</P>");
        QCOMPARE(ReadAll(target), "<P>first, and a longer text than the second</P>\r\n"s);
        writer(dir, target, "<P>\xE9</P>");
        QCOMPARE(ReadAll(target), "<P>\xE9</P>\r\n"s);
        // No temporary file is left beside it.
        for (const QString& name : QDir(Native(dir.Dir())).entryList(QDir::Files))
            QVERIFY2(name == "page.html" || name == "source.html", qPrintable(name));
    }

    // The temporary file is new to the folder: a link planted at its name, as another user of a
    // shared folder could plant one, is passed over, never written through.
    void linksAtTemporaryNamesAreNotFollowed_data() { writesAndReplacesWhole_data(); }
    void linksAtTemporaryNamesAreNotFollowed()
    {
        QFETCH(TWriter, writer);
        TFixtureDir dir;
        TFixtureDir elsewhere;
        const std::string victim = elsewhere.Write("victim.txt", "victim");
        const std::string target = dir.Path("page.html");
        // Temporary names are the target's name, the process id, a number and ".new", for example
        // "page.html.4711.6.new". The pattern must match the one the writers use, or the links
        // below would stand in nobody's way.
        const QString stem = Native(target) + "." + QString::number(QCoreApplication::applicationPid()) + ".";
        // Every other name the writers of this process can take next.
        for (int k = 0; k < 1000; k += 2)
            QVERIFY(QFile::link(Native(victim), stem + QString::number(k) + ".new"));
        // Even numbers from 0 to 998 are taken and odd ones are free, so a writer that meets a
        // link finds a free name at the next number.
        writer(dir, target, "<P>new</P>");
        QCOMPARE(ReadAll(target), "<P>new</P>\r\n"s);
        // A write through a link would have changed this file in the other folder.
        QCOMPARE(ReadAll(victim), "victim"s);
    }

    void copyIsByteForByte()
    {
        TFixtureDir dir;
        // The s suffix keeps the text going past the NUL. Together with the lone carriage returns,
        // the bare line feed and the 0xFF, it would expose a copy that stops at a NUL, converts
        // line ends or decodes text.
        const std::string bytes = "a\0b\r\rc\n\xFF"s;
        const std::string source = dir.Write("source.html", bytes);
        CopyFileReplacing(source, dir.Path("copy.htm"));
        QCOMPARE(ReadAll(dir.Path("copy.htm")), bytes);
        // Save As onto the page file itself keeps it.
        CopyFileReplacing(source, source);
        QCOMPARE(ReadAll(source), bytes);
    }

    // A source that cannot be opened is an EFOpenError naming the source, not the target, and the
    // target must not have been touched by then.
    void missingSourceIsReported()
    {
        TFixtureDir dir;
        const std::string target = dir.Write("saved.html", "old");
        try {
            CopyFileReplacing(dir.Path("gone.html"), target);
            QFAIL("no error");
        } catch (const EFOpenError& e) {
            QVERIFY(std::string(e.what()).find("gone.html") != std::string::npos);
        }
        QCOMPARE(ReadAll(target), "old"s);
    }

    void missingFolderIsReported_data() { writesAndReplacesWhole_data(); }
    void missingFolderIsReported()
    {
        QFETCH(TWriter, writer);
        TFixtureDir dir;
        const std::string target = dir.Path("no such folder/page.html");
        try {
            writer(dir, target, "<P>x</P>");
            QFAIL("no error");
        } catch (const EFCreateError& e) {
            const std::string message = e.what();
            QVERIFY2(message.find(target) != std::string::npos, message.c_str());
            // The reason follows the path.
            QVERIFY2(message.size() > target.size() + 25, message.c_str());
        }
    }

    // On POSIX systems renaming a new file over an old one needs write permission on the folder,
    // not on the file. A writer that replaces by renaming therefore has to check the target itself
    // in order to refuse.
    void readOnlyTargetStaysIntact_data() { writesAndReplacesWhole_data(); }
    void readOnlyTargetStaysIntact()
    {
        QFETCH(TWriter, writer);
        TFixtureDir dir;
        const std::string target = dir.Write("page.html", "old page");
        MakeReadOnly(target);
        QVERIFY_THROWS_EXCEPTION(EFCreateError, writer(dir, target, "<P>new</P>"));
        QCOMPARE(ReadAll(target), "old page"s);
        QVERIFY(IsReadOnly(target));
    }

    void fullDiskKeepsTheOldFile_data()
    {
        // The two sizes fail at different moments: 300 bytes can sit in a buffer until it is
        // flushed, while 200000 run out of space part of the way through.
        QTest::addColumn<TWriter>("writer");
        QTest::addColumn<bool>("fillFirst");
        QTest::addColumn<int>("pageSize");
        // A small write on a full disk is what a buffered save commits as an empty file.
        QTest::newRow("page file, small page, full disk") << TWriter(WriteAsPage) << true << 300;
        QTest::newRow("page file, page larger than the disk") << TWriter(WriteAsPage) << false << 200000;
        QTest::newRow("save as, small page, full disk") << TWriter(WriteAsCopy) << true << 300;
        QTest::newRow("save as, page larger than the disk") << TWriter(WriteAsCopy) << false << 200000;
    }
    void fullDiskKeepsTheOldFile()
    {
#ifdef Q_OS_LINUX
        QFETCH(TWriter, writer);
        QFETCH(bool, fillFirst);
        QFETCH(int, pageSize);
        // The copy's source lives in a folder of its own, off the small disk, so that only writing
        // the target can run out of space.
        TFixtureDir source;
        QTemporaryDir mountPoint;
        QVERIFY(mountPoint.isValid());
        // Declared after mountPoint and so destroyed before it: the disk object is gone by the
        // time the temporary folder is removed.
        const TTinyDisk disk(mountPoint.path());
        if (!disk.Mounted())
            QSKIP("mounting a tmpfs is not allowed here");
        const std::string target = CoreFileName(mountPoint.filePath("page.html"));
        {
            // The inner block closes the file, which puts the old content on the disk before the
            // space is used up.
            QFile old(Native(target));
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write("old page"), qint64(8));
        }
        if (fillFirst)
            QVERIFY(FillUp(mountPoint.filePath("filler")));
        try {
            writer(source, target, std::string(size_t(pageSize), 'x'));
            QFAIL("no error");
        } catch (const EFCreateError& e) {
            // The file and the system's reason, however much of the page went out before.
            const std::string message = e.what();
            QVERIFY2(message.find(target) != std::string::npos, message.c_str());
            QVERIFY2(message.find(std::strerror(ENOSPC)) != std::string::npos, message.c_str());
        }
        QCOMPARE(ReadAll(target), "old page"s);
        // No temporary file is left behind to hold the space.
        const QStringList left = QDir(mountPoint.path()).entryList(QDir::Files);
        // The old page, plus the filler where there is one; a further file would be a forgotten
        // temporary.
        QCOMPARE(left.size(), fillFirst ? 2 : 1);
#else
        QSKIP("needs a tmpfs mount");
#endif
    }
};

QTEST_GUILESS_MAIN(TestPageOutput)
#include "tst_pageoutput.moc"
