#pragma once
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

class QPrinter;
class QWidget;

// The caption of every box the program shows.
inline constexpr char ApplicationTitle[] = "Tessarin";
// The per-user settings are kept under this organisation's name (the cache and Qt's file dialogs
// follow it).
inline constexpr char SettingsOrganization[] = "Korvessa";

// A file dialog's settings, kept by the window from one use to the next.
struct TFileDialog
{
    enum TKind
    {
        dkOpen,
        dkSave
    };
    TKind Kind = dkOpen;
    QString Title;
    // "Description|pattern" pairs, separated by "|" as well.
    QString Filter;
    // Added to a chosen name that has no extension; empty adds nothing.
    QString DefaultExt;
    bool OverwritePrompt = false;
    // The name chosen the time before; the next use starts from it.
    QString FileName;
};

// "HTML Files|*.htm?" as Qt writes it: "HTML Files (*.htm?)". With a default extension the
// patterns match, a pattern of it leads them: "HTML Files (*.html *.htm?)".
QStringList QtNameFilters(const QString& filter, const QString& defaultExt = {});

// Every modal box and dialog of the window goes through here, so that tests can answer them.
class TModalUi
{
public:
    TModalUi() = default;
    virtual ~TModalUi() = default;
    TModalUi(const TModalUi&) = delete;
    TModalUi& operator=(const TModalUi&) = delete;

    // A box captioned "Tessarin" with the text and one OK button.
    virtual void ShowMessageBox(const std::string& text) = 0;
    // The standard error box: the error's message with an error icon and OK.
    virtual void ShowErrorBox(const std::string& message) = 0;
    // The typed text (at most 255 characters), empty when cancelled.
    virtual QString InputBox(const QString& caption, const QString& prompt) = 0;
    // True when a file was chosen; its name is then in dialog.FileName.
    virtual bool Execute(TFileDialog& dialog) = 0;
    // A list to choose one item of, current selected at first: the index chosen, nothing when
    // cancelled.
    virtual std::optional<int> ChooseItem(const QString& caption, const QStringList& items, int current) = 0;
    // The system's print dialog: true when the user chose to print, on the printer as set there.
    virtual bool ExecutePrintDialog(QPrinter& printer) = 0;
};

// The real boxes and dialogs, modal to the owner window.
class TWidgetModalUi : public TModalUi
{
public:
    explicit TWidgetModalUi(QWidget* owner) : FOwner(owner) {}

    void ShowMessageBox(const std::string& text) override;
    void ShowErrorBox(const std::string& message) override;
    QString InputBox(const QString& caption, const QString& prompt) override;
    bool Execute(TFileDialog& dialog) override;
    std::optional<int> ChooseItem(const QString& caption, const QStringList& items, int current) override;
    bool ExecutePrintDialog(QPrinter& printer) override;

private:
    QWidget* FOwner;
};

// The input box's most characters.
inline constexpr int InputBoxMaxLength = 255;
