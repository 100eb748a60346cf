#include <QApplication>

#include "uTessarin.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tessarin");
    QApplication::setApplicationDisplayName("Tessarin");
    TfrmTessarin frmTessarin;
    frmTessarin.show();
    return app.exec();
}
