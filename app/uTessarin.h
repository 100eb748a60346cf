#pragma once
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CharacterSheet.h"
#include "ModalUi.h"
#include "Session.h"

class QAction;
class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QMenu;
class QSpinBox;
class TBrowseView;
class THtmlView;

// The numerology option of the window's radio group: no item chosen (-1) is the full name only.
TNumerologyMode NumerologyModeOf(int itemIndex);

// The program's one window: options, commands, the view of the pages. Its controls are found by
// their names ("rdoGender", "btnGo", "wb", ...), as the stored state knows them.
class TfrmTessarin : public QWidget
{
    Q_OBJECT

public:
    // The modal UI defaults to the real boxes and dialogs.
    explicit TfrmTessarin(std::unique_ptr<TModalUi> modalUi = nullptr, QWidget* parent = nullptr);
    ~TfrmTessarin() override;

    // What the commands run on: the data folder, the limits, the current character, the page file.
    TSession& Session() { return FSession; }
    // The character file named on the command line, opened when the window is first shown.
    void SetStartupFile(const QString& fileName) { FStartupFile = fileName; }

    TModalUi& ModalUi() { return *FModalUi; }
    // The fixed-text messages for the core, each shown once per command.
    IMessages& Messages() { return FCommandMessages; }

    void setVisible(bool visible) override;

    // One command: messages start afresh, and whatever it throws ends it in the standard error box.
    void RunCommand(const std::function<void()>& body);

    TFileDialog dlgSave;
    TFileDialog dlgOpenChar;
    TFileDialog dlgSaveChar;
    TFileDialog dlgPdf;

    // The culture Go and the name re-rolls draw from; empty for every culture.
    const QString& Culture() const { return FCulture; }

    // The name stored for the focused control: the nearest named control around the focus widget,
    // so a radio item gives its group and a spin box's editor gives the spin box.
    QString ActiveControlName() const;

signals:
    // The stored state is back, the window not yet shown: the command-line character has been opened.
    void Restored();

public slots:
    void btnGoClick();
    void btnCloseClick()
    {
        RunCommand([this] { close(); });
    }
    void btnSaveAsClick();
    void btnCopyClick();
    void Copy1Click();
    void Male1Click() { BrowseList(TBrowseList::Male); }
    void Female1Click() { BrowseList(TBrowseList::Female); }
    void Surnames1Click() { BrowseList(TBrowseList::Surnames); }
    void Numerology1Click();
    void FemaleFirstNameLookup1Click();
    void FirstNameLookup1Click();
    void LoadChar1Click();
    void SaveChar1Click();
    void Back1Click()
    {
        ShowFromHistory([this] { return FSession.Back(); });
    }
    void Forward1Click()
    {
        ShowFromHistory([this] { return FSession.Forward(); });
    }
    void History1Click();
    void Keep1Click();
    void RerollFirstNames1Click() { Reroll(TCharacterPart::Forenames); }
    void RerollSurname1Click() { Reroll(TCharacterPart::Surname); }
    void RerollPhysical1Click() { Reroll(TCharacterPart::Physique); }
    void RerollSkills1Click() { Reroll(TCharacterPart::Skills); }
    void RerollScores1Click() { Reroll(TCharacterPart::Scores); }
    void Print1Click();
    void ExportPdf1Click();
    void sysStorageRestorePlacement();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CreateControls();
    void ArrangeControls();
    void CreatePopupMenu();
    bool IsMenuShortcut(const QKeyEvent& e) const;

    // The window state kept per user from one run to the next: restored once before the window
    // first appears, saved at close.
    void RestoreState();
    void RestoreFocus(const QString& name);
    void SaveState();
    int ScreenDensity() const;
    // One stored option, kept under Key ("rdoGender_ItemIndex") as the text Read gives.
    struct TStoredOption
    {
        const char* Key;
        std::function<QString()> Read;
        std::function<void(const QString&)> Write;
    };
    std::vector<TStoredOption> StoredOptions();

    void ShowError(const std::string& message);
    TSheetOptions SheetOptions() const;
    TDrawOptions GoOptions() const;
    void Reroll(TCharacterPart part);
    // Back and Forward: the character they step to, when there is one.
    void ShowFromHistory(const std::function<std::optional<TCharacter>()>& step);
    // A new character on screen, or the message drawn instead.
    void ShowGoResult(const TGoResult& result, const TSheetOptions& sheet);
    void FillCultureMenu();
    // Back, Forward, History and Keep as the history now allows.
    void UpdateHistoryActions();
    void BrowseList(TBrowseList list);
    void LoadCharacter(const std::string& path);
    // The sheet and the numerology page are shown from the page file, which Save As copies; the
    // lookup pages are handed to the view as lines, the browse lists to the table.
    void ShowCharacter(const TCharacter& character, const TSheetOptions& sheet);
    void ShowThroughPageFile(const TPage& page);
    void ShowLines(const TPage& page);
    void ShowTable(bool table);

    // The fixed-text messages reach the user in the modal UI's message box.
    class TBoxMessages : public IMessages
    {
    public:
        explicit TBoxMessages(TfrmTessarin& window) : FWindow(window) {}
        void ShowMessage(const std::string& text) override { FWindow.ModalUi().ShowMessageBox(text); }

    private:
        TfrmTessarin& FWindow;
    };

    std::unique_ptr<TModalUi> FModalUi;
    TBoxMessages FBoxMessages{*this};
    TCommandMessages FCommandMessages{FBoxMessages};
    TSession FSession{FCommandMessages};
    bool FFirstRestore = false;
    QString FStartupFile;
    bool FRestored = false;
    bool FSaved = false;
    QString FCulture;

    QGroupBox* GroupBox1 = nullptr;
    QSpinBox* seForenames = nullptr;
    QButtonGroup* rdoGender = nullptr;
    QButtonGroup* rdoNum = nullptr;
    QCheckBox* chkPhy = nullptr;
    QWidget* Panel1 = nullptr;
    THtmlView* wb = nullptr;
    TBrowseView* tvBrowse = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* Reroll1 = nullptr;
    // "Any" and the cultures of the name files, filled when it opens.
    QMenu* Culture1 = nullptr;
    QActionGroup* CultureGroup = nullptr;
    QAction* Back1 = nullptr;
    QAction* Forward1 = nullptr;
    QAction* History1 = nullptr;
    QAction* Keep1 = nullptr;
};
