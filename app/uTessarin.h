#pragma once
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "CharacterSheet.h"
#include "ModalUi.h"
#include "Session.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QMenu;
class TButton;
class TFormStorage;
class TGroupBox;
class THtmlView;
class TRadioGroup;
class TSpinEdit;

// The numerology option of the window's radio group: no item chosen (-1) is the full name only.
TNumerologyMode NumerologyModeOf(int itemIndex);

// The program's one window: options, commands, the view of the pages.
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
    bool FirstRestore() const { return FFirstRestore; }

    TModalUi& ModalUi() { return *FModalUi; }
    void SetModalUi(std::unique_ptr<TModalUi> modalUi);
    // The fixed-text messages for the core, each shown once per command.
    IMessages& Messages() { return FCommandMessages; }

    void setVisible(bool visible) override;

    // One command: messages start afresh, and whatever it throws ends it in the standard error box.
    void RunCommand(const std::function<void()>& body);

    TGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    TSpinEdit* seForenames = nullptr;
    TRadioGroup* rdoGender = nullptr;
    TRadioGroup* rdoNum = nullptr;
    QCheckBox* chkPhy = nullptr;
    QWidget* Panel1 = nullptr;
    TButton* btnGo = nullptr;
    TButton* btnClose = nullptr;
    TButton* btnSaveAs = nullptr;
    TButton* btnCopy = nullptr;
    THtmlView* wb = nullptr;

    QMenu* PopupMenu1 = nullptr;
    QAction* Copy1 = nullptr;
    QMenu* Browse1 = nullptr;
    QAction* Male1 = nullptr;
    QAction* Female1 = nullptr;
    QAction* Surnames1 = nullptr;
    QAction* Numerology1 = nullptr;
    QAction* FemaleFirstNameLookup1 = nullptr;
    QAction* FirstNameLookup1 = nullptr;
    QAction* LoadChar1 = nullptr;
    QAction* SaveChar1 = nullptr;
    QAction* Back1 = nullptr;
    QAction* Forward1 = nullptr;
    QAction* History1 = nullptr;
    QAction* Keep1 = nullptr;
    QMenu* Reroll1 = nullptr;
    QAction* RerollFirstNames1 = nullptr;
    QAction* RerollSurname1 = nullptr;
    QAction* RerollPhysical1 = nullptr;
    QAction* RerollSkills1 = nullptr;
    QAction* RerollScores1 = nullptr;
    // "Any" and the cultures of the name files, filled when it opens.
    QMenu* Culture1 = nullptr;
    QActionGroup* CultureGroup = nullptr;
    QAction* Print1 = nullptr;
    QAction* ExportPdf1 = nullptr;

    TFileDialog dlgSave;
    TFileDialog dlgOpenChar;
    TFileDialog dlgSaveChar;
    TFileDialog dlgPdf;

    // The culture Go and the name re-rolls draw from; empty for every culture.
    const QString& Culture() const { return FCulture; }

    TFormStorage* sysStorage = nullptr;

public slots:
    void btnGoClick();
    void btnCloseClick();
    void btnSaveAsClick();
    void btnCopyClick();
    void Copy1Click();
    void Male1Click();
    void Female1Click();
    void Surnames1Click();
    void Numerology1Click();
    void FemaleFirstNameLookup1Click();
    void FirstNameLookup1Click();
    void LoadChar1Click();
    void SaveChar1Click();
    void Back1Click();
    void Forward1Click();
    void History1Click();
    void Keep1Click();
    void RerollFirstNames1Click();
    void RerollSurname1Click();
    void RerollPhysical1Click();
    void RerollSkills1Click();
    void RerollScores1Click();
    void Print1Click();
    void ExportPdf1Click();
    void sysStorageRestorePlacement();

private slots:
    // Run by the window itself: at the end of its construction, and when it closes.
    void FormCreate();
    void FormClose();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CreateControls();
    void ArrangeControls();
    void CreatePopupMenu();
    void CreateStorage();
    void SetTabOrder();
    void RestoreSequence();
    void SaveSequence();
    bool IsMenuShortcut(const QKeyEvent& e) const;

    void ShowError(const std::string& message);
    TSheetOptions SheetOptions() const;
    TDrawOptions GoOptions() const;
    void Reroll(TCharacterPart part);
    // A new character on screen, or the message drawn instead.
    void ShowGoResult(const TGoResult& result, const TSheetOptions& sheet);
    void FillCultureMenu();
    // Back, Forward, History and Keep as the history now allows.
    void UpdateHistoryActions();
    void BrowseList(TBrowseList list);
    void LoadCharacter(const std::string& path);
    // The sheet and the numerology page are shown from the page file, which Save As copies; the
    // browse and lookup pages are handed to the view as lines.
    void ShowCharacter(const TCharacter& character, const TSheetOptions& sheet);
    void ShowThroughPageFile(const TPage& page);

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
    bool FRestoreDone = false;
    bool FSaved = false;
    QString FCulture;
};
