#include "app/store/DatabaseMethods.h"

#include "app/store/DatabaseSchema.h"
#include "app/store/avEncryptDecrypt.h"
#include "framework/AppFolder.h"
#include "framework/database/Database.h"
#include "ui/texts/DialogStrings.h"

#include <QFileInfo>

namespace DatabaseMethods {

std::unique_ptr<fw::Database> DB;
QString dbFile;
QString DBName;
bool Connected = false;
bool Replica = false;
bool IsRemote = false;
bool AVEncrypt = false;
QString projectID;
QPointer<ArdvelsWindow> w;
ArdvelPtr av;

namespace {
PasswordPrompt& prompt() {
    static PasswordPrompt p;
    return p;
}
ConnectResult g_lastResult = ConnectResult::NoFileSet;
QString g_lastError;
} // namespace

PasswordPrompt SetPasswordPrompt(PasswordPrompt p) {
    PasswordPrompt previous = std::move(prompt());
    prompt() = std::move(p);
    return previous;
}

ConnectResult TryDBConnect() {
    DB = std::make_unique<fw::Database>();
    g_lastError.clear();
    if (dbFile.isEmpty()) {
        g_lastResult = ConnectResult::NoFileSet;
        return g_lastResult;
    }
    DB->SetDatabaseFile(dbFile);
    // The password file is looked for in the application's folder, whichever file is opened.
    if (!Replica && QFileInfo::exists(fw::AppFile(kPasswordFileName))) {
        const QString typed = prompt() ? prompt()() : QString();
        DB->SetEncryptionKey(avEncryptDecrypt().DecryptPW(typed));
    }
    Connected = DB->Connect();
    if (Connected) {
        g_lastResult = ConnectResult::Connected;
        // Selecting or saving a task looks it up by ID; without an index that scans every task.
        DatabaseSchema::EnsureLookupIndexes(*DB);
    } else {
        g_lastResult = QFileInfo::exists(dbFile) ? ConnectResult::OpenFailed : ConnectResult::FileMissing;
        g_lastError = DB->ErrorMessage();
    }
    return g_lastResult;
}

bool DBConnect() {
    return TryDBConnect() == ConnectResult::Connected;
}
ConnectResult LastConnectResult() {
    return g_lastResult;
}
QString LastConnectError() {
    return g_lastError;
}

QString NoDatabaseFileTitle() {
    return QStringLiteral("Could Not Connect To Ardvels Database");
}

QString NoDatabaseFileMessage() {
    return QStringLiteral("Cannot find the Database ") + DBName +
           QStringLiteral(". Press OK to proceed to create a new one.");
}

void DBClose() {
    if (DB)
        DB->Close();
    DB.reset();
}

CreateDatabaseResult CreateDatabase() {
    const QString path = fw::AppFile(kDatabaseFileName);
    DB = std::make_unique<fw::Database>(path);
    // A file that is there but would not open (a wrong password, damage) is the user's data:
    // never make a database over it.
    if (QFileInfo::exists(path))
        return {CreateResult::FileExists, DialogStrings::DBCreationErrorStr(), QString()};
    if (!DB->CreateDatabaseFile())
        return {CreateResult::CreateFailed, DialogStrings::DBCreationErrorStr(), DB->ErrorMessage()};
    DBName = path;
    dbFile = path;
    if (!DBConnect())
        return {CreateResult::ConnectFailed, DialogStrings::DBConnectErrorStr(), LastConnectError()};
    // A table that could not be made does not hold back the others: they are committed all the same.
    const bool allTables = DatabaseSchema::CreateTables(*DB);
    if (!DB->Commit() || !allTables)
        return {CreateResult::CreateFailed, DialogStrings::DBCreationErrorStr(), DB->ErrorMessage()};
    DatabaseSchema::EnsureLookupIndexes(*DB);
    return {};
}

} // namespace DatabaseMethods
