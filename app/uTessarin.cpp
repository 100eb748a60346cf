#include "uTessarin.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTextDocument>

#include <exception>

#include "BrowseView.h"
#include "ByteText.h"
#include "Errors.h"
#include "FileNames.h"
#include "HtmlView.h"
#include "PageDocument.h"
#include "PdfSheets.h"
#include "ProgramPaths.h"
#include "SpinEdit.h"

namespace {
// The designed client size; places below are pixels at 96 dpi.
constexpr int ClientWidth = 487;
constexpr int ClientHeight = 433;
constexpr int GroupHeight = 111;
// The group box's inner area, where Panel1 is docked to the right.
constexpr int GroupInnerTop = 15;
constexpr int GroupInnerRight = 2;
constexpr int PanelWidth = 150;
constexpr int PanelHeight = 94;
constexpr QSize LabelSize(78, 13);

// The caption stands in the frame line, as the classic group box has it, and the controls inside
// are placed for that; some styles (Fusion) put it above the frame. Set on the window: set on a
// group box, it makes the controls inside lose the window's font.
constexpr char GroupBoxStyleSheet[] = R"(
QGroupBox { border: 1px solid palette(mid); margin-top: 6px; }
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 7px; padding: 0px 2px; }
)";

struct TButtonDesign
{
    const char* Name;
    const char* Caption;
    QRect Place;
    void (TfrmTessarin::*Click)();
};

// In tab order: Go, Close, Save As, Copy To.
constexpr TButtonDesign Buttons[] = {
    {"btnGo", "&Go", {0, 1, 75, 25}, &TfrmTessarin::btnGoClick},
    {"btnClose", "&Close", {75, 1, 75, 25}, &TfrmTessarin::btnCloseClick},
    {"btnSaveAs", "&Save As", {75, 26, 75, 25}, &TfrmTessarin::btnSaveAsClick},
    {"btnCopy", "Cop&y To", {0, 26, 75, 25}, &TfrmTessarin::btnCopyClick},
};

struct TMenuDesign
{
    const char* Name;
    const char* Caption = nullptr; // none for a separator
    QKeyCombination Shortcut = {};
    void (TfrmTessarin::*Click)() = nullptr; // none for separators and submenus
    const char* Menu = "PopupMenu1";         // the menu it is in
};

// Top to bottom; an item with a caption and no command opens the submenu of that name.
const TMenuDesign MenuItems[] = {
    {"Copy1", "&Copy", Qt::CTRL | Qt::Key_C, &TfrmTessarin::Copy1Click},
    {"N4"},
    {"Browse1", "&Browse"},
    {"Male1", "&Male", Qt::Key_F1, &TfrmTessarin::Male1Click, "Browse1"},
    {"Female1", "&Female", Qt::Key_F2, &TfrmTessarin::Female1Click, "Browse1"},
    {"N1", nullptr, {}, nullptr, "Browse1"},
    {"Surnames1", "&Surnames", Qt::Key_F3, &TfrmTessarin::Surnames1Click, "Browse1"},
    {"N2"},
    {"Numerology1", "Numerological Lookup", Qt::CTRL | Qt::Key_N, &TfrmTessarin::Numerology1Click},
    {"N5"},
    {"FemaleFirstNameLookup1", "Surname Lookup", Qt::Key_F4, &TfrmTessarin::FemaleFirstNameLookup1Click},
    {"FirstNameLookup1", "First Name Lookup", Qt::Key_F5, &TfrmTessarin::FirstNameLookup1Click},
    {"N3"},
    {"LoadChar1", "&Load Char", Qt::CTRL | Qt::Key_O, &TfrmTessarin::LoadChar1Click},
    {"SaveChar1", "&Save Char", Qt::CTRL | Qt::Key_S, &TfrmTessarin::SaveChar1Click},
    {"N6"},
    {"Back1", "&Back", Qt::ALT | Qt::Key_Left, &TfrmTessarin::Back1Click},
    {"Forward1", "&Forward", Qt::ALT | Qt::Key_Right, &TfrmTessarin::Forward1Click},
    {"History1", "&History...", Qt::CTRL | Qt::Key_H, &TfrmTessarin::History1Click},
    {"Keep1", "&Keep", Qt::CTRL | Qt::Key_K, &TfrmTessarin::Keep1Click},
    {"Reroll1", "&Re-roll"},
    {"RerollFirstNames1", "&First Names", Qt::CTRL | Qt::Key_1, &TfrmTessarin::RerollFirstNames1Click,
     "Reroll1"},
    {"RerollSurname1", "&Surname", Qt::CTRL | Qt::Key_2, &TfrmTessarin::RerollSurname1Click, "Reroll1"},
    {"RerollPhysical1", "&Physical Attributes", Qt::CTRL | Qt::Key_3, &TfrmTessarin::RerollPhysical1Click,
     "Reroll1"},
    {"RerollSkills1", "S&kills", Qt::CTRL | Qt::Key_4, &TfrmTessarin::RerollSkills1Click, "Reroll1"},
    {"RerollScores1", "S&cores", Qt::CTRL | Qt::Key_5, &TfrmTessarin::RerollScores1Click, "Reroll1"},
    {"Culture1", "C&ulture"},
    {"N7"},
    {"Print1", "&Print...", Qt::CTRL | Qt::Key_P, &TfrmTessarin::Print1Click},
    {"ExportPdf1", "&Export PDF...", Qt::CTRL | Qt::Key_E, &TfrmTessarin::ExportPdf1Click},
};

