#pragma once
#include <QWidget>

#include <string>

#include "Character.h"
#include "GenerationLimits.h"

// The program's one window: options, commands, the view of the pages.
class TfrmTessarin : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmTessarin(QWidget* parent = nullptr);

    const std::string& DataDir() const { return FDataDir; }
    const TGenerationLimits& Limits() const { return FLimits; }
    bool FirstRestore() const { return FFirstRestore; }

    TCharacter CurrentCharacter{};

private:
    void FormCreate();

    std::string FDataDir;
    TGenerationLimits FLimits;
    bool FFirstRestore = false;
};
