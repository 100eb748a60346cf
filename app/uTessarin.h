#pragma once
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "BrowsePages.h"
#include "Character.h"
#include "GenerationLimits.h"
#include "ModalUi.h"
#include "NameDatabase.h"
#include "Page.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class TButton;
class TFormStorage;
class TGroupBox;
class THtmlView;
class TRadioGroup;
class TSpinEdit;

// The program's one window: options, commands, the view of the pages.
class TfrmTessarin : public QWidget
{
    Q_OBJECT

public:
    // The modal UI defaults to the real boxes and dialogs.
    explicit TfrmTessarin(std::unique_ptr<TModalUi> modalUi = nullptr, QWidget* parent = nullptr);
    ~TfrmTessarin() override;

    const std::string& DataDir() const { return FDataDir; }
    // Tests point the window at a database of their own.
    void SetDataDir(std::string dataDir) { FDataDir = std::move(dataDir); }
    // The character file named on the command line, opened when the window is first shown.
    void SetStartupFile(const QString& fileName) { FStartupFile = fileName; }
    // The program's path with ".html" for its extension, worked out each time.
    static std::string PageFile();
    const TGenerationLimits& Limits() const { return FLimits; }
    bool FirstRestore() const { return FFirstRestore; }

    TModalUi& ModalUi() { return *FModalUi; }
    void SetModalUi(std::unique_ptr<TModalUi> modalUi);
    // The fixed-text messages for the core, each shown once per command.
    IMessages& Messages() { return FModalUi->Messages(); }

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

    TFileDialog dlgSave;
    TFileDialog dlgOpenChar;
    TFileDialog dlgSaveChar;

    TFormStorage* sysStorage = nullptr;

    TCharacter CurrentCharacter{};

    // The database routines as the window's commands use them: the current DataDir, and the
    // window's messages.
    void PickFirstName(const std::string& genderPrefix, TNameSlot& slot);
    void FindFirstName(std::string_view name, const std::string& genderPrefix, TNameSlot& slot);
    void PickSurname(TNameSlot& slot);
    void FindSurname(std::string_view name, TNameSlot& slot);
    static std::string PickRandomLine(const std::string& path);
    std::string GetNumerology(std::string_view text);
    // Builds the sheet of record with the options as they are now and shows it through the page file.
    void ShowCharacter(const TCharacter& record);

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
    TNameDatabase Database();
    void BrowseList(TBrowseList list);
    void ShowThroughPageFile(const TPage& page);

    std::unique_ptr<TModalUi> FModalUi;
    std::string FDataDir;
    TGenerationLimits FLimits;
    bool FFirstRestore = false;
    QString FStartupFile;
    bool FRestoreDone = false;
    bool FSaved = false;
};
