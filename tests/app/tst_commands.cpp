/*
 * Runs the main window's commands by setting its controls, calling its click handlers and
 * comparing what comes out: the character record, the page file, the text on screen and the
 * dialogs asked for. An answer has to be queued before the command that asks for it. Each test
 * starts with cleared settings, no page file, a new database and a new window with a fixed seed,
 * and answers left over at its end fail it. The page file's path follows from the program's, so
 * the tests share it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTest>

#include <cstring>
#include <memory>

#include "CharacterSheet.h"
#include "FileNames.h"
#include "Files.h"
#include "Fixture.h"
#include "HtmlView.h"
#include "PageOutput.h"
#include "ProgramPaths.h"
#include "QueuedModalUi.h"
#include "Random.h"
#include "SettingsSandbox.h"
#include "WindowControls.h"
#include "uTessarin.h"

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

namespace {
std::string PageFile()
{
    return PageFileFor(ProgramFilePath());
}

// The record's memory as it stands, padding included, so equal strings mean that nothing at all
// changed. A saved character file holds these same bytes after one leading byte.
std::string RecordBytes(const TCharacter& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

std::string FileName(const QString& name)
{
    return CoreFileName(name);
}
} // namespace

// The window's commands from end to end, on a small database, with dialogs answered from a queue.
class TestCommands : public QObject
{
    Q_OBJECT

    TSettingsSandbox FSandbox;
    std::unique_ptr<TFixtureDir> FDb;
    // Owned by the window, which takes it in its constructor, so the pointer is good only until
    // that window ends.
    TQueuedModalUi* FUi = nullptr;
    std::unique_ptr<TfrmTessarin> FWindow;

    TfrmTessarin& Window() { return *FWindow; }

    // Also called within a test, to start afresh after settings were written. The new window is
    // complete before the old one is destroyed, and FUi then points to the new queue, the only one
    // that cleanup looks at.
    void MakeWindow()
    {
        auto ui = std::make_unique<TQueuedModalUi>();
        FUi = ui.get();
        FWindow = std::make_unique<TfrmTessarin>(std::move(ui));
        TSessionSetup setup = SetupForProgram(ProgramFilePath());
        setup.DataDir = FDb->Dir();
        FWindow->Session().Start(setup);
        // Its draws as if the clock had read 1234 when it started and at every surname pick.
        FWindow->Session().ReseedFrom([] { return 1234u; });
    }

    // What is on screen: the list's cells in the table, or the page's text.
    QString ViewText() const
    {
        // Where a test never shows the window, isVisible would be false for every control in it.
        // isVisibleTo asks instead whether the table would be seen if the window were.
        const QAbstractItemModel* list = Table(*FWindow)->model();
        if (!Table(*FWindow)->isVisibleTo(FWindow.get()) || !list)
            return View(*FWindow)->toPlainText();
        QStringList cells;
        for (int row = 0; row < list->rowCount(); ++row)
            for (int column = 0; column < list->columnCount(); ++column)
                cells << list->index(row, column).data().toString();
        return cells.join(u'\n');
    }

private slots:
    // A run that broke off may have left settings or a page behind, so both go before the window
    // is made, which reads its settings as it starts.
    void init()
    {
        TSettingsSandbox::Clear();
        QFile::remove(QtFileName(PageFile()));
        FDb = std::make_unique<TFixtureDir>();
        WriteOneLineDatabase(*FDb);
        MakeWindow();
    }

    // An answer still queued means that a command did not open a dialog the test expected. The
    // page's path is removed both as a file and as a folder, because one test puts a folder there;
    // the call that does not apply fails without effect.
    void cleanup()
    {
        if (FUi)
            QVERIFY2(FUi->Leftovers().isEmpty(), qPrintable(FUi->Leftovers().join("; ")));
        FWindow.reset();
        FUi = nullptr;
        QFile::remove(QtFileName(PageFile()));
        QDir().rmdir(QtFileName(PageFile()));
    }

    void goShowsTheSheetThroughThePageFile_data()
    {
        QTest::addColumn<int>("gender");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("physical");
        QTest::addColumn<std::string>("fullName");
        QTest::addColumn<std::string>("shortName");
        // The s suffix is needed: a plain literal would go into the row as a QString and not match
        // the std::string column. The expected names repeat one forename, so a count of three
        // gives Anna Anna Anna Smith and A. A. A. Smith.
        QTest::newRow("male, one name") << 0 << 1 << 0 << false << "John Smith"s
                                        << "J. Smith"s;
        QTest::newRow("female, three names, all numerology") << 1 << 3 << 2 << true << "Anna Anna Anna Smith"s
                                                             << "A. A. A. Smith"s;
        QTest::newRow("no gender chosen") << -1 << 2 << -1 << true << "Robin Robin Smith"s
                                          << "R. R. Smith"s;
    }
    void goShowsTheSheetThroughThePageFile()
    {
        QFETCH(int, gender);
        QFETCH(int, count);
        QFETCH(int, mode);
        QFETCH(bool, physical);
        QFETCH(std::string, fullName);
        QFETCH(std::string, shortName);
        SetItemIndex(Window(), "rdoGender", gender);
        Forenames(Window())->setValue(count);
        SetItemIndex(Window(), "rdoNum", mode);
        Physical(Window())->setChecked(physical);
        Window().btnGoClick();

        const TCharacter& c = Window().Session().CurrentCharacter();
        QCOMPARE(c.FullName.Str(), fullName);
        QCOMPARE(c.ShortName.Str(), shortName);
        QCOMPARE(int(c.ForenameCount), count);
        QCOMPARE(c.Physique.EyeColor.Empty(), !physical);
        // The page is built again from the record with the same options and compared byte for
        // byte, so the file can hold nothing that the record and the options do not explain.
        QCOMPARE(ReadAll(PageFile()), PageBytes(BuildCharacterSheet(c, NumerologyModeOf(mode), physical)));
        QVERIFY(ViewText().contains(QString::fromStdString(shortName)));
        QVERIFY(FUi->MessagesShown.empty() && FUi->ErrorsShown.empty());
    }

    void missingForenameFileIsReportedOncePerCommand()
    {
        FDb->Remove("Male_Names.dat");
        // Three forenames are wanted, yet the failure is reported once and the surname alone
        // becomes the full name. The list of messages grows over both commands, hence the 2 at the
        // end.
        Forenames(Window())->setValue(3);
        Window().btnGoClick();
        QCOMPARE(FUi->MessagesShown, std::vector<std::string>{"ERROR Getting First Name"});
        QCOMPARE(Window().Session().CurrentCharacter().FullName.Str(), "Smith"s);
        Window().btnGoClick();
        QCOMPARE(FUi->MessagesShown.size(), size_t(2));
    }

    void heightLimitsThatAdmitNoHeightChangeNothing()
    {
        const std::string settings = SettingsFileFor(ProgramFilePath());
        QFile ini(QtFileName(settings));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Options]\nMaleLowHeight=7\n");
        ini.close();
        // The window reads the settings while it is made and keeps them, so the file can go at
        // once and does not reach later tests if this one fails.
        MakeWindow();
        QFile::remove(ini.fileName());

        Physical(Window())->setChecked(true);
        Window().btnGoClick();
        QCOMPARE(FUi->MessagesShown.size(), size_t(1));
        const std::string message = FUi->MessagesShown[0];
        QVERIFY2(message.find("tst_commands.ini") != std::string::npos &&
                     message.find("MaleLowHeight") != std::string::npos,
                 message.c_str());
        // This window has made no character yet, so a record left untouched is all zero bytes.
        QCOMPARE(RecordBytes(Window().Session().CurrentCharacter()), std::string(sizeof(TCharacter), '\0'));
        QVERIFY(!FileExists(PageFile()));
        // Without physical attributes the limits do not matter.
        Physical(Window())->setChecked(false);
        Window().btnGoClick();
        QCOMPARE(Window().Session().CurrentCharacter().FullName.Str(), "John Smith"s);
    }

    void unwritablePageFileIsAnErrorAndTheViewStays()
    {
        Window().btnGoClick();
        const QString before = ViewText();
        QVERIFY(QFile::remove(QtFileName(PageFile())));
        // A folder at the page's path makes writing the file fail without any change of access
        // rights.
        QVERIFY(QDir().mkdir(QtFileName(PageFile())));
        // Another forename tells the new character from the first: the view must still show John
        // when the record already holds Paul.
        FDb->Write("Male_Names.dat", "Paul|small\n");
        Window().btnGoClick();
        QCOMPARE(FUi->ErrorsShown.size(), size_t(1));
        QCOMPARE(ViewText(), before);
        // The character was made all the same and can still be saved.
        QCOMPARE(Window().Session().CurrentCharacter().FullName.Str(), "Paul Smith"s);
    }

    void saveAsCopiesTheLastSheetOrNumerologyPage()
    {
        TFixtureDir out;
        // No page yet: no dialog.
        Window().btnSaveAsClick();
        QVERIFY(FUi->Asked.empty());

        Window().btnGoClick();
        const std::string sheet = ReadAll(PageFile());
        FUi->AnswerFile(QString::fromStdString(out.Path("first.html")));
        Window().btnSaveAsClick();
        QCOMPARE(ReadAll(out.Path("first.html")), sheet);
        QCOMPARE(FUi->Asked.back().Dialog.Title, QString("Save File"));
        QCOMPARE(FUi->Asked.back().Dialog.Filter, QString("HTML Files|*.htm?"));

        // A browse page on screen does not change what is saved; the dialog starts from the last name.
        Window().Male1Click();
        FUi->AnswerFile(QString::fromStdString(out.Path("second.html")));
        Window().btnSaveAsClick();
        QCOMPARE(FUi->Asked.back().Dialog.FileName, QString::fromStdString(out.Path("first.html")));
        QCOMPARE(ReadAll(out.Path("second.html")), sheet);

        // A numerology page replaces the page file.
        FUi->AnswerInput("Tab Kat");
        Window().Numerology1Click();
        FUi->AnswerFile(QString::fromStdString(out.Path("third.html")));
        Window().btnSaveAsClick();
        QVERIFY(ReadAll(out.Path("third.html")).find("Numerology For Tab Kat") != std::string::npos);

        // Cancelling reports nothing, so the single error counted below belongs to the failed copy
        // alone.
        FUi->AnswerCancel();
        Window().btnSaveAsClick();

        // A copy that fails says so, and leaves the page file as it was.
        FUi->AnswerFile(QString::fromStdString(out.Path("missing/folder.html")));
        Window().btnSaveAsClick();
        QCOMPARE(FUi->ErrorsShown.size(), size_t(1));
        QCOMPARE(ReadAll(out.Path("third.html")), ReadAll(PageFile()));
    }

    void copyToPutsThePlainTextOfThePage()
    {
        Window().btnCopyClick();
        QCOMPARE(QApplication::clipboard()->text(), QString());
        Window().btnGoClick();
        Window().btnCopyClick();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data->text().contains("Full Name:John Smith"));
        QVERIFY(!data->text().contains('<'));
        // No HTML may be offered beside the text, as a program that prefers HTML would then paste
        // the styled page.
        QVERIFY(!data->hasHtml());
    }

    void characterFilesRoundTrip()
    {
        TFixtureDir out;
        const QString file = QString::fromStdString(out.Path("hero.tschar"));
        Physical(Window())->setChecked(true);
        Window().btnGoClick();
        const std::string saved = RecordBytes(Window().Session().CurrentCharacter());
        FUi->AnswerFile(file);
        Window().SaveChar1Click();
        QCOMPARE(FUi->Asked.back().Dialog.Title, QString("Save Character File"));
        const std::string bytes = ReadAll(FileName(file));
        // One leading version byte plus the 13245 bytes of the record. A change in the record's
        // size shows up here, because it changes the file format too.
        QCOMPARE(bytes.size(), size_t(13246));
        QCOMPARE(bytes.substr(1), saved);

        // The forename changes so that the next character must differ from the saved one; if both
        // were the same, loading would prove nothing.
        FDb->Write("Male_Names.dat", "Paul|small\n");
        Window().btnGoClick();
        QVERIFY(RecordBytes(Window().Session().CurrentCharacter()) != saved);
        FUi->AnswerFile(file);
        Window().LoadChar1Click();
        QCOMPARE(FUi->Asked.back().Dialog.Title, QString("Load Character File"));
        QCOMPARE(RecordBytes(Window().Session().CurrentCharacter()), saved);
        QVERIFY(ViewText().contains("J. Smith"));

        FUi->AnswerCancel();
        Window().LoadChar1Click();
        FUi->AnswerCancel();
        Window().SaveChar1Click();
        QCOMPARE(RecordBytes(Window().Session().CurrentCharacter()), saved);
    }

    void loadingARefusedFileShowsTheCurrentCharacterAgain_data()
    {
        QTest::addColumn<std::string>("content"); // empty name: no file at all
        QTest::addColumn<std::string>("message");
        QTest::newRow("missing") << ""s
                                 << ""s;
        // This file has the full 13246 bytes but a wrong first byte, while the short one has the
        // right first byte but only 300 bytes. Each of them is thus wrong in one respect only.
        QTest::newRow("wrong version")
            << "\x02"s + std::string(13245, 'x') << "Not Created With This Version"s;
        QTest::newRow("short") << "\x01"s + std::string(299, 'x') << "Damaged Character File"s;
    }
    void loadingARefusedFileShowsTheCurrentCharacterAgain()
    {
        QFETCH(std::string, content);
        QFETCH(std::string, message);
        TFixtureDir out;
        if (!content.empty())
            out.Write("bad.tschar", content);
        Window().btnGoClick();
        const std::string before = RecordBytes(Window().Session().CurrentCharacter());
        // With the page file gone, its return below shows that the sheet was written again
        // although the load was refused.
        QFile::remove(QtFileName(PageFile()));
        FUi->AnswerFile(QString::fromStdString(out.Path("bad.tschar")));
        Window().LoadChar1Click();
        QCOMPARE(RecordBytes(Window().Session().CurrentCharacter()), before);
        QCOMPARE(FUi->MessagesShown,
                 message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message});
        QVERIFY(FileExists(PageFile())); // shown again
    }

    void startupFileOpensBeforeTheWindowAppears_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("existing file") << true;
        QTest::newRow("missing file") << false;
    }
    void startupFileOpensBeforeTheWindowAppears()
    {
        QFETCH(bool, exists);
        TFixtureDir out;
        TCharacter hero{};
        hero.ForenameCount = 1;
        hero.Forenames[0].Name = "Aldric";
        hero.FullName = "Aldric Thorne";
        // The version byte 1, then the record, which is zero but for the fields set above.
        std::string file = "\x01"s + RecordBytes(hero);
        if (exists)
            out.Write("hero.tschar", file);
        // The sheet is built with the restored options: All Names shows the Numerology column.
        TSettingsSandbox::Write({{"rdoNum_ItemIndex", "2"}});
        MakeWindow();
        Window().SetStartupFile(QString::fromStdString(out.Path("hero.tschar")));
        // Starts as true so that the check also fails if the text never changes at all. If the
        // signal comes several times, the last one counts.
        bool visibleAtLoad = true;
        connect(View(Window()), &QTextEdit::textChanged, this, [&] { visibleAtLoad = Window().isVisible(); });
        Window().show();
        QVERIFY(!visibleAtLoad);
        const std::string page = ReadAll(PageFile());
        QVERIFY(page.find("<TD><B>Numerology</B></TD>") != std::string::npos);
        QCOMPARE(page.find("Aldric Thorne") != std::string::npos, exists);
        QCOMPARE(Window().Session().CurrentCharacter().ForenameCount, uint8_t(exists ? 1 : 0));

        // A later restore loads nothing.
        out.Write("hero.tschar", "\x01"s + std::string(13245, '\0'));
        Window().sysStorageRestorePlacement();
        QCOMPARE(Window().Session().CurrentCharacter().ForenameCount, uint8_t(exists ? 1 : 0));
    }

    void browseShowsTheListWithoutTouchingThePageFile()
    {
        FDb->Write("LastNames.dat", "SMITH|English|metalworker\nLee|Chinese|plum\n");
        Window().Surnames1Click();
        QVERIFY(ViewText().contains("SMITH"));
        QVERIFY(ViewText().contains("Chinese"));
        // A browse list is shown on screen only, which is why Save As still copies the last sheet
        // after one.
        QVERIFY(!FileExists(PageFile()));
        Window().Female1Click();
        QVERIFY(ViewText().contains("Anna"));

        // A missing list says nothing and leaves the page.
        FDb->Remove("Male_Names.dat");
        Window().Male1Click();
        QVERIFY(ViewText().contains("Anna"));

        // A surname line without an origin ends the command in the error box.
        FDb->Write("LastNames.dat", "Smith|English|metalworker\nBroken\n");
        Window().Surnames1Click();
        QCOMPARE(FUi->ErrorsShown, std::vector<std::string>{"List index out of bounds (2)"});
        // The broken line comes second, yet not even the good line before it is shown: the view
        // keeps the earlier list.
        QVERIFY(ViewText().contains("Anna"));
        QVERIFY(FUi->MessagesShown.empty());
    }

    void lookupsAskAndShow()
    {
        FUi->AnswerInput("smith");
        // Despite its name, this handler looks up a surname: "smith" finds SMITH with its origin,
        // so upper and lower case do not matter.
        Window().FemaleFirstNameLookup1Click();
        QCOMPARE(FUi->Asked.back().Title, QString("Enter Name"));
        QCOMPARE(FUi->Asked.back().Prompt, QString("Enter Name"));
        QVERIFY(ViewText().contains("SMITH"));
        QVERIFY(ViewText().contains("English"));

        // The female list is searched with gender Female: a male name is not found.
        SetItemIndex(Window(), "rdoGender", 1);
        FUi->AnswerInput("John");
        Window().FirstNameLookup1Click();
        // The surname found before is still on screen, so a lookup without a result leaves the
        // view alone.
        QVERIFY(ViewText().contains("SMITH"));
        FUi->AnswerInput("ANNA");
        Window().FirstNameLookup1Click();
        QVERIFY(ViewText().contains("grace"));

        FUi->AnswerInput("Tab Kat");
        Window().Numerology1Click();
        QCOMPARE(FUi->Asked.back().Title, QString("Tessarin"));
        QCOMPARE(FUi->Asked.back().Prompt, QString("Numerology Lookup"));
        QVERIFY(ViewText().contains("Tab Kat"));
        // Unlike a browse list, this lookup also writes the page file.
        QVERIFY(ReadAll(PageFile()).find("<H1 align=\"center\">Tab Kat</H1>") != std::string::npos);

        // Cancel shows nothing.
        FUi->AnswerCancel();
        Window().Numerology1Click();
        FUi->AnswerCancel();
        Window().FirstNameLookup1Click();
        QVERIFY(ViewText().contains("Tab Kat"));
        QVERIFY(FUi->MessagesShown.empty() && FUi->ErrorsShown.empty());
    }

    void closingDeletesThePageFile()
    {
        Window().show();
        Window().btnGoClick();
        QVERIFY(FileExists(PageFile()));
        Window().btnCloseClick();
        // Checked here because cleanup would delete a file left behind and say nothing.
        QVERIFY(!FileExists(PageFile()));
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
