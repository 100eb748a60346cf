#include <QActionGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cstring>
#include <memory>

#include "CharacterFile.h"
#include "FileNames.h"
#include "Fixture.h"
#include "HtmlView.h"
#include "PageOutput.h"
#include "ProgramPaths.h"
#include "QueuedModalUi.h"
#include "Random.h"
#include "RecordingMessages.h"
#include "SettingsSandbox.h"
#include "WindowControls.h"
#include "uTessarin.h"

using namespace std::string_literals;

namespace {
std::string PageFile()
{
    return PageFileFor(ProgramFilePath());
}

QString PdfText(const QString& pdf)
{
    QProcess process;
    process.start("pdftotext", {"-raw", pdf, "-"});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

// History, re-rolls, culture and print, driven through the window's menu items and keys on the
// shipped database, with dialogs answered from a queue.
class TestWorkbench : public QObject
{
    Q_OBJECT

    TSettingsSandbox FSandbox;
    TQueuedModalUi* FUi = nullptr;
    std::unique_ptr<TfrmTessarin> FWindow;
    uint32_t FClock = 0;

    TfrmTessarin& Window() { return *FWindow; }

    void MakeWindow(const QString& startupFile = {})
    {
        auto ui = std::make_unique<TQueuedModalUi>();
        FUi = ui.get();
        FWindow = std::make_unique<TfrmTessarin>(std::move(ui));
        TSessionSetup setup = SetupForProgram(ProgramFilePath());
        setup.DataDir = TESSARIN_SOURCE_DB "/";
        FWindow->Session().Start(setup);
        FWindow->SetStartupFile(startupFile);
        // Each surname pick reseeds from the clock: a clock that moves on gives other characters.
        FWindow->Session().ReseedFrom([this] { return ++FClock; });
        // Shown and active, so that the keys reach the window's shortcuts; the options come back.
        FWindow->show();
        FWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    }

    void CloseWindow()
    {
        QVERIFY2(FUi->Leftovers().isEmpty(), qPrintable(FUi->Leftovers().join("; ")));
        FWindow->close();
        FWindow.reset();
        FUi = nullptr;
    }

    std::string Current() { return Window().Session().CurrentCharacter().FullName.Str(); }
    std::string Shown() { return View(Window())->toPlainText().toStdString(); }
    bool ShowsCurrent() { return Shown().find(Current()) != std::string::npos; }

private slots:
    void init()
    {
        TSettingsSandbox::Clear();
        MakeWindow();
    }

    void cleanup()
    {
        if (FWindow)
            CloseWindow();
        QFile::remove(QtFileName(PageFile()));
    }

    // Go five times, Back three times: the second character is current and shown; Forward and
    // Back stop at the ends, and a Go from the middle goes to the end.
    void backAndForward()
    {
        std::vector<std::string> names;
        for (int k = 0; k < 5; ++k) {
            Window().btnGoClick();
            names.push_back(Current());
        }
        QVERIFY(!Action(Window(), "Forward1")->isEnabled());
        for (int k = 0; k < 3; ++k)
            QTest::keyClick(&Window(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(Current(), names[1]);
        QVERIFY(ShowsCurrent());
        QVERIFY(Action(Window(), "Back1")->isEnabled() && Action(Window(), "Forward1")->isEnabled());
        Action(Window(), "Back1")->trigger();
        QCOMPARE(Current(), names[0]);
        QVERIFY(!Action(Window(), "Back1")->isEnabled());
        Window().Back1Click();
        QCOMPARE(Current(), names[0]);
        QTest::keyClick(&Window(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(Current(), names[1]);
        Window().btnGoClick();
        QCOMPARE(Window().Session().History().Count(), size_t(6));
        QCOMPARE(Window().Session().History().CurrentIndex(), size_t(5));
        // Save Char acts on the character shown.
        Action(Window(), "Back1")->trigger();
        const TFixtureDir dir;
        FUi->AnswerFile(QString::fromStdString(dir.Path("saved.tschar")));
        Action(Window(), "SaveChar1")->trigger();
        TCharacter saved{};
        TRecordingMessages messages;
        QCOMPARE(LoadCharacter(saved, dir.Path("saved.tschar"), messages), TLoadResult::Loaded);
        QCOMPARE(saved.FullName.Str(), names[4]);
    }

    // Each re-roll key draws its part again: the rest of the record stays, the new character is
    // current, shown and in the history.
    void rerollKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("namesChange");
        QTest::newRow("first names") << int(Qt::Key_1) << true;
        QTest::newRow("surname") << int(Qt::Key_2) << true;
        QTest::newRow("physical") << int(Qt::Key_3) << false;
        QTest::newRow("skills") << int(Qt::Key_4) << false;
        QTest::newRow("scores") << int(Qt::Key_5) << false;
    }
    void rerollKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, namesChange);
        Physical(Window())->setChecked(true);
        Window().btnGoClick();
        const TCharacter before = Window().Session().CurrentCharacter();
        QTest::keyClick(&Window(), Qt::Key(key), Qt::ControlModifier);
        const TCharacter& after = Window().Session().CurrentCharacter();
        QCOMPARE(Window().Session().History().Count(), size_t(2));
        QCOMPARE(after.FullName.Str() != before.FullName.Str(), namesChange);
        QCOMPARE(after.Gender, before.Gender);
        QVERIFY(ShowsCurrent());
        QVERIFY(std::memcmp(&before, &after, sizeof before) != 0);
        Action(Window(), "Back1")->trigger();
        QVERIFY(std::memcmp(&before, &Window().Session().CurrentCharacter(), sizeof before) == 0);
    }

    // A kept character outlasts the window; the history list opens any character.
    void keepAndRestart()
    {
        std::vector<std::string> names;
        for (int k = 0; k < 3; ++k) {
            Window().btnGoClick();
            names.push_back(Current());
        }
        Action(Window(), "Back1")->trigger();
        QTest::keyClick(&Window(), Qt::Key_K, Qt::ControlModifier);
        QVERIFY(Action(Window(), "Keep1")->isChecked());
        CloseWindow();

        MakeWindow();
        const THistory& history = Window().Session().History();
        QCOMPARE(history.Count(), size_t(3));
        QVERIFY(history.Entry(1).Kept && !history.Entry(0).Kept && !history.Entry(2).Kept);
        FUi->AnswerChoice(0);
        QTest::keyClick(&Window(), Qt::Key_H, Qt::ControlModifier);
        QVERIFY(!FUi->Asked.empty());
        QCOMPARE(FUi->Asked.back().Items, (QStringList{"1. " + QString::fromStdString(names[0]),
                                                       "2. " + QString::fromStdString(names[1]) + " (kept)",
                                                       "3. " + QString::fromStdString(names[2])}));
        QCOMPARE(FUi->Asked.back().Current, 2);
        QCOMPARE(Current(), names[0]);
        QVERIFY(ShowsCurrent());
        // A cancelled list changes nothing.
        FUi->AnswerCancel();
        Action(Window(), "History1")->trigger();
        QCOMPARE(Current(), names[0]);
    }

    // After a start the character on screen is the current one: with none shown, Keep and the
    // re-rolls are off (and a re-roll reached all the same draws nothing), and Back shows the newest.
    void currentAfterAStart_data()
    {
        QTest::addColumn<QString>("startupFile");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no file named") << QString() << false;
        QTest::newRow("a missing file named") << "missing.tschar" << false;
        QTest::newRow("a character file named") << "third.tschar" << true;
    }
    void currentAfterAStart()
    {
        QFETCH(QString, startupFile);
        QFETCH(bool, shown);
        const TFixtureDir dir;
        std::vector<TCharacter> made;
        for (int k = 0; k < 5; ++k) {
            Window().btnGoClick();
            made.push_back(Window().Session().CurrentCharacter());
        }
        SaveCharacter(made[2], dir.Path("third.tschar"));
        QTest::keyClick(&Window(), Qt::Key_K, Qt::ControlModifier);
        CloseWindow();

        MakeWindow(startupFile.isEmpty() ? startupFile
                                         : QString::fromStdString(dir.Path(startupFile.toStdString())));
        const THistory& history = Window().Session().History();
        const size_t count = history.Count();
        QCOMPARE(count, size_t(shown ? 6 : 5));
        QCOMPARE(Current(), shown ? made[2].FullName.Str() : ""s);
        QCOMPARE(Action(Window(), "Keep1")->isEnabled(), shown);
        QVERIFY(!Action(Window(), "Keep1")->isChecked());
        for (const QAction* reroll : Menu(Window(), "Reroll1")->actions())
            QCOMPARE(reroll->isEnabled(), shown);
        if (!shown) {
            QTest::keyClick(&Window(), Qt::Key_2, Qt::ControlModifier);
            Window().RerollSurname1Click();
            QCOMPARE(FUi->MessagesShown,
                     std::vector<std::string>{"There is no current character to re-roll."});
            QCOMPARE(history.Count(), count);
            QCOMPARE(Current(), ""s);
        }

        QTest::keyClick(&Window(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(Current(), made[4].FullName.Str());
        QVERIFY(ShowsCurrent());
        QVERIFY(Action(Window(), "Keep1")->isEnabled() && Action(Window(), "Keep1")->isChecked());
        QTest::keyClick(&Window(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(history.Count(), count + 1);
        const TCharacter& rerolled = Window().Session().CurrentCharacter();
        QCOMPARE(rerolled.Forenames[0].Name.Str(), made[4].Forenames[0].Name.Str());
        QCOMPARE(rerolled.Skills[0].Name.Str(), made[4].Skills[0].Name.Str());
        QVERIFY(!Action(Window(), "Keep1")->isChecked());
    }

    // With more than the limit of characters not kept, letting the one on screen go leaves it on
    // screen and in the history: Keep twice keeps the same character again.
    void unkeepingTwiceKeepsTheSameCharacter()
    {
        CloseWindow();
        const std::string folder = SetupForProgram(ProgramFilePath()).HistoryFolder;
        {
            THistory history(folder);
            for (int k = 1; k <= int(THistory::Limit) + 1; ++k) {
                TCharacter record{};
                record.FullName = "Person" + std::to_string(k);
                record.ForenameCount = 1;
                record.Forenames[0].Name = record.FullName.Str();
                history.Add(record);
                if (k == 1)
                    history.SetKept(true);
            }
        }
        MakeWindow();
        FUi->AnswerChoice(0);
        QTest::keyClick(&Window(), Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(Current(), "Person1"s);
        for (const bool kept : {false, true}) {
            QTest::keyClick(&Window(), Qt::Key_K, Qt::ControlModifier);
            QCOMPARE(Current(), "Person1"s);
            QCOMPARE(Window().Session().History().Current()->Record.FullName.Str(), "Person1"s);
            QVERIFY(ShowsCurrent());
            QCOMPARE(Action(Window(), "Keep1")->isChecked(), kept);
            QCOMPARE(Window().Session().History().Entry(0).Kept, kept);
            QVERIFY(QFile::exists(QtFileName(folder + (kept ? "00000001-kept.tschar" : "00000001.tschar"))));
        }
        QCOMPARE(Window().Session().History().Count(), THistory::Limit + 1);
    }

    // The culture menu lists Any and the files' cultures; the one chosen is drawn from, kept with
    // the options, and one without names for the gender says so.
    void culture()
    {
        emit Menu(Window(), "Culture1")->aboutToShow();
        QStringList captions;
        for (const QAction* action : Menu(Window(), "Culture1")->actions())
            if (!action->isSeparator())
                captions << action->text();
        QCOMPARE(captions.first(), "&Any");
        QVERIFY(captions.contains("Japanese") && captions.contains("Norse") && captions.contains("Zulu"));
        QVERIFY(Menu(Window(), "Culture1")->actions().first()->isChecked());
        for (QAction* action : Menu(Window(), "Culture1")->actions())
            if (action->text() == "Japanese")
                action->trigger();
        for (int k = 0; k < 20; ++k) {
            Window().btnGoClick();
            const TCharacter& c = Window().Session().CurrentCharacter();
            QCOMPARE(c.Surname.Origin.Str(), "Japanese"s);
            QVERIFY2(c.Forenames[0].Meaning.Str().find("(Japanese") != std::string::npos,
                     c.Forenames[0].Meaning.Str().c_str());
        }
        CloseWindow();
        QCOMPARE(TSettingsSandbox::Read("Culture").toString(), "Japanese");

        MakeWindow();
        QCOMPARE(Window().Culture(), "Japanese");
        CloseWindow();
        TSettingsSandbox::Write({{"Culture", "Anglo-Saxon"}});
        MakeWindow();
        QCOMPARE(Window().Culture(), "Anglo-Saxon");
        SetItemIndex(Window(), "rdoGender", -1);
        Window().btnGoClick();
        QCOMPARE(FUi->MessagesShown,
                 std::vector<std::string>{"No first name in \"" TESSARIN_SOURCE_DB
                                          "/Names.dat\" is of the culture \"Anglo-Saxon\"."});
    }

    // Print goes through the print dialog (here to a PDF file); Export PDF writes the current
    // character's sheet.
    void printAndExport()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("poppler-utils is not installed: the PDF cannot be read back");
        Window().btnGoClick();
        const TFixtureDir dir;
        const QString printed = QString::fromStdString(dir.Path("printed.pdf"));
        FUi->AnswerPrintToFile(printed);
        QTest::keyClick(&Window(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(PdfText(printed).contains(QString::fromStdString(Current())));

        const QString exported = QString::fromStdString(dir.Path("sheet.pdf"));
        FUi->AnswerFile(exported);
        // Another page on screen: the export is still the character's sheet.
        Action(Window(), "Male1")->trigger();
        QTest::keyClick(&Window(), Qt::Key_E, Qt::ControlModifier);
        const QString text = PdfText(exported);
        QVERIFY(text.contains(QString::fromStdString(Current())));
        QVERIFY(text.contains("First Name(s)"));
        // A cancelled print dialog prints nothing.
        FUi->AnswerCancel();
        Action(Window(), "Print1")->trigger();
    }
};

QTEST_MAIN(TestWorkbench)
#include "tst_workbench.moc"
