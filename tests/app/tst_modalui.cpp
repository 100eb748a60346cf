#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "ModalUi.h"
#include "QueuedModalUi.h"
#include "SettingsSandbox.h"

namespace {
// Runs answer on the dialog once it is open: a zero-delay callback runs inside its event loop. A
// dialog the answer left open (a failed check returns early) is cancelled, so the test goes on.
template <class TDialog> void WhenOpen(QObject* context, std::function<void(TDialog*)> answer)
{
    QTimer::singleShot(0, context, [answer] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(modal);
        auto* dialog = qobject_cast<TDialog*>(modal);
        if (dialog)
            answer(dialog);
        if (modal->isVisible())
            modal->reject();
        QVERIFY(dialog);
    });
}
} // namespace

// The real boxes and dialogs behind the window's modal seam, answered as a user would.
class TestModalUi : public QObject
{
    Q_OBJECT

    TSettingsSandbox FSandbox;
    QWidget FOwner;
    QTemporaryDir FDir;

private slots:
    void initTestCase() { FOwner.show(); }

    void boxes_data()
    {
        QTest::addColumn<bool>("error");
        QTest::addColumn<int>("icon");
        QTest::newRow("message") << false << int(QMessageBox::NoIcon);
        QTest::newRow("error") << true << int(QMessageBox::Critical);
    }
    void boxes()
    {
        QFETCH(bool, error);
        QFETCH(int, icon);
        TWidgetModalUi ui(&FOwner);
        bool seen = false;
        WhenOpen<QMessageBox>(this, [&](QMessageBox* box) {
            seen = true;
            QCOMPARE(box->windowTitle(), "Tessarin");
            QCOMPARE(box->text(), QString::fromUtf8("ERROR Getting Last Names \xe2\x82\xac"));
            QCOMPARE(int(box->icon()), icon);
            QCOMPARE(box->standardButtons(), QMessageBox::Ok);
            QTest::keyClick(box, Qt::Key_Return);
        });
        // The text comes as the core's bytes, here with a Windows-1252 euro sign.
        if (error)
            ui.ShowErrorBox("ERROR Getting Last Names \x80");
        else
            ui.ShowMessageBox("ERROR Getting Last Names \x80");
        QVERIFY(seen);
    }

    void inputBoxTakesAtMost255Characters()
    {
        TWidgetModalUi ui(&FOwner);
        WhenOpen<QDialog>(this, [](QDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), "First Name Lookup");
            QVERIFY(dialog->findChild<QLabel*>()->text() == "Enter a first name");
            auto* edit = dialog->findChild<QLineEdit*>();
            QVERIFY(edit->text().isEmpty());
            QTRY_VERIFY(edit->hasFocus());
            QTest::keyClicks(edit, QString(300, u'a'));
            QVERIFY(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isDefault());
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QCOMPARE(ui.InputBox("First Name Lookup", "Enter a first name"), QString(255, u'a'));
    }

    void cancelledInputBoxGivesEmptyText()
    {
        TWidgetModalUi ui(&FOwner);
        WhenOpen<QDialog>(this, [](QDialog* dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit*>(), "Aubrey");
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        });
        QCOMPARE(ui.InputBox("Surname Lookup", "Enter a surname"), QString());
    }

    void fileDialog_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("save adds the default extension") << true << "HTML Files|*.htm?"
                                                         << "html"
                                                         << "sheet"
                                                         << "sheet.html";
        QTest::newRow("save keeps a typed extension") << true << "Character File|*.tschar"
                                                      << "tschar"
                                                      << "hero.chr"
                                                      << "hero.chr";
        QTest::newRow("open takes a file that is not there") << false << "Character File|*.tschar"
                                                             << ""
                                                             << "missing.tschar"
                                                             << "missing.tschar";
    }
    void fileDialog()
    {
        QFETCH(bool, save);
        QFETCH(QString, filter);
        QFETCH(QString, extension);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        TWidgetModalUi ui(&FOwner);
        TFileDialog settings{
            save ? TFileDialog::dkSave : TFileDialog::dkOpen, "Title", filter, extension, save, {}};
        WhenOpen<QFileDialog>(this, [&](QFileDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), "Title");
            QCOMPARE(dialog->nameFilters(), QtNameFilters(filter, extension));
            QCOMPARE(dialog->defaultSuffix(), extension);
            QCOMPARE(dialog->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            QCOMPARE(dialog->testOption(QFileDialog::DontConfirmOverwrite), !save);
            dialog->setDirectory(FDir.path());
            dialog->selectFile(typed);
            static_cast<QDialog*>(dialog)->accept(); // as the dialog's own button does
        });
        QVERIFY(ui.Execute(settings));
        QCOMPARE(settings.FileName, FDir.filePath(chosen));

        // The next use starts from the name chosen this time.
        WhenOpen<QFileDialog>(this, [&](QFileDialog* dialog) {
            QCOMPARE(dialog->selectedFiles(), QStringList{FDir.filePath(chosen)});
            dialog->reject();
        });
        QVERIFY(!ui.Execute(settings));
        QCOMPARE(settings.FileName, FDir.filePath(chosen));
    }

    // Not in the file every Qt program shares, and the window's own store stays where it was.
    void fileDialogRemembersBesideTheProgramsSettings()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows keeps settings in the registry, where Qt's dialogs share one key");
