#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstddef>
#include <cstring>
#include <string>
#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>
#endif

#include "CharacterFile.h"
#include "Errors.h"
#include "FileNames.h"
#include "Fixture.h"
#include "RecordingMessages.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(TLoadResult)

namespace {

std::string RecordBytes(const TCharacter& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

std::string FileOf(const TCharacter& record)
{
    return "\x01"s + RecordBytes(record);
}

// A generated-looking character over stale bytes of every value, so a save that drops, translates
// or reorders any byte shows up.
TCharacter SampleCharacter()
{
    TCharacter record;
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    for (size_t i = 0; i < sizeof record; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    record.ForenameCount = 2;
    record.Forenames[0].Name = "Anna";
    record.Forenames[0].Meaning = "Grace";
    record.Forenames[1].Name = "Maria";
    record.Surname.Name = "Smith";
    record.Surname.Origin = "English";
    record.FullName = "Anna Maria Smith";
    record.ShortName = "A. M. Smith";
    record.Gender = 1;
    record.Skills[0].Name = "Archery";
    record.Skills[0].Level = 42;
    TPhysique& body = record.Physique;
    body.EyeColor = "Grey";
    body.FaceShape = "Oval";
    body.HairColor = "Auburn";
    body.Mouth = "Wide";
    body.Reserved = "";
    body.Nose = "Roman";
    body.Height = "5' 10\"";
    body.Age = 31;
    record.Magic = 254;
    return record;
}

// The pattern a record holds before a load, different from every file the tests write.
TCharacter Untouched()
{
    TCharacter record;
    std::memset(&record, 0x5A, sizeof record);
    record.ForenameCount = 1;
    return record;
}

// One byte of a file holding record, changed.
std::string WithFileByte(std::string file, size_t recordOffset, unsigned char value)
{
    file[1 + recordOffset] = static_cast<char>(value);
    return file;
}

#ifdef Q_OS_LINUX
// A tmpfs of 64 KiB, unmounted again on every path out of the test.
class TTinyDisk
{
public:
    TTinyDisk()
    {
        FMounted = FDir.isValid() &&
                   ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~TTinyDisk()
    {
        if (FMounted)
            ::umount(QFile::encodeName(FDir.path()).constData());
    }
    TTinyDisk(const TTinyDisk&) = delete;
    TTinyDisk& operator=(const TTinyDisk&) = delete;

    bool Mounted() const { return FMounted; }
    std::string Path(const std::string& name) const { return CoreFileName(FDir.path()) + "/" + name; }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};
#endif

} // namespace

class TestCharacterFile : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip()
    {
        TFixtureDir dir;
        // A longer file already there must not leave its tail behind.
        const std::string path = dir.Write("hero.tschar", std::string(20000, 'x'));
        const TCharacter saved = SampleCharacter();
        SaveCharacter(saved, path);

        const std::string file = ReadAll(path);
        QCOMPARE(file.size(), size_t(13246));
        QCOMPARE(file[0], '\x01');
        TCharacter loaded = Untouched();
        TRecordingMessages messages;
        QCOMPARE(LoadCharacter(loaded, path, messages), TLoadResult::Loaded);
        QVERIFY(RecordBytes(loaded) == RecordBytes(saved));
        QCOMPARE(Shown(messages), QStringList());
    }

    void savesTheEmptyCharacter()
    {
        TFixtureDir dir;
        const std::string path = dir.Path("empty.tschar");
        SaveCharacter(TCharacter{}, path);
        QVERIFY(ReadAll(path) == "\x01"s + std::string(13245, '\0'));
    }

    void loads_data()
    {
        QTest::addColumn<std::string>("file");
        QTest::addColumn<std::string>("record");
        const TCharacter sample = SampleCharacter();
        QTest::newRow("exact size") << FileOf(sample) << RecordBytes(sample);
        QTest::newRow("bytes after the record ignored")
            << FileOf(sample) + "trailing junk" << RecordBytes(sample);

        TCharacter full = sample;
        full.ForenameCount = 10;
        full.Physique.EyeColor = std::string(25, 'e');
        full.Physique.Height = std::string(10, 'h');
        QTest::newRow("every field at its limit") << FileOf(full) << RecordBytes(full);
        QTest::newRow("all zero") << FileOf(TCharacter{}) << std::string(13245, '\0');
    }
    void loads()
    {
        QFETCH(std::string, file);
        QFETCH(std::string, record);
        TFixtureDir dir;
        TCharacter loaded = Untouched();
        TRecordingMessages messages;
        QCOMPARE(LoadCharacter(loaded, dir.Write("c.tschar", file), messages), TLoadResult::Loaded);
        QVERIFY(RecordBytes(loaded) == record);
        QCOMPARE(Shown(messages), QStringList());
    }

    void refusesWithRecordUnchanged_data()
    {
        QTest::addColumn<std::string>("file");
        QTest::addColumn<TLoadResult>("result");
        QTest::addColumn<QString>("message");
        const std::string valid = FileOf(SampleCharacter());
        const QString version = "Not Created With This Version";
        const QString damaged = "Damaged Character File";
        for (unsigned char mark : {2, 0, 255}) {
            std::string file = valid;
            file[0] = static_cast<char>(mark);
            QTest::addRow("version byte %d", mark) << file << TLoadResult::WrongVersion << version;
        }
        QTest::newRow("empty: no version to tell") << ""s << TLoadResult::Damaged << damaged;
        QTest::newRow("300 bytes") << valid.substr(0, 300) << TLoadResult::Damaged << damaged;
        QTest::newRow("one byte short") << valid.substr(0, 13245) << TLoadResult::Damaged << damaged;
        QTest::newRow("forename count 11") << WithFileByte(valid, offsetof(TCharacter, ForenameCount), 11)
                                           << TLoadResult::Damaged << damaged;
        QTest::newRow("height length 11") << WithFileByte(valid, offsetof(TCharacter, Physique.Height), 11)
                                          << TLoadResult::Damaged << damaged;
        QTest::newRow("eye colour length 26")
            << WithFileByte(valid, offsetof(TCharacter, Physique.EyeColor), 26) << TLoadResult::Damaged
            << damaged;
        QTest::newRow("unshown reserved trait length 26")
            << WithFileByte(valid, offsetof(TCharacter, Physique.Reserved), 26) << TLoadResult::Damaged
            << damaged;
    }
    void refusesWithRecordUnchanged()
    {
        QFETCH(std::string, file);
        QFETCH(TLoadResult, result);
        QFETCH(QString, message);
        TFixtureDir dir;
        TCharacter record = Untouched();
        TRecordingMessages messages;
        QCOMPARE(LoadCharacter(record, dir.Write("c.tschar", file), messages), result);
        QVERIFY(RecordBytes(record) == RecordBytes(Untouched()));
        QCOMPARE(Shown(messages), QStringList{message});
    }

    void missingFileChangesNothing()
    {
        TFixtureDir dir;
        TCharacter record = Untouched();
        TRecordingMessages messages;
        QCOMPARE(LoadCharacter(record, dir.Path("nobody.tschar"), messages), TLoadResult::Missing);
        QVERIFY(RecordBytes(record) == RecordBytes(Untouched()));
        QCOMPARE(Shown(messages), QStringList());
    }

    void unopenableFileThrows_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("no permission") << false;
        QTest::newRow("folder of that name") << true;
    }
    void unopenableFileThrows()
    {
        QFETCH(bool, folder);
        TFixtureDir dir;
        std::string path = dir.Path("locked.tschar");
        if (folder) {
            QVERIFY(QDir().mkdir(QtFileName(path)));
        } else {
            dir.Write("locked.tschar", FileOf(SampleCharacter()));
            // Root reads anyway, and Windows' permissions are access lists, not these bits.
            QFile::setPermissions(QtFileName(path), {});
            if (QFile probe(QtFileName(path)); probe.open(QIODevice::ReadOnly))
                QSKIP("no way to make an unreadable file here");
        }
        TCharacter record = Untouched();
        TRecordingMessages messages;
        try {
            LoadCharacter(record, path, messages);
            QFAIL("opened anyway");
        } catch (const EFOpenError& error) {
            QVERIFY(std::string(error.what()).find(path) != std::string::npos);
        }
        QVERIFY(RecordBytes(record) == RecordBytes(Untouched()));
        QCOMPARE(Shown(messages), QStringList());
    }

    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("missing folder") << false;
        QTest::newRow("read-only target") << true;
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(bool, readOnly);
        TFixtureDir dir;
        const std::string old = FileOf(TCharacter{});
        std::string path = dir.Path("missing/hero.tschar");
        if (readOnly) {
            path = dir.Write("hero.tschar", old);
            QVERIFY(QFile::setPermissions(QtFileName(path),
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        QVERIFY_THROWS_EXCEPTION(EFCreateError, SaveCharacter(SampleCharacter(), path));
        QVERIFY(ReadAll(path) == (readOnly ? old : ""s));
        QCOMPARE(QDir(QtFileName(dir.Dir())).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 readOnly ? QStringList{"hero.tschar"} : QStringList());
    }

    void fullDiskSaveKeepsTheOldFile()
    {
#ifdef Q_OS_LINUX
        TTinyDisk disk;
        if (!disk.Mounted())
            QSKIP("mounting a tmpfs is not allowed here");
        const std::string path = disk.Path("hero.tschar");
        const std::string old = FileOf(TCharacter{});
        {
            QFile file(QtFileName(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(old.data(), qint64(old.size())), qint64(old.size()));
        }
        // Fill what is left, page by page.
        QFile filler(QtFileName(disk.Path("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const std::string page(4096, 'f');
        while (filler.write(page.data(), qint64(page.size())) == qint64(page.size())) {
        }
        filler.close();

        QVERIFY_THROWS_EXCEPTION(EFCreateError, SaveCharacter(SampleCharacter(), path));
        QVERIFY(ReadAll(path) == old);
#else
        QSKIP("needs a tmpfs mount");
#endif
    }
};

QTEST_GUILESS_MAIN(TestCharacterFile)
#include "tst_characterfile.moc"
