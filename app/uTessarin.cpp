#include "uTessarin.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QRadioButton>
#include <QTextDocument>

#include <exception>
#include <iterator>

#include "Button.h"
#include "ByteText.h"
#include "FileNames.h"
#include "FormStorage.h"
#include "HtmlView.h"
#include "PdfSheets.h"
#include "ProgramPaths.h"
#include "RadioGroup.h"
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

struct TPlace
{
    const char* Name;
    int Left, Top, Width, Height;
};

constexpr TPlace OptionPlaces[] = {
    {"Label1", 11, 19, 78, 13},   {"seForenames", 93, 16, 121, 22}, {"rdoGender", 93, 40, 121, 46},
    {"rdoNum", 216, 11, 107, 75}, {"chkPhy", 93, 88, 230, 17},
};

struct TButtonDesign
{
    TButton* TfrmTessarin::*Button;
    const char* Name;
    const char* Caption;
    int Left, Top;
    void (TfrmTessarin::*Click)();
};

// In tab order: Go, Close, Save As, Copy To.
constexpr TButtonDesign Buttons[] = {
    {&TfrmTessarin::btnGo, "btnGo", "&Go", 0, 1, &TfrmTessarin::btnGoClick},
    {&TfrmTessarin::btnClose, "btnClose", "&Close", 75, 1, &TfrmTessarin::btnCloseClick},
    {&TfrmTessarin::btnSaveAs, "btnSaveAs", "&Save As", 75, 26, &TfrmTessarin::btnSaveAsClick},
    {&TfrmTessarin::btnCopy, "btnCopy", "Cop&y To", 0, 26, &TfrmTessarin::btnCopyClick},
};
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;

// Where a menu item goes: the popup menu itself, or one of its submenus.
enum TMenuPlace
{
    InPopup,
    InBrowse,
    InReroll
};

struct TMenuDesign
{
    QAction* TfrmTessarin::*Action; // null for separators and submenus
    const char* Name;
    const char* Caption; // null for a separator
    QKeyCombination Shortcut;
    void (TfrmTessarin::*Click)();
    TMenuPlace Place;
    QMenu* TfrmTessarin::*Submenu = nullptr; // the submenu this item opens
};

constexpr QKeyCombination NoKey{};

