#include "FormStorage.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <exception>

#include "Errors.h"

namespace {
// Every value is text in the group "Options" of Korvessa/Tessarin; the placement is decimal text.
constexpr char ActiveControlKey[] = "Options/ActiveControl";
constexpr char LeftKey[] = "Options/Left";
constexpr char TopKey[] = "Options/Top";
constexpr char WidthKey[] = "Options/Width";
constexpr char HeightKey[] = "Options/Height";
constexpr char DensityKey[] = "Options/PixelsPerInch";

QSettings OpenSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, SettingsOrganization, "Tessarin");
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

std::optional<int> Integer(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<int> Stored(const QSettings& settings, const char* key)
{
    return Integer(settings.value(key).toString());
}
} // namespace

TFormStorage::TFormStorage(QWidget* form) : QObject(form), FForm(form) {}

void TFormStorage::AddStoredProp(TStoredProp prop)
{
    FProps.push_back(std::move(prop));
}

int TFormStorage::IntegerOrZero(const QString& text)
{
    return Integer(text).value_or(0);
}

std::optional<bool> TFormStorage::Boolean(const QString& text)
{
    if (text.compare("True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare("False", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

int TFormStorage::ScreenDensity() const
{
    const QScreen* screen = FForm->screen() ? FForm->screen() : QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

void TFormStorage::RestoreFormPlacement()
{
    FRestored = true;
    QSettings settings = OpenSettings();
    // An unreadable store holds nothing: the window still comes up, and the restore event (which
    // opens the command-line character) still runs, before the error is told.
    RestorePlacementRect(settings);
    // One bad value must not keep the other options from coming back: the first error is told
    // once the window is restored.
    std::exception_ptr failed;
    for (const TStoredProp& prop : FProps) {
        try {
            if (const QString key = "Options/" + prop.Name; settings.contains(key))
                prop.Write(settings.value(key).toString());
        } catch (...) {
            if (!failed)
                failed = std::current_exception();
        }
    }
    emit RestorePlacement();
    RestoreActiveControl(settings.value(ActiveControlKey).toString());
    CheckStatus(settings, "read");
    if (failed)
        std::rethrow_exception(failed);
}

void TFormStorage::RestorePlacementRect(QSettings& settings)
{
    const std::optional<int> left = Stored(settings, LeftKey), top = Stored(settings, TopKey),
                             width = Stored(settings, WidthKey), height = Stored(settings, HeightKey);
    const std::optional<int> density = Stored(settings, DensityKey);
    if (left && top && width && height && *width > 0 && *height > 0 && density == ScreenDensity()) {
        FForm->setWindowState(FForm->windowState() &
                              ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
        FForm->setGeometry(*left, *top, *width, *height);
        return;
    }
    const QScreen* screen = FForm->screen() ? FForm->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(), FForm->frameGeometry().size());
    frame.moveCenter(screen->availableGeometry().center());
    FForm->move(frame.topLeft());
}

void TFormStorage::RestoreActiveControl(const QString& name)
{
    if (name.isEmpty())
        return;
    QWidget* control = FForm->findChild<QWidget*>(name);
    if (!control)
        return;
    // A control that cannot take the focus itself passes it to its first child that can (a radio
    // group to its selected item).
    QWidget* target = control;
    if (!(control->focusPolicy() & Qt::TabFocus)) {
        target = nullptr;
        for (QWidget* next = control->nextInFocusChain(); next != control && !target;
             next = next->nextInFocusChain())
            if (control->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus))
                target = next;
    }
    if (target && target->isEnabled() && target->isVisibleTo(FForm))
        target->setFocus(Qt::OtherFocusReason);
}

QString TFormStorage::ActiveControlName() const
{
    for (const QWidget* w = FForm->focusWidget(); w && w != FForm; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith("qt_"))
            return name;
    }
    return {};
}

void TFormStorage::SaveFormPlacement()
{
    if (!FRestored)
        return;
    QSettings settings = OpenSettings();
    const QRect normal = FForm->normalGeometry().isValid() ? FForm->normalGeometry() : FForm->geometry();
    settings.setValue(LeftKey, QString::number(normal.left()));
    settings.setValue(TopKey, QString::number(normal.top()));
    settings.setValue(WidthKey, QString::number(normal.width()));
    settings.setValue(HeightKey, QString::number(normal.height()));
    settings.setValue(DensityKey, QString::number(ScreenDensity()));
    settings.setValue(ActiveControlKey, ActiveControlName());
    for (const TStoredProp& prop : FProps)
        settings.setValue("Options/" + prop.Name, prop.Read());
    settings.sync();
    CheckStatus(settings, "write");
}
