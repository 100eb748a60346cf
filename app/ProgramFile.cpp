/*
 * Finds the running program's path with symlinks resolved, or its plain absolute path when
 * resolving yields nothing.
 */
#include "ProgramFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

std::string ProgramFilePath()
{
    const QFileInfo info(QCoreApplication::applicationFilePath());
    const QString resolved = info.canonicalFilePath();
    return QFile::encodeName(resolved.isEmpty() ? info.absoluteFilePath() : resolved).toStdString();
}