// The window's place is kept under these names as decimal text, with the screen density it was
// saved at: a rectangle from another density would be the wrong size.
constexpr const char* PlacementKeys[] = {"Left", "Top", "Width", "Height", "PixelsPerInch"};

std::string UnknownErrorMessage()
{
    return "An unknown error occurred.";
}

// A radio group is read and set as one option by index; -1 means none is selected.
int ItemIndex(const QButtonGroup* group)
{
    return group->checkedId();
}

// The item that stands for the group when it takes the focus: the selected one, or the first.
QAbstractButton* FocusItem(const QButtonGroup* group)
{
    return group->checkedButton() ? group->checkedButton() : group->button(0);
}

// Brought into -1 .. item count - 1.
void SetItemIndex(QButtonGroup* group, int index)
{
    index = std::clamp(index, -1, int(group->buttons().size()) - 1);
    if (index >= 0)
        return group->button(index)->setChecked(true);
    // An exclusive group refuses to uncheck its checked button.
    group->setExclusive(false);
    for (QAbstractButton* item : group->buttons())
        item->setChecked(false);
    group->setExclusive(true);
}

// The group is one tab stop: only its selected item (the first when none is) takes Tab.
void UpdateTabStop(const QButtonGroup* group)
{
    for (QAbstractButton* item : group->buttons())
        item->setFocusPolicy(item == FocusItem(group) ? Qt::StrongFocus : Qt::ClickFocus);
}

// Radio buttons in a group box, one column sharing the height below the caption evenly, as the
// classic radio group has them.
QButtonGroup* AddRadioGroup(QWidget* parent, const char* name, const QString& caption, QRect place,
                            const QStringList& items)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    auto* group = new QButtonGroup(box);
    group->setObjectName(name);
    const int textHeight = box->fontMetrics().height();
    const int room = std::max(0, place.height() - textHeight - 5);
    const int itemHeight = room / int(items.size());
    const int top = textHeight + 1 + (room % int(items.size())) / 2;
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], box);
        item->setGeometry(8, top + i * itemHeight, std::max(0, place.width() - 10), itemHeight);
        group->addButton(item, i);
    }
    group->button(0)->setChecked(true);
    UpdateTabStop(group);
    QObject::connect(group, &QButtonGroup::idToggled, group, [group] { UpdateTabStop(group); });
    return group;
}

// The stored window state: text values in the group "Options" of Korvessa/Tessarin (the registry on
// Windows, the settings file elsewhere).
QSettings OpenSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, SettingsOrganization, ApplicationTitle);
}

void CheckStatus(const QSettings& settings, const char* what)
{
    if (settings.status() == QSettings::NoError)
        return;
    throw ETessarinError(std::string("Cannot ") + what + " the window settings \"" +
                         settings.fileName().toStdString() + "\": " +
                         (settings.status() == QSettings::AccessError
                              ? "access denied."
                              : "the file is not in settings format."));
}

// A stored number, nothing when the text is not one.
std::optional<int> Integer(const QSettings& settings, const char* key)
{
    bool ok = false;
    const int value = settings.value(key).toString().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}
} // namespace

