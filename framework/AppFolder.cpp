/*
 * Picks the application's folder, preferring a path that was set over the executable's folder, and
 * builds file paths on it.
 */
#include "AppFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace fw {
namespace {
QString& overridePath() {
    static QString p;
    return p;
}
} // namespace

QString ApplicationFolder() {
    if (!overridePath().isEmpty())
        return overridePath();
    // applicationDirPath needs an application object; before one exists the working directory
    // serves.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void SetApplicationFolder(const QString& path) { overridePath() = path; }

QString AppFile(const QString& name) { return QDir(ApplicationFolder()).filePath(name); }

} // namespace fw
