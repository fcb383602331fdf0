/*
 * Moves the program's shared connection back to the working database, and resolves and copies
 * database files. Reconnect first opens the default file in the application's folder, since the
 * preferences that may point elsewhere are read from it, and then switches to the file they name.
 * It works through the globals of DatabaseMethods, so whatever uses DB afterwards sees the new
 * connection.
 */
#include "mainwindow/WorkingDatabase.h"

#include "app/store/DatabaseMethods.h"
#include "framework/AppFolder.h"
#include "framework/DurableFile.h"
#include "framework/database/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

QString WorkingDatabase::LocationPath(const QString& fileLocation) {
    const QString text = fileLocation.trimmed();
    if (text.isEmpty())
        return {};
    const QUrl url(text);
    if (url.isLocalFile())
        return url.toLocalFile();
    return QUrl::fromPercentEncoding(text.toUtf8());
}

bool WorkingDatabase::Reconnect() {
    using namespace DatabaseMethods;
    DBClose();
    DBName = fw::AppFile(kDatabaseFileName);
    dbFile = DBName;
    Replica = false;
    if (!DBConnect())
        return false;
    auto rs = DB->SQLSelect(QStringLiteral("Select * FROM DBPreferences"));
    // Without a preferences row there is nowhere else to go, so the default file stays connected.
    if (!rs || rs->RecordCount() == 0)
        return true;
    rs->MoveFirst();
    const QString stored = LocationPath(rs->Field(QStringLiteral("fileLocation")).StringValue());
    rs->Close();
    // Canonical paths resolve links and "..", so another spelling of the file already open does
    // not cause a needless reconnect.
    if (stored.isEmpty() || !QFileInfo::exists(stored) ||
        QFileInfo(stored).canonicalFilePath() == QFileInfo(dbFile).canonicalFilePath())
        return true;
    // From here a failed connect returns false; it does not fall back to the default file.
    DBClose();
    dbFile = stored;
    return DBConnect();
}

bool WorkingDatabase::CopyDatabaseFile(const QString& from, const QString& to) {
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return true;
    const QString temporary = to + QStringLiteral(".saving");
    // QFile::copy refuses to overwrite, so a temporary file left by an interrupted copy would make
    // each later one fail.
    QFile::remove(temporary);
    if (!QFile::copy(from, temporary))
        return false;
    // Renamed over the old file: removing it first would leave no file under that name after a crash.
    if (!fw::RenameDurably(temporary, to).isEmpty()) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}