TfrmTessarin::TfrmTessarin(std::unique_ptr<TModalUi> modalUi, QWidget* parent)
    : QWidget(parent), FModalUi(modalUi ? std::move(modalUi) : std::make_unique<TWidgetModalUi>(this))
{
    setObjectName("frmTessarin");
    setWindowTitle("Tessarin");
    // The window font of the classic system, shown in a free sans of about its metrics.
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
    setFont(QFont("MS Sans Serif", 8));
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    setPalette(p);
    setAutoFillBackground(true);
    resize(ClientWidth, ClientHeight);

    CreateControls();
    setStyleSheet(GroupBoxStyleSheet);
    ArrangeControls();
    CreatePopupMenu();
    dlgSave = {TFileDialog::dkSave, "Save File", "HTML Files|*.htm?", "html", true, {}};
    dlgOpenChar = {TFileDialog::dkOpen, "Load Character File", "Character File|*.tschar", {}, false, {}};
    dlgSaveChar = {TFileDialog::dkSave, "Save Character File", "Character File|*.tschar", "tschar", true, {}};
    dlgPdf = {TFileDialog::dkSave, "Export PDF", "PDF Files|*.pdf", "pdf", true, {}};
    // No focused control is named: the first in tab order starts with it.
    FocusItem(rdoGender)->setFocus(Qt::OtherFocusReason);
    qApp->installEventFilter(this);
    RunCommand([this] {
        FFirstRestore = true;
        FSession.Start(SetupForProgram(ProgramFilePath()));
        UpdateHistoryActions();
    });
}

TfrmTessarin::~TfrmTessarin()
{
    if (!FSaved)
        SaveState();
}

// Made in tab order, which Qt follows: the gender group, the forename count, the numerology group,
// the check box, the buttons, the view.
void TfrmTessarin::CreateControls()
{
    GroupBox1 = new QGroupBox("&Options", this); // every control belongs to the window
    GroupBox1->setObjectName("GroupBox1");

    rdoGender = AddRadioGroup(GroupBox1, "rdoGender", "G&ender", {93, 40, 121, 46}, {"Male", "Female"});
    seForenames = new TSpinEdit(1, 10, GroupBox1);
    seForenames->setObjectName("seForenames");
    seForenames->setGeometry(93, 16, 121, 22);
    auto* label = new QLabel("&Forename Count", GroupBox1);
    label->setObjectName("Label1");
    label->move(11, 19);
    label->setBuddy(seForenames);
    rdoNum = AddRadioGroup(GroupBox1, "rdoNum", "&Numerology", {216, 11, 107, 75},
                           {"Off", "Full Name Only", "All Names"});
    chkPhy = new QCheckBox("Generate Physical Attributes", GroupBox1);
    chkPhy->setObjectName("chkPhy");
    chkPhy->setGeometry(93, 88, 230, 17);

    Panel1 = new QWidget(GroupBox1);
    Panel1->setObjectName("Panel1");
    for (const TButtonDesign& design : Buttons) {
        auto* button = new QPushButton(design.Caption, Panel1);
        button->setObjectName(design.Name);
        button->setGeometry(design.Place);
        connect(button, &QPushButton::clicked, this, design.Click);
    }

    wb = new THtmlView(this);
    wb->setObjectName("wb");
    tvBrowse = new TBrowseView(this);
    tvBrowse->setObjectName("tvBrowse");
    tvBrowse->hide();
}

void TfrmTessarin::CreatePopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    for (const TMenuDesign& design : MenuItems) {
        auto* menu = findChild<QMenu*>(design.Menu);
        if (!design.Caption) {
            menu->addSeparator()->setObjectName(design.Name);
        } else if (!design.Click) {
            QMenu* submenu = menu->addMenu(design.Caption);
            submenu->setObjectName(design.Name);
            submenu->menuAction()->setObjectName(design.Name);
        } else {
            QAction* action = menu->addAction(design.Caption);
            action->setObjectName(design.Name);
            action->setShortcut(design.Shortcut);
            // Shortcuts act window-wide without the menu open.
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
            connect(action, &QAction::triggered, this, design.Click);
        }
    }
    Reroll1 = findChild<QMenu*>("Reroll1");
    Culture1 = findChild<QMenu*>("Culture1");
    Back1 = findChild<QAction*>("Back1");
    Forward1 = findChild<QAction*>("Forward1");
    History1 = findChild<QAction*>("History1");
    Keep1 = findChild<QAction*>("Keep1");
    Keep1->setCheckable(true);
    // The cultures are read from the name files each time the submenu opens.
    CultureGroup = new QActionGroup(this);
    connect(Culture1, &QMenu::aboutToShow, this, &TfrmTessarin::FillCultureMenu);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TfrmTessarin::UpdateHistoryActions);
    UpdateHistoryActions();
}

