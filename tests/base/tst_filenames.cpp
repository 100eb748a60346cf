#include <QDir>
#include <QTest>

#include "FileNames.h"
#include "Files.h"
#include "Fixture.h"
#include "ProfileIni.h"
#include "ProgramPaths.h"

using namespace std::string_literals;

// Folders and files named with letters outside any 8-bit code page (a user's folder, a database
// folder, a character file named in Greek): every file call reaches the file system with the name
// as written, so that Windows, where the core's bytes are UTF-8, never sees it through its ANSI
// code page.
class TestFileNames : public QObject
{
    Q_OBJECT

private slots:
    void everyFileCallTakesTheName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::newRow("Latin beyond Windows-1252")
            << QStringLiteral("Jürgen Łukasz") << QStringLiteral("Świętosław.html");
        QTest::newRow("Greek") << QStringLiteral("Χαρακτήρες") << QStringLiteral("Ήρωας.tschar");
        QTest::newRow("CJK") << QStringLiteral("角色") << QStringLiteral("名前.ini");
        QTest::newRow("beyond the BMP")
            << QStringLiteral("\U0001F3B2 dice") << QStringLiteral("d\U0001D7CF.txt");
    }
    void everyFileCallTakesTheName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        const TFixtureDir dir;
        const std::string path = dir.Dir() + CoreFileName(folder) + "/" + CoreFileName(file);
        QCOMPARE(QtFileName(CoreFileName(QtFileName(path))), QtFileName(path));

        CreateFolderFor(path);
        QVERIFY(IsWritableFolder(dir.Dir() + CoreFileName(folder)));
        QVERIFY(!FileExists(path));
        QVERIFY(!ReadFileIfExists(path));
        WriteFileAtomically(path, "[Limits]\r\nMaxForenames=3\r\n", TDurability::Synced);
        WriteFileAtomically(path, "[Limits]\nMaxForenames=4\n", TDurability::Scratch);
        // The file system holds the name as written, and nothing beside it.
        QCOMPARE(QDir(QtFileName(dir.Dir()) + folder).entryList(QDir::Files), QStringList{file});

        QVERIFY(FileExists(path));
        QCOMPARE(ReadFileBytes(path), "[Limits]\nMaxForenames=4\n"s);
        QCOMPARE(ReadFileIfExists(path).value_or(""), "[Limits]\nMaxForenames=4\n"s);
        QVERIFY(!IsReadOnlyFile(path));
        QCOMPARE(TProfileIni::FromFile(path).ReadString("Limits", "MaxForenames", ""), "4"s);
        QCOMPARE(ExtractFileName(path), CoreFileName(file));

        QVERIFY(RemoveFile(path));
        QVERIFY(!FileExists(path));
        QVERIFY(RemoveEmptyFolderOf(path));
        QVERIFY(!QDir(QtFileName(dir.Dir()) + folder).exists());
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
