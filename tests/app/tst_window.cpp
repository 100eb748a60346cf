/*
 * Runs the main window the way a user does, with real focus, keys, clicks and closes, and checks
 * its layout, menus, stored options, error boxes and clipboard text. MakeWindow() pairs a window
 * with a queue that answers its dialogs, and init() puts such a pair, not yet shown, in F. The
 * first show restores the stored options, so a test that needs some writes them before
 * ShowActive(). A restored window saves them again when it closes or is destroyed, so the store is
 * cleared on both sides of a test. cleanup() also fails a test that leaves an unused answer or an
 * unexpected error behind.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "Errors.h"
#include "FileNames.h"
#include "HtmlView.h"
#include "ProgramPaths.h"
#include "QueuedModalUi.h"
#include "SettingsSandbox.h"
#include "WindowControls.h"
#include "uTessarin.h"

namespace {
// A window whose boxes and dialogs are answered from a queue the test keeps.
struct TTestWindow
{
    // Borrowed, not owned: MakeWindow() moves the object into the window's constructor. Use it
    // only while Window is alive.
    TQueuedModalUi* Ui = nullptr;
    std::unique_ptr<TfrmTessarin> Window;
};

// The window comes back unshown, so nothing has been restored into it yet and the test can still
// write settings.
TTestWindow MakeWindow()
{
    auto ui = std::make_unique<TQueuedModalUi>();
    // Taken before the move below, which leaves ui null.
    TQueuedModalUi* queued = ui.get();
    return {queued, std::make_unique<TfrmTessarin>(std::move(ui))};
}

// Returns false if the window is not active in time. Focus and key tests depend on an active
// window, and settings written after the first call come too late to be restored.
bool ShowActive(QWidget& w)
{
    w.show();
    return QTest::qWaitForWindowActive(&w);
}

// Null when no widget has the focus, as after clearFocus().
QWidget* Focus()
{
    return QApplication::focusWidget();
}

// Group boxes call it a title, buttons and labels a text. Radio items and the check box are
// covered by the button case.
QString Caption(const QWidget* w)
{
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    // The number box, the panel and the view have no caption, and the table in controls() expects
    // an empty string for them.
    return {};
}

// The option a stored value name stands for, as the commands read it.
int Option(const TfrmTessarin& w, const QString& key)
{
    if (key == "rdoGender_ItemIndex")
        return ItemIndex(w, "rdoGender");
    if (key == "rdoNum_ItemIndex")
        return ItemIndex(w, "rdoNum");
    // Turned into 1 or 0 so that all the options fit the one int column of the data table.
    if (key == "chkPhy_Checked")
        return Physical(w)->isChecked() ? 1 : 0;
    // Every key not matched above ends here, so another stored option needs its own branch before
    // this line.
    return Forenames(w)->value();
}

// "seForenames", or "rdoGender:1" for an item of a radio group.
QWidget* Target(TfrmTessarin& w, const QString& target)
{
    // "rdoGender:1" splits into two parts and gives item 1 of that group; "seForenames" stays one
    // part and is looked up by object name.
    const QStringList parts = target.split(':');
    if (parts.size() == 2)
        return Item(w, parts[0], parts[1].toInt());
    return w.findChild<QWidget*>(target);
}

// Has an entity, a bold word and two blocks, so the copied text shows whether the markup was
// really turned into plain text.
const TPage SamplePage = {"<html><body>", "<h1>Aubrey &amp; Co</h1>", "<p>Line <b>two</b></p>",
                          "</body></html>"};
// What SamplePage reads as: &amp; becomes &, the bold tags vanish, and the heading and the
// paragraph each take a line.
const QString SampleText = "Aubrey & Co\nLine two";

// The offscreen platform makes no context menu event of a right click; this is the one it would make.
void RightClick(QWidget* target, QPoint at)
{
    // Carries the point twice, in the widget's coordinates and in the screen's, because the place
    // where the menu opens is checked on the screen.
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    // Delivered before the call returns, so an event on the stack is enough.
    QApplication::sendEvent(target, &e);
}

// Centred on the screen, give or take the window frame, which is unknown before the window is mapped.
bool Centred(const QWidget& w)
{
    // The horizontal and vertical offsets are added: 3 across and 5 down make 8 and pass, 4 and 5
    // make 9 and fail.
    return (w.frameGeometry().center() - w.screen()->availableGeometry().center()).manhattanLength() <= 8;
}

// Names come in menu order, so comparing the list also catches an entry that is moved, missing or
// added. An action without an object name would give an empty string.
QStringList ActionNames(const QMenu* menu)
{
    QStringList names;
    for (const QAction* a : menu->actions())
        names << a->objectName();
    return names;
}
} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

    TSettingsSandbox FSandbox;
    // The window of the running test. A test may reset F.Window itself, and cleanup() then skips
    // its check. Declared after FSandbox, so it is destroyed first and a window still in it goes
    // while the sandbox exists.
    TTestWindow F;

    // Checked after every test: every queued answer taken, nothing asked unanswered, no error.
    void ExpectNothingLeft(const TTestWindow& t)
    {
        // A failure here returns from this helper only: the test counts as failed, but its caller
        // carries on with the next statement.
        QVERIFY2(t.Ui->Leftovers().isEmpty(), qPrintable(t.Ui->Leftovers().join("; ")));
        // The message may be evaluated even when the check passes, so front() is guarded against
        // an empty list.
        QVERIFY2(t.Ui->ErrorsShown.empty(),
                 t.Ui->ErrorsShown.empty() ? "" : t.Ui->ErrorsShown.front().c_str());
    }

private slots:
    void init()
    {
        // Cleared before the window is built, so a test starts as a first run unless it writes
        // settings itself.
        TSettingsSandbox::Clear();
        F = MakeWindow();
    }
    void cleanup()
    {
        if (F.Window) // tests that end the window check it themselves
            ExpectNothingLeft(F);
        // Must come before the Clear() below: destroying a shown window can save its options, and
        // they would otherwise reach the next test.
        F.Window.reset();
        TSettingsSandbox::Clear();
    }

    void windowDesign()
    {
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        QCOMPARE(w.objectName(), "frmTessarin");
        QCOMPARE(w.windowTitle(), "Tessarin");
        QCOMPARE(w.size(), QSize(487, 433));
        QCOMPARE(w.font().family(), "MS Sans Serif");
        QCOMPARE(w.font().pointSize(), 8);
        QVERIFY2(QStringList({"Liberation Sans", "DejaVu Sans"}).contains(QFontInfo(w.font()).family()),
                 qPrintable(QFontInfo(w.font()).family()));
        QCOMPARE(w.palette().color(QPalette::Window), w.palette().color(QPalette::Button));
    }

    // Places are relative to the parent named in the row, not to the window: rdoNum at x 216 is
    // 216 pixels into GroupBox1.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("caption");
        QTest::newRow("GroupBox1") << "GroupBox1" << QByteArray("QGroupBox") << "frmTessarin"
                                   << QRect(0, 0, 487, 111) << "&Options";
        QTest::newRow("Label1") << "Label1" << QByteArray("QLabel") << "GroupBox1" << QRect(11, 19, 78, 13)
                                << "&Forename Count";
        QTest::newRow("seForenames") << "seForenames" << QByteArray("QSpinBox") << "GroupBox1"
                                     << QRect(93, 16, 121, 22) << "";
        QTest::newRow("rdoGender") << "rdoGender" << QByteArray("QGroupBox") << "GroupBox1"
                                   << QRect(93, 40, 121, 46) << "G&ender";
        QTest::newRow("rdoNum") << "rdoNum" << QByteArray("QGroupBox") << "GroupBox1"
                                << QRect(216, 11, 107, 75) << "&Numerology";
        QTest::newRow("chkPhy") << "chkPhy" << QByteArray("QCheckBox") << "GroupBox1"
                                << QRect(93, 88, 230, 17) << "Generate Physical Attributes";
        QTest::newRow("Panel1") << "Panel1" << QByteArray("QWidget") << "GroupBox1" << QRect(335, 15, 150, 94)
                                << "";
        QTest::newRow("btnGo") << "btnGo" << QByteArray("QPushButton") << "Panel1" << QRect(0, 1, 75, 25)
                               << "&Go";
        QTest::newRow("btnClose") << "btnClose" << QByteArray("QPushButton") << "Panel1"
                                  << QRect(75, 1, 75, 25) << "&Close";
        QTest::newRow("btnSaveAs") << "btnSaveAs" << QByteArray("QPushButton") << "Panel1"
                                   << QRect(75, 26, 75, 25) << "&Save As";
        QTest::newRow("btnCopy") << "btnCopy" << QByteArray("QPushButton") << "Panel1" << QRect(0, 26, 75, 25)
                                 << "Cop&y To";
        QTest::newRow("wb") << "wb" << QByteArray("QTextBrowser") << "frmTessarin" << QRect(0, 111, 487, 322)
                            << "";
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, kind);
        QFETCH(QString, parent);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        QWidget* control = w.findChild<QWidget*>(name);
        QVERIFY(control);
        // Accepts subclasses too, so the table names the plain Qt class even where the window uses
        // one derived from it.
        QVERIFY(control->inherits(kind));
        QCOMPARE(control->parentWidget()->objectName(), parent);
        if (control == Control(w, "Label1")) { // sized to its caption in the font that stands in
            QCOMPARE(control->pos(), place.topLeft());
            QVERIFY(control->width() >= std::max(place.width(), control->sizeHint().width()));
            QVERIFY(control->height() >= place.height());
        } else {
            QCOMPARE(control->geometry(), place);
        }
        QCOMPARE(Caption(control), caption);
        QVERIFY(control->toolTip().isEmpty());
        // Everything but the page keeps the window's font, also inside the group boxes.
        QCOMPARE(control->font(), control == View(w) ? QFont("Times New Roman", 12) : w.font());
        // The page is laid out in the document's own default font, which is separate from the
        // widget's font, so both are checked.
        QCOMPARE(View(w)->document()->defaultFont(), QFont("Times New Roman", 12));
        // The search goes down through all levels, so for a group box it reaches the radio items
        // and the editor inside the number box. The parts of the view are left out, since the view
        // has its own font.
        for (const QWidget* child : control->findChildren<QWidget*>())
            if (control != View(w))
                QCOMPARE(child->font(), w.font());
    }

    void resizingKeepsTheLayout()
    {
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        w.resize(700, 600);
        // The window system may apply a resize later, so the new size is awaited before any child
        // is measured.
        QTRY_COMPARE(w.size(), QSize(700, 600));
        // The group box takes the full width and keeps its height of 111. Panel1 keeps its size
        // and its 2 pixel gap at the right: 700 - 150 - 2 = 548. The view gets the rest of the
        // height, 600 - 111 = 489, and rdoNum stays where it was.
        QCOMPARE(Control(w, "GroupBox1")->geometry(), QRect(0, 0, 700, 111));
        QCOMPARE(Control(w, "Panel1")->geometry(), QRect(548, 15, 150, 94));
        QCOMPARE(View(w)->geometry(), QRect(0, 111, 700, 489));
        QCOMPARE(Control(w, "rdoNum")->geometry(), QRect(216, 11, 107, 75));
    }

    void radioItems_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("gender") << "rdoGender" << QStringList{"Male", "Female"};
        QTest::newRow("numerology") << "rdoNum" << QStringList{"Off", "Full Name Only", "All Names"};
    }
    void radioItems()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, items);
        QStringList texts;
        for (const QAbstractButton* item : Group(*F.Window, group)->buttons())
            texts << item->text();
        // Compared as a whole list, so a swapped or extra item fails as well as a wrong caption.
        // Other tests address the items by their position.
        QCOMPARE(texts, items);
    }

    void menu()
    {
        const TfrmTessarin& w = *F.Window;
        // A submenu counts as a single entry here, under the name of its menu action. The entries
        // of Browse1 and Reroll1 are compared separately below; for Culture1 this test looks only
        // at its place and title.
        QCOMPARE(ActionNames(Menu(w, "PopupMenu1")), (QStringList{"Copy1",
                                                                  "N4",
                                                                  "Browse1",
                                                                  "N2",
                                                                  "Numerology1",
                                                                  "N5",
                                                                  "FemaleFirstNameLookup1",
                                                                  "FirstNameLookup1",
                                                                  "N3",
                                                                  "LoadChar1",
                                                                  "SaveChar1",
                                                                  "N6",
                                                                  "Back1",
                                                                  "Forward1",
                                                                  "History1",
                                                                  "Keep1",
                                                                  "Reroll1",
                                                                  "Culture1",
                                                                  "N7",
                                                                  "Print1",
                                                                  "ExportPdf1"}));
        QCOMPARE(ActionNames(Menu(w, "Browse1")), (QStringList{"Male1", "Female1", "N1", "Surnames1"}));
        QCOMPARE(Menu(w, "Browse1")->menuAction()->text(), "&Browse");
        QCOMPARE(ActionNames(Menu(w, "Reroll1")),
                 (QStringList{"RerollFirstNames1", "RerollSurname1", "RerollPhysical1", "RerollSkills1",
                              "RerollScores1"}));
        QCOMPARE(Menu(w, "Reroll1")->menuAction()->text(), "&Re-roll");
        QCOMPARE(Menu(w, "Culture1")->menuAction()->text(), "C&ulture");
        // With no character yet there is no history to walk or keep, and nothing to re-roll.
        const QList<QAction*> history{
            Action(w, "Back1"),           Action(w, "Forward1"),          Action(w, "History1"),
            Action(w, "Keep1"),           Action(w, "RerollFirstNames1"), Action(w, "RerollSurname1"),
            Action(w, "RerollPhysical1"), Action(w, "RerollSkills1"),     Action(w, "RerollScores1")};
        // The != holds when exactly one side is true: the nine actions listed above must be
        // disabled and the others enabled. The Reroll1 entry is not in that list, so the submenu
        // can be opened although its five items are disabled.
        for (const QMenu* menu : {Menu(w, "PopupMenu1"), Menu(w, "Browse1"), Menu(w, "Reroll1")})
            for (const QAction* a : menu->actions())
                QVERIFY(a->isEnabled() != history.contains(a) && a->isVisible() && !a->isChecked());
    }

    void menuItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("Copy1") << "Copy1"
                               << "&Copy" << QKeySequence("Ctrl+C");
        QTest::newRow("Male1") << "Male1"
                               << "&Male" << QKeySequence("F1");
        QTest::newRow("Female1") << "Female1"
                                 << "&Female" << QKeySequence("F2");
        QTest::newRow("Surnames1") << "Surnames1"
                                   << "&Surnames" << QKeySequence("F3");
        QTest::newRow("Numerology1") << "Numerology1"
                                     << "Numerological Lookup" << QKeySequence("Ctrl+N");
        QTest::newRow("FemaleFirstNameLookup1") << "FemaleFirstNameLookup1"
                                                << "Surname Lookup" << QKeySequence("F4");
        QTest::newRow("FirstNameLookup1") << "FirstNameLookup1"
                                          << "First Name Lookup" << QKeySequence("F5");
        QTest::newRow("LoadChar1") << "LoadChar1"
                                   << "&Load Char" << QKeySequence("Ctrl+O");
        QTest::newRow("SaveChar1") << "SaveChar1"
                                   << "&Save Char" << QKeySequence("Ctrl+S");
        // One line for each remaining action; the loop below turns it into a data row, with the
        // object name as the row's title.
        const struct
        {
            const char* Name;
            const char* Caption;
            const char* Keys;
        } workbench[] = {{"Back1", "&Back", "Alt+Left"},
                         {"Forward1", "&Forward", "Alt+Right"},
                         {"History1", "&History...", "Ctrl+H"},
                         {"Keep1", "&Keep", "Ctrl+K"},
                         {"RerollFirstNames1", "&First Names", "Ctrl+1"},
                         {"RerollSurname1", "&Surname", "Ctrl+2"},
                         {"RerollPhysical1", "&Physical Attributes", "Ctrl+3"},
                         {"RerollSkills1", "S&kills", "Ctrl+4"},
                         {"RerollScores1", "S&cores", "Ctrl+5"},
                         {"Print1", "&Print...", "Ctrl+P"},
                         {"ExportPdf1", "&Export PDF...", "Ctrl+E"}};
        for (const auto& item : workbench)
            QTest::newRow(item.Name) << item.Name << item.Caption << QKeySequence(item.Keys);
    }
    void menuItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        const TfrmTessarin& w = *F.Window;
        const QAction* a = w.findChild<QAction*>(name);
        QVERIFY(a);
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->shortcut(), shortcut);
        QVERIFY(w.actions().contains(a)); // acts without the menu open
    }

    void firstRun()
    {
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        QCOMPARE(w.size(), QSize(487, 433));
        // Nothing is stored, so there is no placement to take and the window centres itself at its
        // design size.
        QVERIFY(Centred(w));
        QCOMPARE(ItemIndex(w, "rdoGender"), 0);
        QCOMPARE(Forenames(w)->value(), 1);
        QCOMPARE(Forenames(w)->text(), "1");
        QCOMPARE(ItemIndex(w, "rdoNum"), 0);
        QVERIFY(!Physical(w)->isChecked());
        QVERIFY(View(w)->document()->isEmpty());
        QCOMPARE(View(w)->palette().color(QPalette::Base), QColor(Qt::white));
        // With no stored focus, it goes to the selected item of the gender group, here the first.
        QCOMPARE(Focus(), Item(w, "rdoGender", 0));
    }

    void tabOrder()
    {
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        QCOMPARE(Focus(), Item(w, "rdoGender", 0));
        QStringList visited;
        // Nine presses go once round the window: eight other controls, then rdoGender again. A
        // radio group must count as one stop, and the view must pass Tab on instead of keeping it.
        for (int i = 0; i < 9; ++i) {
            // Focus() is asked again each time, because every key must go to the control the
            // previous one reached.
            QTest::keyClick(Focus(), Qt::Key_Tab);
            visited << w.ActiveControlName();
        }
        QCOMPARE(visited, (QStringList{"seForenames", "rdoNum", "chkPhy", "btnGo", "btnClose", "btnSaveAs",
                                       "btnCopy", "wb", "rdoGender"}));
    }

    void activeControlName_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("name");
        QTest::newRow("radio item gives its group") << "rdoNum:2"
                                                    << "rdoNum";
        QTest::newRow("number box") << "seForenames"
                                    << "seForenames";
        QTest::newRow("button") << "btnCopy"
                                << "btnCopy";
        QTest::newRow("nothing focused") << ""
                                         << "";
    }
    void activeControlName()
    {
        QFETCH(QString, focus);
        QFETCH(QString, name);
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        // Leaves the window active with no focused widget, the case in which the name has to be
        // empty.
        if (focus.isEmpty())
            Focus()->clearFocus();
        else
            Target(w, focus)->setFocus();
        QCOMPARE(w.ActiveControlName(), name);
    }

    void radioGroupIsOneTabStop_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("focused");
        QTest::newRow("second selected") << 1 << 1;
        // With -1 no item is selected, and the group must still be reachable by keyboard, through
        // its first item.
        QTest::newRow("none selected") << -1 << 0;
    }
    void radioGroupIsOneTabStop()
    {
        QFETCH(int, index);
        QFETCH(int, focused);
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        SetItemIndex(w, "rdoGender", index);
        Forenames(w)->setFocus();
        // Shift+Tab arrives in Qt as its own key, Key_Backtab. The start is the number box because
        // it follows the gender group in the tab order, so one step back must land on the group.
        QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Focus(), Item(w, "rdoGender", focused));
        QTest::keyClick(Focus(), Qt::Key_Tab);
        // Either the box or the editor inside it may hold the focus; both count as being in the
        // number box.
        QVERIFY(Focus() == Forenames(w) || Forenames(w)->isAncestorOf(Focus()));
    }

    void shortcutsActWithoutTheMenu_data()
    {
        QTest::addColumn<QString>("action");
        // A column has a single type, so the bare function keys are wrapped in a QKeyCombination,
        // which joining Ctrl to a key already yields.
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("focus");
        QTest::newRow("Ctrl+C in the number box") << "Copy1" << (Qt::CTRL | Qt::Key_C) << "seForenames";
        QTest::newRow("Ctrl+C in the view") << "Copy1" << (Qt::CTRL | Qt::Key_C) << "wb";
        QTest::newRow("F1") << "Male1" << QKeyCombination(Qt::Key_F1) << "seForenames";
        QTest::newRow("F2") << "Female1" << QKeyCombination(Qt::Key_F2) << "rdoGender:0";
        QTest::newRow("F3") << "Surnames1" << QKeyCombination(Qt::Key_F3) << "btnGo";
        QTest::newRow("Ctrl+N") << "Numerology1" << (Qt::CTRL | Qt::Key_N) << "seForenames";
        QTest::newRow("F4") << "FemaleFirstNameLookup1" << QKeyCombination(Qt::Key_F4) << "chkPhy";
        QTest::newRow("F5") << "FirstNameLookup1" << QKeyCombination(Qt::Key_F5) << "wb";
        QTest::newRow("Ctrl+O") << "LoadChar1" << (Qt::CTRL | Qt::Key_O) << "seForenames";
        QTest::newRow("Ctrl+S") << "SaveChar1" << (Qt::CTRL | Qt::Key_S) << "rdoNum:0";
    }
    void shortcutsActWithoutTheMenu()
    {
        QFETCH(QString, action);
        QFETCH(QKeyCombination, key);
        QFETCH(QString, focus);
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        QAction* a = w.findChild<QAction*>(action);
        a->disconnect(&w); // the trigger is under test here, not the command
        QSignalSpy triggered(a, &QAction::triggered);
        Target(w, focus)->setFocus();
        QTest::keyClick(Focus(), key.key(), key.keyboardModifiers());
        // Exactly one also shows that the key is not shared: Qt reports a shortcut with two active
        // owners as ambiguous and triggers neither action.
        QCOMPARE(triggered.count(), 1);
        QVERIFY(!Menu(w, "PopupMenu1")->isVisible());
    }

    void ctrlCInTheNumberBoxCopiesTheView()
    {
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        View(w)->LoadFromLines(SamplePage, "");
        View(w)->selectAll();
        // The box and the view both have a selection now, so the clipboard tells which one Ctrl+C
        // served: "7" would mean the number box kept the key for itself.
        Forenames(w)->setValue(7);
        Forenames(w)->setFocus();
        Forenames(w)->selectAll();
        QTest::keyClick(Focus(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), SampleText);
    }

    void acceleratorsPressButtonsInPlace_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("button");
        QTest::newRow("Alt+G") << int(Qt::Key_G) << "btnGo";
        QTest::newRow("Alt+C") << int(Qt::Key_C) << "btnClose";
        QTest::newRow("Alt+S") << int(Qt::Key_S) << "btnSaveAs";
        QTest::newRow("Alt+Y") << int(Qt::Key_Y) << "btnCopy";
    }
    void acceleratorsPressButtonsInPlace()
    {
        QFETCH(int, key);
        QFETCH(QString, button);
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        auto* b = w.findChild<QPushButton*>(button);
        b->disconnect(&w); // Close would end the test's window
        QSignalSpy clicked(b, &QPushButton::clicked);
        Forenames(w)->setFocus();
        // A mouse click would move the focus to the button; the accelerator has to leave it where
        // the user was typing.
        QWidget* before = Focus();
        QTest::keyClick(before, Qt::Key(key), Qt::AltModifier);
        // Counted right after the key, without waiting, so the click has to come with the key
        // press itself.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(Focus(), before);
    }

    void acceleratorsMoveTheFocus_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("gender");
        QTest::addColumn<int>("numerology");
        QTest::addColumn<QString>("target");
        QTest::newRow("Alt+F number box") << int(Qt::Key_F) << 0 << 0 << "seForenames";
        QTest::newRow("Alt+E selected gender") << int(Qt::Key_E) << 1 << 0 << "rdoGender:1";
        QTest::newRow("Alt+E no gender selected") << int(Qt::Key_E) << -1 << 0 << "rdoGender:0";
        QTest::newRow("Alt+N selected numerology") << int(Qt::Key_N) << 0 << 2 << "rdoNum:2";
        // The options group has no selection of its own. It passes the focus on to the gender
        // group inside it, and there to the selected item, 1.
        QTest::newRow("Alt+O options group") << int(Qt::Key_O) << 1 << 2 << "rdoGender:1";
    }
    void acceleratorsMoveTheFocus()
    {
        QFETCH(int, key);
        QFETCH(int, gender);
        QFETCH(int, numerology);
        QFETCH(QString, target);
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        SetItemIndex(w, "rdoGender", gender);
        SetItemIndex(w, "rdoNum", numerology);
        // Visit the groups first: a plain group box would go back to the child focused last.
        Item(w, "rdoNum", 0)->setFocus();
        Item(w, "rdoGender", 0)->setFocus();
        // Takes the focus out of both groups, so the accelerator has to bring it back.
        Physical(w)->setFocus();
        QTest::keyClick(Focus(), Qt::Key(key), Qt::AltModifier);
        QCOMPARE(Focus(), Target(w, target));
        // Giving an item the focus must not select it. With gender at -1, Alt+E focuses item 0 and
        // the index has to stay -1.
        QCOMPARE(ItemIndex(w, "rdoGender"), gender);
        QCOMPARE(ItemIndex(w, "rdoNum"), numerology);
    }

    void rightClickOpensTheMenu_data()
    {
        QTest::addColumn<QString>("on");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("view") << "wb" << QPoint(200, 150);
        QTest::newRow("options group") << "GroupBox1" << QPoint(30, 70);
        QTest::newRow("button") << "btnGo" << QPoint(10, 10);
        QTest::newRow("check box") << "chkPhy" << QPoint(10, 8);
    }
    void rightClickOpensTheMenu()
    {
        QFETCH(QString, on);
        QFETCH(QPoint, at);
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        QWidget* target = w.findChild<QWidget*>(on);
        // A scroll area receives mouse and context menu events on its viewport, so the click goes
        // there and the point is taken in the viewport's coordinates.
        if (auto* view = qobject_cast<QAbstractScrollArea*>(target))
            target = view->viewport();
        RightClick(target, at);
        QTRY_VERIFY(Menu(w, "PopupMenu1")->isVisible());
        // At the pointer, moved only as far as a screen too small for the menu there makes it.
        const QPoint click = target->mapToGlobal(at);
        const QRect screen = target->screen()->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1. On a screen 800 wide starting at
        // 0, right() is 799; a menu 200 wide can start at 600 at most, so a click at x 700 is
        // expected to open it at 600.
        const QPoint expected(std::min(click.x(), screen.right() + 1 - Menu(w, "PopupMenu1")->width()),
                              std::min(click.y(), screen.bottom() + 1 - Menu(w, "PopupMenu1")->height()));
        QVERIFY((Menu(w, "PopupMenu1")->pos() - expected).manhattanLength() <= 2);
        Menu(w, "PopupMenu1")->close();
    }

    void numberBoxKeepsItsOwnMenu()
    {
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        QString shown;
        // Queued before the click, so it runs from the event loop once the menu is up, even if
        // opening the menu blocks. It notes the popup's name and closes it; without a popup, shown
        // stays empty and the comparison below fails.
        QTimer::singleShot(0, this, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shown = popup->objectName();
                popup->close();
            }
        });
        // Sent to the inner editor, the widget under the pointer when a user clicks on the number.
        RightClick(Forenames(w)->findChild<QLineEdit*>(), QPoint(5, 5));
        QTRY_COMPARE(shown, "qt_edit_menu");
        QVERIFY(!Menu(w, "PopupMenu1")->isVisible());
    }

    void optionsPlacementAndFocusComeBack()
    {
        {
            // A second window besides the one in F. It ends with this block, and F's window, built
            // earlier but not yet shown, must then pick up what it saved. That works only because
            // options are read at the first show and not in the constructor.
            TTestWindow first = MakeWindow();
            TfrmTessarin& w = *first.Window;
            QVERIFY(ShowActive(w));
            SetItemIndex(w, "rdoGender", 1);
            Forenames(w)->setValue(7);
            SetItemIndex(w, "rdoNum", 2);
            Physical(w)->setChecked(true);
            w.setGeometry(60, 70, 600, 500);
            // Waits until the placement has really been applied; closing earlier could store
            // another one.
            QTRY_COMPARE(w.geometry(), QRect(60, 70, 600, 500));
            QTest::mouseClick(Button(w, "btnClose"), Qt::LeftButton); // focuses the button, then closes
            QTRY_VERIFY(!w.isVisible());
            ExpectNothingLeft(first);
        }
        // The stored form matters as well as the round trip: numbers are plain digits, the check
        // box is "True", and the focus is an object name.
        QCOMPARE(TSettingsSandbox::Read("rdoGender_ItemIndex"), "1");
        QCOMPARE(TSettingsSandbox::Read("rdoNum_ItemIndex"), "2");
        QCOMPARE(TSettingsSandbox::Read("chkPhy_Checked"), "True");
        QCOMPARE(TSettingsSandbox::Read("seForenames_Value"), "7");
        QCOMPARE(TSettingsSandbox::Read("ActiveControl"), "btnClose");
        // Stored beside the placement, which is taken back only at the same density; see
        // placement().
        QCOMPARE(TSettingsSandbox::Read("PixelsPerInch").toString(),
                 QString::number(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch())));
        QCOMPARE(TSettingsSandbox::Open()->childGroups(), QStringList{"Options"});

        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        QCOMPARE(ItemIndex(w, "rdoGender"), 1);
        QCOMPARE(Forenames(w)->value(), 7);
        QCOMPARE(ItemIndex(w, "rdoNum"), 2);
        QVERIFY(Physical(w)->isChecked());
        QCOMPARE(w.geometry(), QRect(60, 70, 600, 500));
        // The mouse click on Close gave that button the focus before the window went, so its name
        // was stored.
        QCOMPARE(Focus(), Button(w, "btnClose"));
    }

    // The state an earlier version of the window stored comes back whole, and is stored again as it
    // was: the same keys with the same texts, the same file.
    void storedStateCarriesOver()
    {
        // A placement is ignored at another density, so the geometry below could not match there.
        if (qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()) != 96)
            QSKIP("the stored placement was saved at 96 dpi");
        const QString path = TESSARIN_TEST_DATA "/settings/Tessarin.conf";
        QFile fixture(path);
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        // Kept as raw bytes, to be compared at the end with the file the window writes.
        const QByteArray stored = fixture.readAll();
        const QSettings old(path, QSettings::IniFormat);
        {
            // Scoped, because QSettings writes out pending changes at the latest when it is
            // destroyed, and the window must find them at its first show.
            const auto settings = TSettingsSandbox::Open();
            for (const QString& key : old.allKeys())
                settings->setValue(key, old.value(key));
        }
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        QCOMPARE(w.geometry(), QRect(40, 50, 600, 480));
        QCOMPARE(ItemIndex(w, "rdoGender"), 1);
        QCOMPARE(ItemIndex(w, "rdoNum"), 1);
        QVERIFY(Physical(w)->isChecked());
        QCOMPARE(Forenames(w)->value(), 4);
        QCOMPARE(w.Culture(), "English");
        QCOMPARE(Focus(), Item(w, "rdoNum", 1));
        // Closed with nothing changed by the test, so whatever differs afterwards comes from
        // restoring or saving.
        w.close();
        const auto settings = TSettingsSandbox::Open();
        QCOMPARE(settings->allKeys(), old.allKeys());
        // Compared as text, so a value stored as a number and one read as a string count as equal.
        for (const QString& key : old.allKeys())
            QCOMPARE(settings->value(key).toString(), old.value(key).toString());
#ifndef Q_OS_WIN
        // Byte for byte, so the order of the keys and their notation must match too, not only the
        // values. Left out on Windows, where the settings are in the registry and there is no such
        // file.
        QFile rewritten(settings->fileName());
        QVERIFY(rewritten.open(QIODevice::ReadOnly));
        QCOMPARE(rewritten.readAll(), stored);
#endif
    }

    void closedMaximisedReopensNormal()
    {
        {
            TTestWindow first = MakeWindow();
            TfrmTessarin& w = *first.Window;
            QVERIFY(ShowActive(w));
            w.setGeometry(50, 60, 520, 450);
            QTRY_COMPARE(w.geometry(), QRect(50, 60, 520, 450));
            w.showMaximized();
            QTRY_VERIFY(w.isMaximized());
            // The maximised state may be reported before the geometry follows. Without this wait
            // the window could close at its old size, and the test could not tell the normal
            // placement from the maximised one.
            QTRY_VERIFY(w.geometry() != QRect(50, 60, 520, 450));
            w.close();
            ExpectNothingLeft(first);
        }
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        QVERIFY(!w.isMaximized());
        // The placement from before maximising is the one stored, so the window can be restored to
        // a normal size.
        QCOMPARE(w.geometry(), QRect(50, 60, 520, 450));
    }

    // A number is read first and then brought into range. Text that is no whole number counts as
    // 0: "3x" becomes 0 and the forename count lifts it to 1, while gender "abc" stays 0. Numbers
    // out of range go to the nearest end: gender 7 to 1, gender -7 to -1, forenames 25 to 10.
    void malformedStoredValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("value");
        QTest::newRow("forenames 25") << "seForenames_Value"
                                      << "25" << 10;
        QTest::newRow("forenames 0") << "seForenames_Value"
                                     << "0" << 1;
        QTest::newRow("forenames abc") << "seForenames_Value"
                                       << "abc" << 1;
        QTest::newRow("forenames empty") << "seForenames_Value"
                                         << "" << 1;
        QTest::newRow("forenames 4") << "seForenames_Value"
                                     << "4" << 4;
        QTest::newRow("gender -1 selects none") << "rdoGender_ItemIndex"
                                                << "-1" << -1;
        QTest::newRow("gender -7 selects none") << "rdoGender_ItemIndex"
                                                << "-7" << -1;
        QTest::newRow("gender 7 is the last") << "rdoGender_ItemIndex"
                                              << "7" << 1;
        QTest::newRow("gender abc is 0") << "rdoGender_ItemIndex"
                                         << "abc" << 0;
        QTest::newRow("numerology 9 is the last") << "rdoNum_ItemIndex"
                                                  << "9" << 2;
        QTest::newRow("numerology 1.5 is 0") << "rdoNum_ItemIndex"
                                             << "1.5" << 0;
        QTest::newRow("checked True") << "chkPhy_Checked"
                                      << "True" << 1;
        // Only "true", in any case, ticks the box in these rows. Other text leaves it as designed,
        // which is off.
        QTest::newRow("checked yes leaves it") << "chkPhy_Checked"
                                               << "yes" << 0;
        QTest::newRow("forenames 3x is 0") << "seForenames_Value"
                                           << "3x" << 1;
        // Does not end at the last item as 7 does: a number too large for an integer counts as
        // unreadable, so it gives 0.
        QTest::newRow("gender too large is 0") << "rdoGender_ItemIndex"
                                               << "99999999999" << 0;
        QTest::newRow("checked in any case") << "chkPhy_Checked"
                                             << "tRUE" << 1;
        QTest::newRow("checked 1 leaves it") << "chkPhy_Checked"
                                             << "1" << 0;
    }
    void malformedStoredValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(int, value);
        // Written before the first show, which is when the window reads it.
        TSettingsSandbox::Write({{key, stored}});
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        QCOMPARE(Option(w, key), value);
    }

    void badValuesLeaveTheOtherOptions()
    {
        // Two bad values among two good ones: "x" gives 0 and "maybe" leaves the box off, while 2
        // and 4 are still taken. One unreadable option must not stop the restore.
        TSettingsSandbox::Write({{"rdoGender_ItemIndex", "x"},
                                 {"rdoNum_ItemIndex", "2"},
                                 {"chkPhy_Checked", "maybe"},
                                 {"seForenames_Value", "4"}});
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        QCOMPARE(ItemIndex(w, "rdoGender"), 0);
        QCOMPARE(ItemIndex(w, "rdoNum"), 2);
        QVERIFY(!Physical(w)->isChecked());
        QCOMPARE(Forenames(w)->value(), 4);
    }

    void placement_data()
    {
        // The density is taken from the screen, so the rows hold on any display: at 96, "other
        // density" stores 120.
        const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("width");
        QTest::addColumn<int>("density");
        QTest::addColumn<bool>("taken");
        QTest::newRow("same density") << "40"
                                      << "530" << dpi << true;
        QTest::newRow("other density") << "40"
                                       << "530" << dpi + 24 << false;
        // The letter o makes the number unreadable. The whole placement is dropped then, not only
        // its left edge: width, top and height are valid and still go unused.
        QTest::newRow("malformed left") << "4o"
                                        << "530" << dpi << false;
        QTest::newRow("no width") << "40"
                                  << "0" << dpi << false;
    }
    void placement()
    {
        QFETCH(QString, left);
        QFETCH(QString, width);
        QFETCH(int, density);
        QFETCH(bool, taken);
        TSettingsSandbox::Write({{"Left", left},
                                 {"Top", "30"},
                                 {"Width", width},
                                 {"Height", "410"},
                                 {"PixelsPerInch", QString::number(density)}});
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        if (taken) {
            QCOMPARE(w.geometry(), QRect(40, 30, 530, 410));
        } else {
            // A rejected placement leaves no part behind: the window has its design size and is
            // centred, as on a first run.
            QCOMPARE(w.size(), QSize(487, 433));
            QVERIFY(Centred(w));
        }
    }

    void nothingIsSavedBeforeTheClose()
    {
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        Forenames(w)->setValue(5);
        Physical(w)->setChecked(true);
        SetItemIndex(w, "rdoNum", 1);
        // Gives any save that was put off to the event loop the chance to run, so the empty store
        // below means that none was planned.
        QCoreApplication::processEvents();
        QVERIFY(TSettingsSandbox::Open()->allKeys().isEmpty()); // a run killed now leaves nothing new
        // A window destroyed without a close still saves, as it goes.
        F.Window.reset();
        QCOMPARE(TSettingsSandbox::Read("seForenames_Value"), "5");
    }

    // A window that was never shown still holds its design defaults. Saving those would overwrite
    // the options the user stored earlier, so neither destroying nor closing it may write
    // anything.
    void nothingIsSavedWithoutARestore()
    {
        F.Window.reset(); // never shown
        TTestWindow closed = MakeWindow();
        closed.Window->close();
        ExpectNothingLeft(closed);
        QVERIFY(TSettingsSandbox::Open()->allKeys().isEmpty());
    }

    void restoreEventSeesTheOptionsBeforeTheWindowAppears()
    {
        TSettingsSandbox::Write(
            {{"rdoNum_ItemIndex", "2"},
             {"chkPhy_Checked", "True"},
             {"Left", "40"},
             {"Top", "30"},
             {"Width", "530"},
             {"Height", "410"},
             {"PixelsPerInch",
              QString::number(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()))}});
        TfrmTessarin& w = *F.Window;
        // A snapshot of the window at the moment the signal fires. It is checked after the show,
        // because a failing check inside the lambda would end just the lambda.
        struct TSeen
        {
            bool Visible, Checked;
            int Numerology;
            QRect Geometry;
        };
        QList<TSeen> seen;
        // Connected after the window's own handler, so it runs right after it.
        connect(&w, &TfrmTessarin::Restored, this, [&] {
            seen.append({w.isVisible(), Physical(w)->isChecked(), ItemIndex(w, "rdoNum"), w.geometry()});
        });
        QVERIFY(ShowActive(w));
        QCOMPARE(seen.size(), 1);
        // The options and the placement are in force while the window is still hidden, so the user
        // does not see it jump or change.
        QVERIFY(!seen[0].Visible);
        QVERIFY(seen[0].Checked);
        QCOMPARE(seen[0].Numerology, 2);
        QCOMPARE(seen[0].Geometry, QRect(40, 30, 530, 410));
        // A second show must not restore again, or it would throw away what the user changed since
        // the first.
        w.hide();
        QVERIFY(ShowActive(w));
        QCOMPARE(seen.size(), 1);
    }

    void focusRestore_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("focus");
        QTest::newRow("button") << "btnSaveAs"
                                << "btnSaveAs";
        QTest::newRow("number box") << "seForenames"
                                    << "seForenames";
        QTest::newRow("radio group gives its selected item") << "rdoNum"
                                                             << "rdoNum:1";
        QTest::newRow("view") << "wb"
                              << "wb";
        // An unknown name, or a control that cannot take the focus, falls back to the focus of a
        // first run.
        QTest::newRow("unknown name") << "btnPrint"
                                      << "rdoGender:0";
        QTest::newRow("label cannot take it") << "Label1"
                                              << "rdoGender:0";
    }
    void focusRestore()
    {
        QFETCH(QString, stored);
        QFETCH(QString, focus);
        // The stored numerology index is 1, so the row for rdoNum can tell the selected item from
        // the first one.
        TSettingsSandbox::Write({{"ActiveControl", stored}, {"rdoNum_ItemIndex", "1"}});
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        QWidget* expected = Target(w, focus);
        // As the number box may pass the focus to its inner editor, a focused child of the
        // expected control counts too.
        QVERIFY(Focus() == expected || expected->isAncestorOf(Focus()));
    }

    void errorsEndTheCommandInTheErrorBox_data()
    {
        // Picks the case in the switch below, since a data table cannot hold the exceptions
        // themselves.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("list index") << 0 << "List index out of bounds (3)";
        QTest::newRow("file open") << 1 << "Cannot open file \"/db/Male_FirstNames.txt\". Permission denied";
        QTest::newRow("standard exception") << 2 << "bad allocation";
        // An empty message means that the wording is left open: the test then asks only that some
        // text is shown.
        QTest::newRow("anything else") << 3 << "";
    }
    void errorsEndTheCommandInTheErrorBox()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        bool after = false;
        // The exception must not leave RunCommand(): it ends the command, and its text goes to the
        // error box.
        w.RunCommand([&] {
            switch (kind) {
            case 0:
                throw EStringListError(3);
            case 1:
                throw EFOpenError("/db/Male_FirstNames.txt", "Permission denied");
            case 2:
                throw std::runtime_error("bad allocation");
            default:
                // Not derived from std::exception, so a handler for that type alone would miss it.
                throw 42;
            }
            after = true;
        });
        QVERIFY(!after);
        QCOMPARE(F.Ui->ErrorsShown.size(), size_t(1));
        if (!message.isEmpty())
            QCOMPARE(QString::fromStdString(F.Ui->ErrorsShown[0]), message);
        else
            QVERIFY(!F.Ui->ErrorsShown[0].empty());
        // These errors were expected; left in the list, they would make cleanup() fail the test.
        F.Ui->ErrorsShown.clear();
        // The window goes on: the next command runs.
        QVERIFY(w.isVisible());
        View(w)->LoadFromLines(SamplePage, "");
        // Alt+Y presses btnCopy, so the page text on the clipboard proves that a whole command ran
        // after the failed one.
        QTest::keyClick(Focus(), Qt::Key_Y, Qt::AltModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), SampleText);
    }

    void aMessageShowsOncePerCommand()
    {
        TfrmTessarin& w = *F.Window;
        // Three messages, two of them equal, so one run should show two.
        const auto command = [&] {
            w.Messages().ShowMessage("ERROR");
            w.Messages().ShowMessage("ERROR Getting First Name");
            w.Messages().ShowMessage("ERROR");
        };
        w.RunCommand(command);
        QCOMPARE(F.Ui->MessagesShown, (std::vector<std::string>{"ERROR", "ERROR Getting First Name"}));
        w.RunCommand(command);
        // The memory of shown messages lasts for one command: the second run shows its two again,
        // 2 + 2 = 4, starting with "ERROR" at index 2.
        QCOMPARE(F.Ui->MessagesShown.size(), size_t(4));
        QCOMPARE(F.Ui->MessagesShown[2], "ERROR");
    }

    void copyToBeforeAnyPageGivesEmptyText()
    {
        TfrmTessarin& w = *F.Window;
        // Old text makes the result visible: an empty clipboard afterwards means that the button
        // replaced it and did not merely do nothing.
        QGuiApplication::clipboard()->setText("left from before");
        Button(w, "btnCopy")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), "");
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasHtml());
    }

    void copyToTakesThePlainTextOfTheWholePage()
    {
        TfrmTessarin& w = *F.Window;
        View(w)->LoadFromLines(SamplePage, "");
        Button(w, "btnCopy")->click();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), SampleText);
        // Plain text must be the sole format, or a program that prefers HTML would paste the
        // markup.
        QCOMPARE(data->formats(), QStringList{"text/plain"});
        // Lengths are compared, not texts: selectedText() separates paragraphs with U+2029 where
        // toPlainText() has a line feed, so the strings differ although both cover the whole page.
        QCOMPARE(View(w)->textCursor().selectedText().size(),
                 View(w)->toPlainText().size()); // stays selected
    }

    void copyWithNothingSelectedGivesEmptyText()
    {
        TfrmTessarin& w = *F.Window;
        View(w)->LoadFromLines(SamplePage, "");
        QGuiApplication::clipboard()->setText("left from before");
        // With no selection the command still writes, replacing the old text by an empty one.
        Action(w, "Copy1")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), "");
    }

    void copyAfterCopyToCopiesThePageAgain()
    {
        TfrmTessarin& w = *F.Window;
        View(w)->LoadFromLines(SamplePage, "");
        Button(w, "btnCopy")->click();
        QGuiApplication::clipboard()->setText("changed");
        // Nothing is selected here by the test itself: Copy To left the whole page selected, and
        // that selection is what Copy1 takes.
        Action(w, "Copy1")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), SampleText);
    }

    void closeDeletesThePageFile()
    {
        // The page file's name is derived from the program's path, so the test computes it with
        // the same functions as its counterpart below.
        const QString pageFile = QtFileName(PageFileFor(ProgramFilePath()));
        {
            // Scoped, so that the file is closed before the window deletes it; Windows refuses to
            // delete a file that is open this way.
            QFile file(pageFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<html></html>\r\n");
        }
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        Button(w, "btnClose")->click();
        QVERIFY(!w.isVisible());
        QVERIFY(!QFile::exists(pageFile));
        QVERIFY(!TSettingsSandbox::Open()->allKeys().isEmpty());
    }

    void closeWithoutAPageFileIsQuiet()
    {
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        // Makes sure of the starting point: no page file exists. A missing file must not count as
        // an error, which cleanup() checks through the list of errors shown.
        QVERIFY(!QFile::exists(QtFileName(PageFileFor(ProgramFilePath()))));
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
    }

    void aFailedSaveIsShownAndTheWindowCloses()
    {
#ifdef Q_OS_WIN
        QSKIP("the registry cannot be made to refuse the settings from here");
#endif
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        // A folder where the settings file goes cannot be written as one.
        const QString store = TSettingsSandbox::Open()->fileName();
        // A file may already stand at this path, and mkpath() could not make a folder there.
        QFile::remove(store);
        QVERIFY(QDir().mkpath(store));
        // Kept in a variable and checked after the folder is gone. A failing QVERIFY returns at
        // once, and the folder would then stay and block the settings of the following tests.
        const bool closed = w.close();
        QDir(store).removeRecursively();
        QVERIFY(closed);
        QVERIFY(!w.isVisible());
        // One box for the whole save, not one for each option that could not be written.
        QCOMPARE(F.Ui->ErrorsShown.size(), size_t(1));
        F.Ui->ErrorsShown.clear();
    }

    void aFailedRestoreIsShownAndTheWindowAppears()
    {
#ifdef Q_OS_WIN
        QSKIP("the registry cannot be made to refuse the settings from here");
#endif
        const QString store = TSettingsSandbox::Open()->fileName();
        QFile::remove(store);
        // The folder is in place before the first show, so this time it is the reading of the
        // options that fails.
        QVERIFY(QDir().mkpath(store));
        TfrmTessarin& w = *F.Window;
        // As in the test above, the result is held until the folder has been removed.
        const bool shown = ShowActive(w);
        QDir(store).removeRecursively();
        QVERIFY(shown);
        QCOMPARE(F.Ui->ErrorsShown.size(), size_t(1));
        F.Ui->ErrorsShown.clear();
        // With nothing restored, the options stay as designed and the window can be used.
        QCOMPARE(ItemIndex(w, "rdoGender"), 0);
    }

    void arrowsMoveTheSelectionInAGroup()
    {
        TfrmTessarin& w = *F.Window;
        QVERIFY(ShowActive(w));
        Item(w, "rdoNum", 0)->setFocus();
        // An arrow key selects the item it moves to: two presses lead from item 0 to item 2.
        QTest::keyClick(Focus(), Qt::Key_Down);
        QTest::keyClick(Focus(), Qt::Key_Down);
        QCOMPARE(ItemIndex(w, "rdoNum"), 2);
        QCOMPARE(Focus(), Item(w, "rdoNum", 2));
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QCOMPARE(Focus(), Physical(w));
        // Coming back, the group gives the focus to its selected item, 2, and not to its first.
        QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Focus(), Item(w, "rdoNum", 2));
    }

    void fileDialogs_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("extension");
        QTest::newRow("dlgSave") << "dlgSave" << true << "Save File"
                                 << "HTML Files|*.htm?"
                                 << "html";
        QTest::newRow("dlgOpenChar") << "dlgOpenChar" << false << "Load Character File"
                                     << "Character File|*.tschar"
                                     << "";
        QTest::newRow("dlgSaveChar") << "dlgSaveChar" << true << "Save Character File"
                                     << "Character File|*.tschar"
                                     << "tschar";
    }
    void fileDialogs()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, save);
        QFETCH(QString, title);
        QFETCH(QString, filter);
        QFETCH(QString, extension);
        TfrmTessarin& w = *F.Window;
        // A reference, so the file name that Execute() stores is seen in the window's own dialog
        // and not in a copy.
        TFileDialog& d = dialog == "dlgSave"       ? w.dlgSave
                         : dialog == "dlgOpenChar" ? w.dlgOpenChar
                                                   : w.dlgSaveChar;
        QCOMPARE(d.Kind == TFileDialog::dkSave, save);
        QCOMPARE(d.Title, title);
        QCOMPARE(d.Filter, filter);
        QCOMPARE(d.DefaultExt, extension);
        // Both save dialogs ask before overwriting and the open dialog does not, so the save
        // column serves here too.
        QCOMPARE(d.OverwritePrompt, save);
        QVERIFY(d.FileName.isEmpty());
        // Through the seam, the chosen name stays with the dialog for its next use.
        F.Ui->AnswerFile("/tmp/chosen");
        // Queued second, so the first Execute() returns true with the chosen name and the second
        // returns false. The name must survive that cancel. Both answers are used up, as cleanup()
        // demands.
        F.Ui->AnswerCancel();
        QVERIFY(w.ModalUi().Execute(d));
        QVERIFY(!w.ModalUi().Execute(d));
        QCOMPARE(d.FileName, "/tmp/chosen");
        QCOMPARE(F.Ui->Asked.at(0).Title, title);
    }
};

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
