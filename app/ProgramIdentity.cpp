#include "ProgramIdentity.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#ifndef Q_OS_WIN
#include <QSvgRenderer>
#endif

#include "ModalUi.h"

namespace {
// The desktop entry's name without ".desktop", as Wayland matches a window to it.
constexpr char DesktopFileName[] = "com.korvessa.Tessarin";
#ifdef Q_OS_WIN
// The sizes Windows asks for, drawn beforehand from the SVG as the program file's icon is
// (scripts/windows/make-icon.py): Qt Svg is not built for Windows here.
constexpr int IconSizes[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};
#else
constexpr char IconResource[] = ":/icons/com.korvessa.Tessarin.svg";
constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
#endif

// The program's icon, drawn from the same SVG the desktop shows, at the sizes windows ask for.
QIcon ProgramIcon()
{
    QIcon icon;
#ifdef Q_OS_WIN
    for (const int size : IconSizes)
        icon.addFile(QStringLiteral(":/icons/tessarin-%1.png").arg(size), QSize(size, size));
#else
    QSvgRenderer svg(QString::fromLatin1(IconResource));
    for (const int size : IconSizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
#endif
    return icon;
}
} // namespace

void SetUpApplication()
{
    QApplication::setApplicationName(ApplicationTitle);
    QApplication::setApplicationDisplayName(ApplicationTitle);
    QApplication::setOrganizationName(SettingsOrganization);
    QGuiApplication::setDesktopFileName(DesktopFileName);
    QApplication::setWindowIcon(ProgramIcon());
}