#endif
        const QString store = TSettingsSandbox::Open()->fileName();
        const QString settingsFolder = QFileInfo(store).path();
        const QString sharedFolder = QFileInfo(settingsFolder).path();
        TWidgetModalUi ui(&FOwner);
        TFileDialog settings{TFileDialog::dkSave, "Title", "HTML Files|*.htm?", "html", true, {}};
        WhenOpen<QFileDialog>(this, [&](QFileDialog* dialog) {
            dialog->setDirectory(FDir.path());
            dialog->selectFile("sheet");
            static_cast<QDialog*>(dialog)->accept();
        });
        QVERIFY(ui.Execute(settings));
        QVERIFY(QFileInfo::exists(settingsFolder + "/QtProject.conf"));
        QVERIFY(!QFileInfo::exists(sharedFolder + "/QtProject.conf"));
        QCOMPARE(TSettingsSandbox::Open()->fileName(), store);
    }

    void nameFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("defaultExt");
        QTest::addColumn<QStringList>("qt");
        QTest::newRow("one") << "HTML Files|*.htm?" << "" << QStringList{"HTML Files (*.htm?)"};
        QTest::newRow("two, several patterns")
            << "Pages|*.htm;*.html|All|*.*" << "" << QStringList{"Pages (*.htm *.html)", "All (*.*)"};
        // A save dialog adds the first pattern's extension: never one with a wildcard.
        QTest::newRow("the default extension leads a wildcard")
            << "HTML Files|*.htm?" << "html" << QStringList{"HTML Files (*.html *.htm?)"};
        QTest::newRow("a plain first pattern stays first")
            << "Character File|*.tschar" << "tschar" << QStringList{"Character File (*.tschar)"};
        QTest::newRow("only where the wildcard matches it, never before *.*")
            << "Pages|*.htm?|Text|*.tx?|All|*.*" << "html"
            << QStringList{"Pages (*.html *.htm?)", "Text (*.tx?)", "All (*.*)"};
    }
    void nameFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, defaultExt);
        QFETCH(QStringList, qt);
        QCOMPARE(QtNameFilters(filter, defaultExt), qt);
    }

    void queuedAnswersAreCheckedOff()
    {
        TQueuedModalUi ui;
        ui.AnswerInput("Aubrey");
        ui.AnswerFile("/tmp/a.tschar");
        ui.AnswerCancel();
        QCOMPARE(ui.InputBox("First Name Lookup", "Enter a first name"), "Aubrey");
        TFileDialog dialog{
            TFileDialog::dkOpen, "Load Character File", "Character File|*.tschar", {}, false, {}};
        QVERIFY(ui.Execute(dialog));
        QCOMPARE(dialog.FileName, "/tmp/a.tschar");
        QVERIFY(ui.Leftovers().size() == 1); // the cancel is still waiting
        QVERIFY(!ui.Execute(dialog));
        QVERIFY(ui.Leftovers().isEmpty());
        QCOMPARE(ui.InputBox("Surname Lookup", "Enter a surname"), "");
        QCOMPARE(ui.Leftovers().size(), 1); // asked with nothing queued
        QCOMPARE(ui.Asked.size(), size_t(4));
        QCOMPARE(ui.Asked[1].Title, "Load Character File");
    }
};

QTEST_MAIN(TestModalUi)
#include "tst_modalui.moc"