void TfrmTessarin::FillCultureMenu()
{
    RunCommand([this] {
        Culture1->clear();
        const auto add = [this](const QString& caption, const QString& culture) {
            QAction* action = Culture1->addAction(caption);
            action->setCheckable(true);
            action->setChecked(culture.compare(FCulture, Qt::CaseInsensitive) == 0);
            action->setData(culture);
            CultureGroup->addAction(action);
            connect(action, &QAction::triggered, this, [this, culture] { FCulture = culture; });
        };
        add("&Any", {});
        Culture1->addSeparator();
        for (const TNameDatabase::TCultureCount& culture : FSession.Cultures())
            add(DecodeBytes(culture.Culture), DecodeBytes(culture.Culture));
    });
}

void TfrmTessarin::UpdateHistoryActions()
{
    const THistory& history = FSession.History();
    Back1->setEnabled(history.CanGoBack());
    Forward1->setEnabled(history.CanGoForward());
    History1->setEnabled(history.Count() > 0);
    Keep1->setEnabled(history.Current() != nullptr);
    Keep1->setChecked(history.Current() && history.Current()->Kept);
    // A re-roll draws from the character shown; before the first one there is none.
    for (QAction* reroll : Reroll1->actions())
        reroll->setEnabled(history.Current() != nullptr);
}

std::vector<TfrmTessarin::TStoredOption> TfrmTessarin::StoredOptions()
{
    // A number that is not one reads as 0; a check that is neither "True" nor "False" is left.
    const auto checked = [](const QString& text) -> std::optional<bool> {
        if (text.compare("True", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare("False", Qt::CaseInsensitive) == 0)
            return false;
        return std::nullopt;
    };
    return {
        {"rdoGender_ItemIndex", [this] { return QString::number(ItemIndex(rdoGender)); },
         [this](const QString& text) { SetItemIndex(rdoGender, text.toInt()); }},
        {"rdoNum_ItemIndex", [this] { return QString::number(ItemIndex(rdoNum)); },
         [this](const QString& text) { SetItemIndex(rdoNum, text.toInt()); }},
        {"chkPhy_Checked", [this] { return QString(chkPhy->isChecked() ? "True" : "False"); },
         [this, checked](const QString& text) {
             chkPhy->setChecked(checked(text).value_or(chkPhy->isChecked()));
         }},
        {"seForenames_Value", [this] { return QString::number(seForenames->value()); },
         [this](const QString& text) { seForenames->setValue(text.toInt()); }},
        {"Culture", [this] { return FCulture; }, [this](const QString& text) { FCulture = text; }},
    };
}

void TfrmTessarin::setVisible(bool visible)
{
    // The stored state comes back before the window is first mapped.
    if (visible && !FRestored) {
        FRestored = true;
        RunCommand([this] { RestoreState(); });
    }
    QWidget::setVisible(visible);
}

// Placement, options, the restore event, then the focus. A store that cannot be read counts as
// empty: the window still comes up, and the restore event (which opens the command-line
// character) still runs, before the error is told.
void TfrmTessarin::RestoreState()
{
    QSettings settings = OpenSettings();
    settings.beginGroup("Options");
    std::optional<int> place[std::size(PlacementKeys)];
    for (size_t i = 0; i < std::size(PlacementKeys); ++i)
        place[i] = Integer(settings, PlacementKeys[i]);
    const auto& [left, top, width, height, density] = place;
    if (left && top && width && height && *width > 0 && *height > 0 && density == ScreenDensity()) {
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
        setGeometry(*left, *top, *width, *height);
    } else if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), frameGeometry().size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    for (const TStoredOption& option : StoredOptions())
        if (settings.contains(option.Key))
            option.Write(settings.value(option.Key).toString());
    sysStorageRestorePlacement();
    emit Restored();
    RestoreFocus(settings.value("ActiveControl").toString());
    CheckStatus(settings, "read");
}

