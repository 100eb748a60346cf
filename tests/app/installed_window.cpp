#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <memory>

#include "CharacterSheet.h"
#include "FileNames.h"
#include "Files.h"
#include "Fixture.h"
#include "HtmlView.h"
#include "PageOutput.h"
#include "ProgramIdentity.h"
#include "ProgramPaths.h"
#include "QueuedModalUi.h"
#include "WindowControls.h"
#include "uTessarin.h"

namespace {
QString Native(const std::string& path)
{
    return QtFileName(path);
}

std::string Bytes(const QString& path)
{
    return CoreFileName(path);
}

QString ConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// The queued answers, or for a while the real dialogs.
class TSwitchedModalUi : public TModalUi
{
public:
    std::unique_ptr<TModalUi> Target;

    void ShowMessageBox(const std::string& text) override { Target->ShowMessageBox(text); }
    void ShowErrorBox(const std::string& message) override { Target->ShowErrorBox(message); }
    QString InputBox(const QString& caption, const QString& prompt) override
    {
        return Target->InputBox(caption, prompt);
    }
    bool Execute(TFileDialog& dialog) override { return Target->Execute(dialog); }
    std::optional<int> ChooseItem(const QString& caption, const QStringList& items, int current) override
    {
        return Target->ChooseItem(caption, items, current);
    }
    bool ExecutePrintDialog(QPrinter& printer) override { return Target->ExecutePrintDialog(printer); }
};
} // namespace

// Run by install_readonly.sh: the program's window as installed for every user, in a folder it may
// not write, started through its link in bin/. Its commands work (those through the page file too),
// the page file lives in the user's cache while the window is open, and the files picked are written
// where they were picked.
class TestInstalled : public QObject
{
    Q_OBJECT

    std::unique_ptr<TfrmTessarin> FWindow;
    TSwitchedModalUi* FSwitched = nullptr;
    TQueuedModalUi* FUi = nullptr;
    // Where the user picks files.
    const QString FOut = qEnvironmentVariable("TESSARIN_TEST_OUT");

    TfrmTessarin& Window() { return *FWindow; }
    QString ViewText() const { return View(*FWindow)->toPlainText(); }
    std::string PageFile() const { return FWindow->Session().PageFile(); }
    std::string Picked(const char* name) const { return Bytes(FOut + "/" + name); }

    void UseQueuedUi()
    {
        auto ui = std::make_unique<TQueuedModalUi>();
        FUi = ui.get();
        FSwitched->Target = std::move(ui);
    }

    void CheckNothingLeftOver()
    {
        QVERIFY2(FUi->Leftovers().isEmpty(), qPrintable(FUi->Leftovers().join("; ")));
        QCOMPARE(FUi->ErrorsShown, std::vector<std::string>{});
        QCOMPARE(FUi->MessagesShown, std::vector<std::string>{});
    }

private slots:
    void initTestCase()
    {
        SetUpApplication();
        QVERIFY2(!FOut.isEmpty(), "TESSARIN_TEST_OUT names the folder for the files picked");
        // Started through the link; the program's folder is the one the link points into.
        const QFileInfo started(QCoreApplication::arguments().constFirst());
        QVERIFY2(started.isSymLink(), qPrintable(started.filePath()));
        QCOMPARE(Native(ProgramFilePath()), started.canonicalFilePath());
        QVERIFY2(!IsWritableFolder(ProgramFolder(ProgramFilePath())), "the program's folder is writable");

        auto switched = std::make_unique<TSwitchedModalUi>();
        FSwitched = switched.get();
        UseQueuedUi();
        FWindow = std::make_unique<TfrmTessarin>(std::move(switched));
        FWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    }

    void goShowsTheSheetFromTheCache()
    {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QVERIFY2(cache.endsWith("/Korvessa/Tessarin"), qPrintable(cache));
        QCOMPARE(Native(PageFile()), Native(CachedPageFileFor(ProgramFilePath(), Bytes(cache))));
        QVERIFY(!QFileInfo::exists(Native(ProgramFolder(PageFile()))));

        Window().btnGoClick();
        CheckNothingLeftOver();
        const TCharacter& c = Window().Session().CurrentCharacter();
        QVERIFY(!c.FullName.Empty());
        QVERIFY2(ViewText().contains(QString::fromUtf8(c.ShortName.Str())), qPrintable(ViewText()));
        QCOMPARE(ReadAll(PageFile()),
                 PageBytes(BuildCharacterSheet(c, NumerologyModeOf(ItemIndex(Window(), "rdoNum")),
                                               Physical(Window())->isChecked())));
        QVERIFY(!FileExists(PageFileFor(ProgramFilePath())));
    }

    void browseLeavesThePageFile()
    {
        const std::string sheet = ReadAll(PageFile());
        Window().Surnames1Click();
        CheckNothingLeftOver();
        QVERIFY(Table(Window())->model()->rowCount() > 100);
        QCOMPARE(ReadAll(PageFile()), sheet);
    }

    void numerologyAndCopyTo()
    {
        FUi->AnswerInput("Aldric Thorne");
        Window().Numerology1Click();
        CheckNothingLeftOver();
        QVERIFY(ReadAll(PageFile()).find("Aldric Thorne") != std::string::npos);
        Window().btnCopyClick();
        QCOMPARE(QGuiApplication::clipboard()->text(), ViewText());
        QVERIFY(ViewText().contains("Aldric Thorne"));
    }

    // Through the real file dialog, which keeps its memory with the program's settings.
    void saveAsCopiesThePageFile()
    {
        const std::string sheet = ReadAll(PageFile());
        FSwitched->Target = std::make_unique<TWidgetModalUi>(FWindow.get());
        const QString target = FOut + "/sheet.html";
        bool answered = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            answered = true;
            dialog->selectFile(target);
            static_cast<QDialog*>(dialog)->accept();
        });
        Window().btnSaveAsClick();
        UseQueuedUi();
        QVERIFY(answered);
        QCOMPARE(ReadAll(Bytes(target)), sheet);
        QVERIFY(QFileInfo::exists(ConfigFolder() + "/Korvessa/QtProject.conf"));
        QVERIFY(!QFileInfo::exists(ConfigFolder() + "/QtProject.conf"));
    }

    void saveCharAndLoadChar()
    {
        const TCharacter saved = Window().Session().CurrentCharacter();
        FUi->AnswerFile(Native(Picked("hero.tschar")));
        Window().SaveChar1Click();
        const std::string file = ReadAll(Picked("hero.tschar"));
        QCOMPARE(file.size(), size_t(1 + sizeof(TCharacter)));
        QCOMPARE(file.front(), '\x01');

        Window().btnGoClick();
        FUi->AnswerFile(Native(Picked("hero.tschar")));
        Window().LoadChar1Click();
        CheckNothingLeftOver();
        QCOMPARE(Window().Session().CurrentCharacter().FullName.Str(), saved.FullName.Str());
        QVERIFY(ViewText().contains(QString::fromUtf8(saved.ShortName.Str())));
    }

    void closeDeletesThePageFileAndItsFolder()
    {
        const std::string pageFile = PageFile();
        QVERIFY(FileExists(pageFile));
        QVERIFY(Window().close());
        QVERIFY(!FileExists(pageFile));
        QVERIFY(!QFileInfo::exists(Native(ProgramFolder(pageFile))));
        QVERIFY(QFileInfo::exists(ConfigFolder() + "/Korvessa/Tessarin.conf"));
        FWindow.reset();
    }
};

QTEST_MAIN(TestInstalled)
#include "installed_window.moc"
