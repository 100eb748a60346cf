#include <QApplication>

#include "ProgramIdentity.h"
#include "uTessarin.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    SetUpApplication();
    TfrmTessarin frmTessarin;
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        frmTessarin.SetStartupFile(arguments.at(1));
    frmTessarin.show();
    return app.exec();
}