// Top to bottom; a submenu item opens the submenu of the items placed in it.
const TMenuDesign MenuItems[] = {
    {&TfrmTessarin::Copy1, "Copy1", "&Copy", Qt::CTRL | Qt::Key_C, &TfrmTessarin::Copy1Click, InPopup},
    {nullptr, "N4", nullptr, NoKey, nullptr, InPopup},
    {nullptr, "Browse1", "&Browse", NoKey, nullptr, InPopup, &TfrmTessarin::Browse1},
    {&TfrmTessarin::Male1, "Male1", "&Male", Qt::Key_F1, &TfrmTessarin::Male1Click, InBrowse},
    {&TfrmTessarin::Female1, "Female1", "&Female", Qt::Key_F2, &TfrmTessarin::Female1Click, InBrowse},
    {nullptr, "N1", nullptr, NoKey, nullptr, InBrowse},
    {&TfrmTessarin::Surnames1, "Surnames1", "&Surnames", Qt::Key_F3, &TfrmTessarin::Surnames1Click, InBrowse},
    {nullptr, "N2", nullptr, NoKey, nullptr, InPopup},
    {&TfrmTessarin::Numerology1, "Numerology1", "Numerological Lookup", Qt::CTRL | Qt::Key_N,
     &TfrmTessarin::Numerology1Click, InPopup},
    {nullptr, "N5", nullptr, NoKey, nullptr, InPopup},
    {&TfrmTessarin::FemaleFirstNameLookup1, "FemaleFirstNameLookup1", "Surname Lookup", Qt::Key_F4,
     &TfrmTessarin::FemaleFirstNameLookup1Click, InPopup},
    {&TfrmTessarin::FirstNameLookup1, "FirstNameLookup1", "First Name Lookup", Qt::Key_F5,
     &TfrmTessarin::FirstNameLookup1Click, InPopup},
    {nullptr, "N3", nullptr, NoKey, nullptr, InPopup},
    {&TfrmTessarin::LoadChar1, "LoadChar1", "&Load Char", Qt::CTRL | Qt::Key_O, &TfrmTessarin::LoadChar1Click,
     InPopup},
    {&TfrmTessarin::SaveChar1, "SaveChar1", "&Save Char", Qt::CTRL | Qt::Key_S, &TfrmTessarin::SaveChar1Click,
     InPopup},
    {nullptr, "N6", nullptr, NoKey, nullptr, InPopup},
    {&TfrmTessarin::Back1, "Back1", "&Back", Qt::ALT | Qt::Key_Left, &TfrmTessarin::Back1Click, InPopup},
    {&TfrmTessarin::Forward1, "Forward1", "&Forward", Qt::ALT | Qt::Key_Right, &TfrmTessarin::Forward1Click,
     InPopup},
    {&TfrmTessarin::History1, "History1", "&History...", Qt::CTRL | Qt::Key_H, &TfrmTessarin::History1Click,
     InPopup},
    {&TfrmTessarin::Keep1, "Keep1", "&Keep", Qt::CTRL | Qt::Key_K, &TfrmTessarin::Keep1Click, InPopup},
    {nullptr, "Reroll1", "&Re-roll", NoKey, nullptr, InPopup, &TfrmTessarin::Reroll1},
    {&TfrmTessarin::RerollFirstNames1, "RerollFirstNames1", "&First Names", Qt::CTRL | Qt::Key_1,
     &TfrmTessarin::RerollFirstNames1Click, InReroll},
    {&TfrmTessarin::RerollSurname1, "RerollSurname1", "&Surname", Qt::CTRL | Qt::Key_2,
     &TfrmTessarin::RerollSurname1Click, InReroll},
    {&TfrmTessarin::RerollPhysical1, "RerollPhysical1", "&Physical Attributes", Qt::CTRL | Qt::Key_3,
     &TfrmTessarin::RerollPhysical1Click, InReroll},
    {&TfrmTessarin::RerollSkills1, "RerollSkills1", "S&kills", Qt::CTRL | Qt::Key_4,
     &TfrmTessarin::RerollSkills1Click, InReroll},
    {&TfrmTessarin::RerollScores1, "RerollScores1", "S&cores", Qt::CTRL | Qt::Key_5,
     &TfrmTessarin::RerollScores1Click, InReroll},
    {nullptr, "Culture1", "C&ulture", NoKey, nullptr, InPopup, &TfrmTessarin::Culture1},
    {nullptr, "N7", nullptr, NoKey, nullptr, InPopup},
    {&TfrmTessarin::Print1, "Print1", "&Print...", Qt::CTRL | Qt::Key_P, &TfrmTessarin::Print1Click, InPopup},
    {&TfrmTessarin::ExportPdf1, "ExportPdf1", "&Export PDF...", Qt::CTRL | Qt::Key_E,
     &TfrmTessarin::ExportPdf1Click, InPopup},
};

// The window font of the classic system, shown in a free sans of about its metrics.
void InsertWindowFontSubstitutions()
{
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
}

std::string UnknownErrorMessage()
{
    return "An unknown error occurred.";
}
} // namespace

TfrmTessarin::TfrmTessarin(std::unique_ptr<TModalUi> modalUi, QWidget* parent)
    : QWidget(parent), FModalUi(modalUi ? std::move(modalUi) : std::make_unique<TWidgetModalUi>(this))
{
    setObjectName("frmTessarin");
    setWindowTitle("Tessarin");
    InsertWindowFontSubstitutions();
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
    SetTabOrder();
    CreateStorage();
    dlgSave = {TFileDialog::dkSave, "Save File", "HTML Files|*.htm?", "html", true, {}};
    dlgOpenChar = {TFileDialog::dkOpen, "Load Character File", "Character File|*.tschar", {}, false, {}};
    dlgSaveChar = {TFileDialog::dkSave, "Save Character File", "Character File|*.tschar", "tschar", true, {}};
    dlgPdf = {TFileDialog::dkSave, "Export PDF", "PDF Files|*.pdf", "pdf", true, {}};
    // No focused control is named: the first in tab order starts with it.
    rdoGender->FocusSelected(Qt::OtherFocusReason);
    qApp->installEventFilter(this);
    FormCreate();
}

TfrmTessarin::~TfrmTessarin()
{
    if (!FSaved)
        SaveSequence();
}

void TfrmTessarin::SetModalUi(std::unique_ptr<TModalUi> modalUi)
{
    FModalUi = std::move(modalUi);
}

