#include "ProgramIdentity.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "FormStorage.h"
#include "ModalUi.h"

namespace {
// The desktop entry's name without ".desktop", as Wayland matches a window to it.
constexpr char DesktopFileName[] = "com.korvessa.Tessarin";
constexpr char IconResource[] = ":/icons/com.korvessa.Tessarin.svg";
constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
} // namespace

void SetUpApplication()
{
    QApplication::setApplicationName(ApplicationTitle);
    QApplication::setApplicationDisplayName(ApplicationTitle);
    QApplication::setOrganizationName(SettingsOrganization);
    QGuiApplication::setDesktopFileName(DesktopFileName);
    QApplication::setWindowIcon(ProgramIcon());
}

QIcon ProgramIcon()
{
    QSvgRenderer svg(QString::fromLatin1(IconResource));
    QIcon icon;
    for (const int size : IconSizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
