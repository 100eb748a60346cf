#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QSettings;
class QWidget;

// The per-user settings are kept under this organisation's name (the cache and Qt's file dialogs
// follow it).
inline constexpr char SettingsOrganization[] = "Korvessa";

// The window state kept per user from one run to the next: the normal rectangle with the screen
// density it was saved at, the focused control and the stored options, all as text under
// Korvessa/Tessarin, group "Options". Restored once before the window first appears, saved at close.
class TFormStorage : public QObject
{
    Q_OBJECT

public:
    // One stored option, kept under Name ("rdoGender_ItemIndex") as the text Read gives.
    struct TStoredProp
    {
        QString Name;
        std::function<QString()> Read;
        std::function<void(const QString&)> Write;
    };

    explicit TFormStorage(QWidget* form);

    // Restored and saved in the order they were added.
    void AddStoredProp(TStoredProp prop);

    // Placement, options, the RestorePlacement signal, then the focus. A store that cannot be read
    // counts as empty, and then ETessarinError is thrown at the end; an option whose value cannot
    // be set leaves the others to come back, and its error is thrown at the end.
    void RestoreFormPlacement();
    // Does nothing unless a restore ran. Throws ETessarinError when the store cannot be written.
    void SaveFormPlacement();

    // The name stored for the focused control: the nearest named control around the focus widget,
    // so a radio item gives its group and a spin box's editor gives the spin box.
    QString ActiveControlName() const;

    // The text forms of the stored values; a text that is not valid gives 0 / nothing.
    static int IntegerOrZero(const QString& text);
    static std::optional<bool> Boolean(const QString& text);
    static QString BooleanText(bool value) { return value ? "True" : "False"; }

signals:
    void RestorePlacement();

private:
    void RestorePlacementRect(QSettings& settings);
    void RestoreActiveControl(const QString& name);
    int ScreenDensity() const;

    QWidget* FForm;
    std::vector<TStoredProp> FProps;
    bool FRestored = false;
};