void TfrmTessarin::CreateControls()
{
    GroupBox1 = new TGroupBox("&Options", this); // every control belongs to the window
    GroupBox1->setObjectName("GroupBox1");

    seForenames = new TSpinEdit(1, 10, GroupBox1);
    seForenames->setObjectName("seForenames");
    Label1 = new QLabel("&Forename Count", GroupBox1);
    Label1->setObjectName("Label1");
    Label1->setBuddy(seForenames);

    rdoGender = new TRadioGroup("G&ender", GroupBox1);
    rdoGender->setObjectName("rdoGender");
    rdoGender->AddItem("Male");
    rdoGender->AddItem("Female");
    rdoGender->SetItemIndex(0);

    rdoNum = new TRadioGroup("&Numerology", GroupBox1);
    rdoNum->setObjectName("rdoNum");
    rdoNum->AddItem("Off");
    rdoNum->AddItem("Full Name Only");
    rdoNum->AddItem("All Names");
    rdoNum->SetItemIndex(0);

    chkPhy = new QCheckBox("Generate Physical Attributes", GroupBox1);
    chkPhy->setObjectName("chkPhy");

    for (const TPlace& place : OptionPlaces)
        GroupBox1->findChild<QWidget*>(place.Name)
            ->setGeometry(place.Left, place.Top, place.Width, place.Height);
    GroupBox1->OnAccelerator = [this] { rdoGender->FocusSelected(Qt::ShortcutFocusReason); };

    Panel1 = new QWidget(GroupBox1);
    Panel1->setObjectName("Panel1");
    for (const TButtonDesign& design : Buttons) {
        TButton* button = new TButton(design.Caption, Panel1);
        button->setObjectName(design.Name);
        button->setGeometry(design.Left, design.Top, ButtonWidth, ButtonHeight);
        connect(button, &TButton::clicked, this, design.Click);
        this->*design.Button = button;
    }

    wb = new THtmlView(this);
    wb->setObjectName("wb");
}

void TfrmTessarin::CreatePopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    const auto placed = [this](TMenuPlace place) {
        return place == InBrowse ? Browse1 : place == InReroll ? Reroll1 : PopupMenu1;
    };
    for (const TMenuDesign& design : MenuItems) {
        QMenu* menu = placed(design.Place);
        if (!design.Caption) {
            menu->addSeparator()->setObjectName(design.Name);
        } else if (!design.Action) {
            QMenu* submenu = menu->addMenu(design.Caption);
            submenu->setObjectName(design.Name);
            submenu->menuAction()->setObjectName(design.Name);
            this->*design.Submenu = submenu;
        } else {
            QAction* action = menu->addAction(design.Caption);
            action->setObjectName(design.Name);
            action->setShortcut(design.Shortcut);
            // Shortcuts act window-wide without the menu open.
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
            connect(action, &QAction::triggered, this, design.Click);
            this->*design.Action = action;
        }
    }
    Keep1->setCheckable(true);
    // The cultures are read from the name files each time the submenu opens.
    CultureGroup = new QActionGroup(this);
    connect(Culture1, &QMenu::aboutToShow, this, &TfrmTessarin::FillCultureMenu);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TfrmTessarin::UpdateHistoryActions);
    UpdateHistoryActions();
    wb->SetPopupMenu(PopupMenu1);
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