// A control that cannot take the focus itself passes it to its first child that can (a radio
// group to its selected item).
void TfrmTessarin::RestoreFocus(const QString& name)
{
    QWidget* control = name.isEmpty() ? nullptr : findChild<QWidget*>(name);
    if (!control)
        return;
    QWidget* target = control;
    if (!(control->focusPolicy() & Qt::TabFocus)) {
        target = nullptr;
        for (QWidget* next = control->nextInFocusChain(); next != control && !target;
             next = next->nextInFocusChain())
            if (control->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus))
                target = next;
    }
    if (target && target->isEnabled() && target->isVisibleTo(this))
        target->setFocus(Qt::OtherFocusReason);
}

QString TfrmTessarin::ActiveControlName() const
{
    for (const QWidget* w = focusWidget(); w && w != this; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith("qt_"))
            return name;
    }
    return {};
}

int TfrmTessarin::ScreenDensity() const
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

// Nothing is saved unless a restore ran; a store that cannot be written is told in the error box.
void TfrmTessarin::SaveState()
{
    RunCommand([this] {
        if (!FRestored)
            return;
        QSettings settings = OpenSettings();
        settings.beginGroup("Options");
        const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
        const int place[] = {normal.left(), normal.top(), normal.width(), normal.height(), ScreenDensity()};
        for (size_t i = 0; i < std::size(PlacementKeys); ++i)
            settings.setValue(PlacementKeys[i], QString::number(place[i]));
        settings.setValue("ActiveControl", ActiveControlName());
        for (const TStoredOption& option : StoredOptions())
            settings.setValue(option.Key, option.Read());
        settings.sync();
        CheckStatus(settings, "write");
    });
    FSaved = true;
}

void TfrmTessarin::closeEvent(QCloseEvent* e)
{
    e->accept();
    SaveState();
    RunCommand([this] { FSession.DeletePageFile(); });
}

void TfrmTessarin::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    ArrangeControls();
}

// The group spans the top at a fixed height with the buttons at its right edge; the view takes
// the rest.
void TfrmTessarin::ArrangeControls()
{
    // The label sizes itself to its caption, whose width depends on the font that stands in.
    auto* label = GroupBox1->findChild<QLabel*>("Label1");
    label->resize(label->sizeHint().expandedTo(LabelSize));
    GroupBox1->setGeometry(0, 0, width(), GroupHeight);
    Panel1->setGeometry(width() - GroupInnerRight - PanelWidth, GroupInnerTop, PanelWidth, PanelHeight);
    const QRect view(0, GroupHeight, width(), std::max(0, height() - GroupHeight));
    wb->setGeometry(view);
    tvBrowse->setGeometry(view);
}

void TfrmTessarin::contextMenuEvent(QContextMenuEvent* e)
{
    PopupMenu1->popup(e->globalPos());
    e->accept();
}

bool TfrmTessarin::IsMenuShortcut(const QKeyEvent& e) const
{
    const QKeySequence pressed(QKeyCombination(e.modifiers() & ~Qt::KeypadModifier, Qt::Key(e.key())));
    const QList<QAction*> windowActions = actions();
    return std::any_of(windowActions.begin(), windowActions.end(),
                       [&](const QAction* a) { return a->isEnabled() && a->shortcut() == pressed; });
}

