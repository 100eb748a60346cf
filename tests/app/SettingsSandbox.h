#pragma once
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>
#include <memory>

// Puts the per-user settings store in a throw-away folder, so no test touches the user's own.
class TSettingsSandbox
{
public:
    TSettingsSandbox()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FDir.path());
    }

    static std::unique_ptr<QSettings> Open()
    {
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Korvessa",
                                           "Tessarin");
    }
    // The settings, and the history kept in the data folder.
    static void Clear()
    {
        const auto settings = Open();
        settings->clear();
        settings->sync();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/history").removeRecursively();
    }
    // Values of the window's group "Options".
    static void Write(const std::map<QString, QString>& values)
    {
        const auto settings = Open();
        for (const auto& [key, value] : values)
            settings->setValue("Options/" + key, value);
        settings->sync();
    }
    static QVariant Read(const QString& key) { return Open()->value("Options/" + key); }

private:
    QTemporaryDir FDir;
};