void TfrmTessarin::SetTabOrder()
{
    QList<QWidget*> order;
    for (int i = 0; i < rdoGender->Count(); ++i)
        order << rdoGender->Item(i);
    order << seForenames;
    for (int i = 0; i < rdoNum->Count(); ++i)
        order << rdoNum->Item(i);
    order << chkPhy;
    for (const TButtonDesign& design : Buttons)
        order << this->*design.Button;
    order << wb;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void TfrmTessarin::CreateStorage()
{
    sysStorage = new TFormStorage(this);
    sysStorage->setObjectName("sysStorage");
    sysStorage->AddStoredProp(
        {"rdoGender_ItemIndex", [this] { return QString::number(rdoGender->ItemIndex()); },
         [this](const QString& text) { rdoGender->SetItemIndex(TFormStorage::IntegerOrZero(text)); }});
    sysStorage->AddStoredProp(
        {"rdoNum_ItemIndex", [this] { return QString::number(rdoNum->ItemIndex()); },
         [this](const QString& text) { rdoNum->SetItemIndex(TFormStorage::IntegerOrZero(text)); }});
    sysStorage->AddStoredProp({"chkPhy_Checked",
                               [this] { return TFormStorage::BooleanText(chkPhy->isChecked()); },
                               [this](const QString& text) {
                                   if (const std::optional<bool> checked = TFormStorage::Boolean(text))
                                       chkPhy->setChecked(*checked);
                               }});
    sysStorage->AddStoredProp(
        {"seForenames_Value", [this] { return QString::number(seForenames->Value()); },
         [this](const QString& text) { seForenames->SetValue(TFormStorage::IntegerOrZero(text)); }});
    sysStorage->AddStoredProp(
        {"Culture", [this] { return FCulture; }, [this](const QString& text) { FCulture = text; }});
    connect(sysStorage, &TFormStorage::RestorePlacement, this, &TfrmTessarin::sysStorageRestorePlacement);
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

void TfrmTessarin::FormCreate()
{
    RunCommand([this] {
        FFirstRestore = true;
        FSession.Start(SetupForProgram(ProgramFilePath()));
        UpdateHistoryActions();
    });
}

void TfrmTessarin::setVisible(bool visible)
{
    // The stored state comes back before the window is first mapped.
    if (visible && !FRestoreDone) {
        FRestoreDone = true;
        RestoreSequence();
    }
    QWidget::setVisible(visible);
}

void TfrmTessarin::RestoreSequence()
{
    RunCommand([this] { sysStorage->RestoreFormPlacement(); });
}

void TfrmTessarin::SaveSequence()
{
    RunCommand([this] { sysStorage->SaveFormPlacement(); });
    FSaved = true;
}

void TfrmTessarin::closeEvent(QCloseEvent* e)
{
    e->accept();
    SaveSequence();
    FormClose();
}

void TfrmTessarin::FormClose()
{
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
    const TPlace& label = OptionPlaces[0];
    Label1->resize(Label1->sizeHint().expandedTo(QSize(label.Width, label.Height)));
    GroupBox1->setGeometry(0, 0, width(), GroupHeight);
    Panel1->setGeometry(width() - GroupInnerRight - PanelWidth, GroupInnerTop, PanelWidth, PanelHeight);
    wb->setGeometry(0, GroupHeight, width(), std::max(0, height() - GroupHeight));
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

// The focused control claims keys like Ctrl+C through ShortcutOverride (a line edit copies its own
// text); the window's menu shortcuts come first, wherever the focus is.
bool TfrmTessarin::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && IsMenuShortcut(*static_cast<QKeyEvent*>(e))) {
        e->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, e);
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

TDrawOptions TfrmTessarin::GoOptions() const
{
    return {GenderOf(rdoGender->ItemIndex()),
            seForenames->Value(),
            chkPhy->isChecked(),
            {FCulture.toStdString()}};
}

void TfrmTessarin::Back1Click()
{
    RunCommand([this] {
        if (const std::optional<TCharacter> character = FSession.Back())
            ShowCharacter(*character, SheetOptions());
        UpdateHistoryActions();
    });
}

void TfrmTessarin::Forward1Click()
{
    RunCommand([this] {
        if (const std::optional<TCharacter> character = FSession.Forward())
            ShowCharacter(*character, SheetOptions());
        UpdateHistoryActions();
    });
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

void TfrmTessarin::RerollFirstNames1Click()
{
    Reroll(TCharacterPart::Forenames);
}

void TfrmTessarin::RerollSurname1Click()
{
    Reroll(TCharacterPart::Surname);
}

void TfrmTessarin::RerollPhysical1Click()
{
    Reroll(TCharacterPart::Physique);
}

void TfrmTessarin::RerollSkills1Click()
{
    Reroll(TCharacterPart::Skills);
}

void TfrmTessarin::RerollScores1Click()
{
    Reroll(TCharacterPart::Scores);
}

void TfrmTessarin::Print1Click()
{
    RunCommand([this] {
        QPrinter printer(QPrinter::HighResolution);
        if (FModalUi->ExecutePrintDialog(printer))
            wb->document()->print(&printer);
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

void TfrmTessarin::btnCloseClick()
{
    RunCommand([this] { close(); });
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
        wb->SelectAll();
        wb->CopySelection();
    });
}

void TfrmTessarin::Copy1Click()
{
    RunCommand([this] { wb->CopySelection(); });
}

void TfrmTessarin::Male1Click()
{
    BrowseList(TBrowseList::Male);
}

void TfrmTessarin::Female1Click()
{
    BrowseList(TBrowseList::Female);
}

void TfrmTessarin::Surnames1Click()
{
    BrowseList(TBrowseList::Surnames);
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
            wb->LoadFromLines(BuildNameLookupPage(*found, true), {});
    });
}

void TfrmTessarin::FirstNameLookup1Click()
{
    RunCommand([this] {
        // The gender is read as the command starts, before the question.
        const TGender gender = GenderOf(rdoGender->ItemIndex());
        const QString text = FModalUi->InputBox("Enter Name", "Enter Name");
        if (text.isEmpty())
            return;
        if (const auto found = FSession.FirstNameLookup(text.toStdString(), gender))
            wb->LoadFromLines(BuildNameLookupPage(*found, false), {});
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

TSheetOptions TfrmTessarin::SheetOptions() const
{
    return {NumerologyModeOf(rdoNum->ItemIndex()), chkPhy->isChecked()};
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
        if (const auto browse = FSession.Browse(list))
            wb->LoadFromLines(BuildBrowsePage(list, browse->Rows), {});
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
}