// The window's own ways with keys, over what Qt's controls do by themselves: the menu shortcuts
// come before the focused control's use of a key (a line edit claims Ctrl+C through
// ShortcutOverride); a button's accelerator presses it at once and leaves the focus where it is, and
// Enter presses a focused button; a group's accelerator focuses its selected item (a group box
// would go back to the child focused last).
bool TfrmTessarin::eventFilter(QObject* watched, QEvent* e)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return QWidget::eventFilter(watched, e);
    // Only key events are read as such: a cast of any other event is undefined.
    const bool isKey = e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress;
    const auto* key = isKey ? static_cast<QKeyEvent*>(e) : nullptr;
    if (e->type() == QEvent::ShortcutOverride && IsMenuShortcut(*key)) {
        e->ignore();
        return true;
    }
    auto* button = qobject_cast<QPushButton*>(widget);
    if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
        if (button) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        if (widget == GroupBox1 || widget->objectName() == "rdoGender" || widget->objectName() == "rdoNum") {
            FocusItem(widget == GroupBox1 ? rdoGender : widget->findChild<QButtonGroup*>())
                ->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    if (button && e->type() == QEvent::KeyPress && key->modifiers() == Qt::NoModifier &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        button->click();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void TfrmTessarin::RunCommand(const std::function<void()>& body)
{
    try {
        FCommandMessages.BeginCommand();
        FSession.BeginCommand();
        body();
    } catch (const std::exception& e) {
        ShowError(e.what());
    } catch (...) {
        ShowError(UnknownErrorMessage());
    }
}

void TfrmTessarin::ShowError(const std::string& message)
{
    // The error box is the last resort: if it fails too there is nothing left to tell.
    try {
        FModalUi->ShowErrorBox(message);
    } catch (...) {
    }
}

void TfrmTessarin::btnGoClick()
{
    RunCommand([this] {
        const TSheetOptions sheet = SheetOptions();
        ShowGoResult(FSession.Go(GoOptions()), sheet);
    });
}

void TfrmTessarin::ShowGoResult(const TGoResult& result, const TSheetOptions& sheet)
{
    if (result.Message)
        Messages().ShowMessage(*result.Message);
    else
        ShowCharacter(result.Character, sheet);
    UpdateHistoryActions();
}

// The session's options for a draw, read from the controls.
TDrawOptions TfrmTessarin::GoOptions() const
{
    return {
        GenderOf(ItemIndex(rdoGender)), seForenames->value(), chkPhy->isChecked(), {FCulture.toStdString()}};
}

TSheetOptions TfrmTessarin::SheetOptions() const
{
    return {NumerologyModeOf(ItemIndex(rdoNum)), chkPhy->isChecked()};
}

void TfrmTessarin::ShowFromHistory(const std::function<std::optional<TCharacter>()>& step)
{
    RunCommand([&] {
        if (const std::optional<TCharacter> character = step())
            ShowCharacter(*character, SheetOptions());
        UpdateHistoryActions();
    });
}

void TfrmTessarin::Copy1Click()
{
    RunCommand([this] { tvBrowse->isVisibleTo(this) ? tvBrowse->CopySelection() : wb->CopySelection(); });
}

void TfrmTessarin::History1Click()
{
    RunCommand([this] {
        const THistory& history = FSession.History();
        if (history.Count() == 0)
            return;
        QStringList items;
        for (size_t k = 0; k < history.Count(); ++k) {
            const THistory::TEntry& entry = history.Entry(k);
            items << QStringLiteral("%1. %2%3")
                         .arg(k + 1)
                         .arg(DecodeBytes(entry.Record.FullName.View()))
                         .arg(entry.Kept ? QStringLiteral(" (kept)") : QString());
        }
        // With none current, the newest is chosen at first, where Back would go.
        const size_t current = history.Current() ? history.CurrentIndex() : history.Count() - 1;
        const std::optional<int> chosen = FModalUi->ChooseItem("History", items, int(current));
        if (chosen)
            if (const std::optional<TCharacter> character = FSession.OpenFromHistory(size_t(*chosen)))
                ShowCharacter(*character, SheetOptions());
        UpdateHistoryActions();
    });
}

void TfrmTessarin::Keep1Click()
{
    RunCommand([this] {
        const THistory::TEntry* current = FSession.History().Current();
        FSession.SetKept(current && !current->Kept);
        UpdateHistoryActions();
    });
}

void TfrmTessarin::Reroll(TCharacterPart part)
{
    RunCommand([this, part] {
        const TSheetOptions sheet = SheetOptions();
        ShowGoResult(FSession.Reroll(part, GoOptions()), sheet);
    });
}

void TfrmTessarin::Print1Click()
{
    RunCommand([this] {
        QPrinter printer(QPrinter::HighResolution);
        if (!FModalUi->ExecutePrintDialog(printer))
            return;
        if (!tvBrowse->isVisible())
            return wb->document()->print(&printer);
        // A list on screen is printed as its page.
        const TBrowseResult& browse = static_cast<const TBrowseModel*>(tvBrowse->model())->Browse();
        QTextDocument page;
        SetUpPageDocument(page);
        page.setHtml(PageText(BuildBrowsePage(browse.List, browse.Rows)));
        page.print(&printer);
    });
}

void TfrmTessarin::ExportPdf1Click()
{
    RunCommand([this] {
        // The current character's sheet, whatever page is on screen.
        if (!FSession.History().Current() || !FModalUi->Execute(dlgPdf))
            return;
        const TCharacter& character = FSession.CurrentCharacter();
        WriteSheetsPdf(CoreFileName(dlgPdf.FileName), {BuildCharacterSheet(character, SheetOptions())},
                       TSheetLayout::OnePerPage, DecodeBytes(character.FullName.View()));
    });
}

void TfrmTessarin::btnSaveAsClick()
{
    RunCommand([this] {
        if (FSession.HasPageFile() && FModalUi->Execute(dlgSave))
            FSession.SavePageAs(CoreFileName(dlgSave.FileName));
    });
}

void TfrmTessarin::btnCopyClick()
{
    RunCommand([this] {
        if (tvBrowse->isVisibleTo(this))
            return tvBrowse->CopyAll();
        wb->SelectAll();
        wb->CopySelection();
    });
}

void TfrmTessarin::Numerology1Click()
{
    RunCommand([this] {
        const QString text = FModalUi->InputBox(ApplicationTitle, "Numerology Lookup");
        if (!text.isEmpty())
            ShowThroughPageFile(BuildNumerologyPage(FSession.NumerologyLookup(text.toStdString())));
    });
}

void TfrmTessarin::FemaleFirstNameLookup1Click()
{
    RunCommand([this] {
        const QString text = FModalUi->InputBox("Enter Name", "Enter Name");
        if (text.isEmpty())
            return;
        if (const auto found = FSession.SurnameLookup(text.toStdString()))
            ShowLines(BuildNameLookupPage(*found, true));
    });
}

void TfrmTessarin::FirstNameLookup1Click()
{
    RunCommand([this] {
        // The gender is read as the command starts, before the question.
        const TGender gender = GenderOf(ItemIndex(rdoGender));
        const QString text = FModalUi->InputBox("Enter Name", "Enter Name");
        if (text.isEmpty())
            return;
        if (const auto found = FSession.FirstNameLookup(text.toStdString(), gender))
            ShowLines(BuildNameLookupPage(*found, false));
    });
}

void TfrmTessarin::LoadChar1Click()
{
    RunCommand([this] {
        if (FModalUi->Execute(dlgOpenChar))
            LoadCharacter(CoreFileName(dlgOpenChar.FileName));
    });
}

void TfrmTessarin::SaveChar1Click()
{
    RunCommand([this] {
        if (FModalUi->Execute(dlgSaveChar))
            FSession.SaveCharacter(CoreFileName(dlgSaveChar.FileName));
    });
}

void TfrmTessarin::sysStorageRestorePlacement()
{
    RunCommand([this] {
        if (!FFirstRestore)
            return;
        FFirstRestore = false;
        if (!FStartupFile.isEmpty())
            LoadCharacter(CoreFileName(FStartupFile));
    });
}

TNumerologyMode NumerologyModeOf(int itemIndex)
{
    // No item chosen (-1) shows the full name's reading, as every choice but Off does.
    switch (itemIndex) {
    case 0:
        return nmOff;
    case 2:
        return nmAllNames;
    default:
        return nmFullNameOnly;
    }
}

void TfrmTessarin::BrowseList(TBrowseList list)
{
    RunCommand([this, list] {
        if (std::optional<TBrowseResult> browse = FSession.Browse(list)) {
            tvBrowse->ShowBrowse(std::move(*browse));
            ShowTable(true);
        }
    });
}

void TfrmTessarin::LoadCharacter(const std::string& path)
{
    // A missing or refused file shows the unchanged character again.
    ShowCharacter(FSession.LoadCharacter(path).Character, SheetOptions());
    UpdateHistoryActions();
}

void TfrmTessarin::ShowCharacter(const TCharacter& character, const TSheetOptions& sheet)
{
    ShowThroughPageFile(BuildCharacterSheet(character, sheet));
}

void TfrmTessarin::ShowThroughPageFile(const TPage& page)
{
    FSession.WritePageFile(page);
    wb->LoadFromFile(FSession.PageFile());
    ShowTable(false);
}

void TfrmTessarin::ShowLines(const TPage& page)
{
    wb->LoadFromLines(page, {});
    ShowTable(false);
}

// A list in the table, every other page in the HTML view; the list goes when another page comes.
void TfrmTessarin::ShowTable(bool table)
{
    const bool focused = wb->hasFocus() || tvBrowse->hasFocus();
    wb->setVisible(!table);
    tvBrowse->setVisible(table);
    if (!table)
        tvBrowse->Clear();
    if (focused)
        (table ? static_cast<QWidget*>(tvBrowse) : wb)->setFocus();
}
