#include "uTessarin.h"

#include "ProgramFile.h"
#include "ProgramPaths.h"
#include "Random.h"

TfrmTessarin::TfrmTessarin(QWidget* parent) : QWidget(parent)
{
    setObjectName("frmTessarin");
    setWindowTitle("Tessarin");
    resize(487, 433);
    FormCreate();
}

void TfrmTessarin::FormCreate()
{
    Randomize();
    FFirstRestore = true;
    const std::string program = ProgramFilePath();
    FDataDir = DataDirFor(program);
    FLimits = ReadGenerationLimits(SettingsFileFor(program));
}
