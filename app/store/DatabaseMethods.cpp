#include "app/store/DatabaseMethods.h"

#include "app/security/Security.h"
#include "app/store/DatabaseSchema.h"
#include "framework/AppFolder.h"
#include "framework/DurableFile.h"
#include "framework/database/Database.h"
#include "ui/texts/DialogStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>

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
HeldFileQuestion& heldQuestion() {
    static HeldFileQuestion q;
    return q;
}
ConnectResult g_lastResult = ConnectResult::NoFileSet;
QString g_lastError;
QString g_lastNotice;
QString g_passwordRefusal;
QString g_workingKey;
} // namespace

HeldFileQuestion SetHeldFileQuestion(HeldFileQuestion q) {
    HeldFileQuestion previous = std::move(heldQuestion());
    heldQuestion() = std::move(q);
    return previous;
}

PasswordPrompt SetPasswordPrompt(PasswordPrompt p) {
    PasswordPrompt previous = std::move(prompt());
    prompt() = std::move(p);
    return previous;
}

QString PasswordFileOf(const QString& databaseFile) {
    const QFileInfo info(QFileInfo(databaseFile).absoluteFilePath());
    const QString name = info.fileName() == kDatabaseFileName
                             ? kPasswordFileName
                             : QStringLiteral(".") + info.fileName() + kPasswordFileName;
    return info.absolutePath() + QLatin1Char('/') + name;
}

QString PendingPasswordFileOf(const QString& databaseFile) {
    return PasswordFileOf(databaseFile) + QStringLiteral("-pending");
}

QString StalePasswordFileOf(const QString& databaseFile) {
    return PasswordFileOf(databaseFile) + QStringLiteral("-stale");
}

bool IsPlainDatabaseFile(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

namespace {

QString emptyFileMsg(const QString& file) {
    return QStringLiteral("The file %1 is empty: it is not an Ardvels database. It was left as it is.")
        .arg(QDir::toNativeSeparators(file));
}

QString foreignFileMsg(const QString& file) {
    return QStringLiteral("The file %1 is not an Ardvels database: it does not hold the tables of one. It was left "
                          "as it is.")
        .arg(QDir::toNativeSeparators(file));
}

QString staleSetAsideMsg(const QString& file, const QString& setAside) {
    return QStringLiteral("The database %1 is not encrypted, so no password is needed to open it. The password file "
                          "beside it does not fit it and was set aside as %2.")
        .arg(QDir::toNativeSeparators(file), QFileInfo(setAside).fileName());
}

QByteArray fileContent(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString readOnlyRefusal(const QString& file) {
    return QStringLiteral("Nothing can be saved into %1: the file is read-only. Quit, make the file and its folder "
                          "writable, and start Ardvels again.")
        .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

QString joined(const QString& first, const QString& second) {
    return first.isEmpty() ? second : first + QStringLiteral("\n\n") + second;
}

QString native(const QString& file) {
    return QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
}

QString holderText(const fw::FileHolder& holder) {
    QString text = holder.Describe();
    if (holder.since.isValid())
        text += QStringLiteral(", since %1").arg(QLocale().toString(holder.since.toLocalTime(), QLocale::ShortFormat));
    return text;
}

QString heldRefusal(const QString& file, const fw::FileHolder& holder) {
    return QStringLiteral("Nothing can be saved into %1: another copy of Ardvels works on it (%2), and this copy "
                          "opened it read-only. Quit, and start Ardvels again once the other copy has closed it.")
        .arg(native(file), holderText(holder));
}

QString takenOverMsg(const QString& file, const fw::FileHolder& holder) {
    return QStringLiteral("The database %1 was still marked as open in a copy of Ardvels (%2), which no longer runs "
                          "(it may have been stopped or crashed). This copy has taken the database over; what that "
                          "copy had not saved is not in it.")
        .arg(native(file), holderText(holder));
}

QString unwritableFolderRefusal(const QString& file, const QString& why) {
    return QStringLiteral("Nothing can be saved into %1: its folder %2 cannot be written (%3), so the database opened "
                          "read-only. Quit, make the folder writable for you, and start Ardvels again.")
        .arg(native(file), QDir::toNativeSeparators(QFileInfo(file).absolutePath()), why);
}

// Takes the file's hold. False when the person chose not to open a file another program holds;
// refusal is then set to what saving is refused with, when it opens read-only.
bool holdFile(fw::Database& db, QString& refusal, QString& notice) {
    fw::FileHolder holder;
    QString why;
    switch (db.HoldFile(&holder, &why)) {
    case fw::FileHold::Result::Held:
        return true;
    // A folder that takes no lock file cannot be written either: the file opens read-only, and
    // the person is told it is the folder, not the file.
    case fw::FileHold::Result::Unlockable:
        refusal = unwritableFolderRefusal(db.DatabaseFile(), why);
        notice = joined(notice, refusal);
        return true;
    case fw::FileHold::Result::TakenOver:
        notice = takenOverMsg(db.DatabaseFile(), holder);
        return true;
    case fw::FileHold::Result::HeldElsewhere:
        break;
    }
    if (heldQuestion() && !heldQuestion()(HeldElsewhereMessage(db.DatabaseFile(), holder)))
        return false;
    refusal = heldRefusal(db.DatabaseFile(), holder);
    return true;
}

bool renameOver(const QString& from, const QString& to) {
    return fw::RenameDurably(from, to).isEmpty();
}

// Not plain, yet whole pages of what reads as cipher text: a text file, a folder or a file of
// another program is not taken for an encrypted database, and asks for no password.
bool mayBeEncrypted(const QString& file) {
    const QFileInfo info(file);
    if (!info.isFile() || info.size() == 0 || info.size() % 512 != 0 || IsPlainDatabaseFile(file))
        return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // A page of cipher text holds nearly every byte value; text holds well under half of them.
    const QByteArray page = f.read(4096);
    bool seen[256] = {};
    int distinct = 0;
    for (const char c : page)
        if (!seen[static_cast<unsigned char>(c)]) {
            seen[static_cast<unsigned char>(c)] = true;
            ++distinct;
        }
    return distinct > (page.size() >= 4096 ? 200 : 128);
}

QString passwordRefusedMsg(const QString& file) {
    return QStringLiteral("The password does not open the file %1 (or it is not an Ardvels file). It was not "
                          "opened, and nothing was changed.")
        .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

QString noPasswordMsg(const QString& file) {
    return QStringLiteral("The file %1 is encrypted, and no password was given. It was not opened, and nothing "
                          "was changed.")
        .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

} // namespace

void NoteWorkingKey(const QString& key) {
    g_workingKey = key;
}

void UseWorkingKey(fw::Database& db) {
    db.SetEncryptionKey(g_workingKey);
}

OtherFileOpen ConnectOtherFile(fw::Database& db) {
    OtherFileOpen out;
    const QString file = db.DatabaseFile();
    db.Close();
    const auto tryKey = [&db](const QString& key) {
        db.SetEncryptionKey(key);
        return db.Connect();
    };
    if (!mayBeEncrypted(file)) {
        out.result = tryKey(QString()) ? OtherFileOpen::Connected : OtherFileOpen::NotOpened;
        out.underWorkingKey = g_workingKey.isEmpty();
        return out;
    }
    if (!g_workingKey.isEmpty() && tryKey(g_workingKey)) {
        out.result = OtherFileOpen::Connected;
        out.underWorkingKey = true;
        return out;
    }
    // A replica open in place of the working database may hold a key of its own.
    if (Replica && DB && DB.get() != &db && DB->IsConnected()) {
        db.UseEncryptionKeyOf(*DB);
        if (db.Connect()) {
            out.result = OtherFileOpen::Connected;
            return out;
        }
    }
    const QString typed = prompt() ? prompt()() : QString();
    if (typed.isEmpty()) {
        db.SetEncryptionKey(QString());
        out.result = OtherFileOpen::PasswordRefused;
        out.message = noPasswordMsg(file);
        return out;
    }
    if (tryKey(typed)) {
        out.result = OtherFileOpen::Connected;
        return out;
    }
    db.SetEncryptionKey(QString());
    out.result = OtherFileOpen::PasswordRefused;
    out.message = passwordRefusedMsg(file);
    return out;
}

bool BringToWorkingKey(fw::Database& db) {
    return g_workingKey.isEmpty() ? db.Decrypt() : db.Encrypt(g_workingKey);
}

QString LastPasswordRefusal() {
    return g_passwordRefusal;
}

ConnectResult TryDBConnect() {
    DB = std::make_unique<fw::Database>();
    g_lastError.clear();
    g_lastNotice.clear();
    g_passwordRefusal.clear();
    if (dbFile.isEmpty()) {
        g_lastResult = ConnectResult::NoFileSet;
        return g_lastResult;
    }
    DB->SetDatabaseFile(dbFile);
    QString heldRefusal;
    if (QFileInfo(dbFile).isFile() && !holdFile(*DB, heldRefusal, g_lastNotice)) {
        Connected = false;
        g_lastResult = ConnectResult::HeldElsewhere;
        return g_lastResult;
    }
    if (Replica) {
        // No password file goes with a replica: an encrypted one opens under a key the program
        // holds, else under the password asked for it.
        const OtherFileOpen open = ConnectOtherFile(*DB);
        Connected = open.result == OtherFileOpen::Connected;
        if (!Connected) {
            g_lastResult = QFileInfo::exists(dbFile) ? ConnectResult::OpenFailed : ConnectResult::FileMissing;
            g_lastError = open.message.isEmpty() ? DB->ErrorMessage() : open.message;
            g_passwordRefusal = open.message;
            return g_lastResult;
        }
        g_lastResult = ConnectResult::Connected;
        // A damaged replica is read only, as the working database is: not even the indexes go in.
        if (!DB->QuickCheck())
            g_lastNotice = joined(g_lastNotice, DamagedDatabaseMessage(dbFile, DB->CheckFindings()));
        else if (!heldRefusal.isEmpty())
            DB->RefuseWrites(heldRefusal);
        else
            DatabaseSchema::EnsureLookupIndexes(*DB);
        return g_lastResult;
    }
    const QFileInfo info(dbFile);
    // An empty file would open as an empty database, and the upgrade would write into it.
    if (info.isFile() && info.size() == 0) {
        Connected = false;
        g_lastResult = ConnectResult::NotWorkingDatabase;
        g_lastError = emptyFileMsg(dbFile);
        return g_lastResult;
    }
    // The header tells a plain file from an encrypted one. A password file beside a plain file
    // (left by an interrupted decrypt, or copied in) is never used as its key: that would lock
    // the person out of a file that needs none.
    const bool plain = IsPlainDatabaseFile(dbFile);
    const QString passwordFile = PasswordFileOf(dbFile);
    const QString pending = PendingPasswordFileOf(dbFile);
    QString keyFile;
    QString key;
    if (!plain) {
        if (QFileInfo::exists(passwordFile))
            keyFile = passwordFile;
        else if (QFileInfo::exists(pending))
            keyFile = pending; // an encryption stopped between the swap and the password file's rename
    }
    if (!keyFile.isEmpty()) {
        const QString typed = prompt() ? prompt()() : QString();
        key = Security::DecryptPW(typed, fileContent(keyFile));
        DB->SetEncryptionKey(key);
    }
    Connected = DB->Connect();
    if (!Connected) {
        g_lastResult = QFileInfo::exists(dbFile) ? ConnectResult::OpenFailed : ConnectResult::FileMissing;
        g_lastError = DB->ErrorMessage();
        return g_lastResult;
    }
    if (!DatabaseSchema::HasWorkingTables(*DB)) {
        DB->Close();
        Connected = false;
        g_lastResult = ConnectResult::NotWorkingDatabase;
        g_lastError = foreignFileMsg(dbFile);
        return g_lastResult;
    }
    g_lastResult = ConnectResult::Connected;
    NoteWorkingKey(key);
    // Before anything is written (the lookup indexes, an upgrade, the person's work): a damaged
    // file stays open for reading only, so the person can see what is there and copy it away.
    if (!Replica) {
        if (!DB->QuickCheck())
            g_lastNotice = joined(g_lastNotice, DamagedDatabaseMessage(dbFile, DB->CheckFindings()));
        else if (DB->IsReadOnly()) {
            DB->RefuseWrites(readOnlyRefusal(dbFile));
            g_lastNotice = joined(g_lastNotice, ReadOnlyDatabaseMessage(dbFile));
        }
    }
    if (!heldRefusal.isEmpty() && DB->WriteRefusal().isEmpty())
        DB->RefuseWrites(heldRefusal);
    // The other copy's files are its own while it works.
    if (keyFile == pending && heldRefusal.isEmpty())
        renameOver(pending, passwordFile);
    if (plain && QFileInfo::exists(passwordFile) && heldRefusal.isEmpty()) {
        const QString setAside = StalePasswordFileOf(dbFile);
        if (renameOver(passwordFile, setAside))
            g_lastNotice = joined(g_lastNotice, staleSetAsideMsg(dbFile, setAside));
    }
    // Selecting or saving a task looks it up by ID; without an index that scans every task.
    if (DB->WriteRefusal().isEmpty())
        DatabaseSchema::EnsureLookupIndexes(*DB);
    return g_lastResult;
}

void RemoveStaleCopies(const QString& databaseFile) {
    const QFileInfo info(QFileInfo(databaseFile).absoluteFilePath());
    // The engine's copies are named ".<name>.XXXXXX" beside the file; the backup's ".AVPreEncrypt.XXXXXX".
    const auto removeMatching = [](const QString& folder, const QString& prefix) {
        QDir dir(folder);
        const QString copy = prefix + QStringLiteral("??????");
        const QStringList names =
            dir.entryList({copy, copy + QStringLiteral("-journal")}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : names)
            dir.remove(name);
    };
    removeMatching(info.absolutePath(), QStringLiteral(".") + info.fileName() + QLatin1Char('.'));
    const QString appFolder = QFileInfo(fw::AppFile(kDatabaseFileName)).absolutePath();
    removeMatching(appFolder, QStringLiteral(".AVPreEncrypt."));
    // The archive changes key with the working database; a copy of it left by a stopped run may be plain.
    removeMatching(appFolder, QStringLiteral(".") + kArchiveFileName + QLatin1Char('.'));
    if (IsPlainDatabaseFile(info.absoluteFilePath()))
        QFile::remove(PendingPasswordFileOf(info.absoluteFilePath()));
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
QString LastConnectNotice() {
    return g_lastNotice;
}

QString DamagedDatabaseMessage(const QString& file, const QString& findings) {
    return QStringLiteral("Database Read Error. The database %1 is damaged: parts of it cannot be read, so what "
                          "Ardvels shows of it may be incomplete. Ardvels writes nothing into it. Quit, copy the file "
                          "away as it is, and put back a copy from your backup.\nThe check found: %2")
        .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()), findings);
}

QString ReadOnlyDatabaseMessage(const QString& file) {
    return QStringLiteral("The database %1 is read-only: you can look at its projects, but nothing you change can be "
                          "saved. To work in it, quit, make the file and its folder writable, and start Ardvels again.")
        .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

QString HeldElsewhereMessage(const QString& file, const fw::FileHolder& holder) {
    QString message =
        holder.pid > 0 ? QStringLiteral("The database %1 is open in another copy of Ardvels (%2).")
                             .arg(native(file), holderText(holder))
        : holder.user.isEmpty()
            ? QStringLiteral("The database %1 is open in another copy of Ardvels.").arg(native(file))
            : QStringLiteral("The database %1 is open in a copy of Ardvels of user %2.").arg(native(file), holder.user);
    if (!holder.host.isEmpty() && holder.host != QSysInfo::machineHostName())
        message += QStringLiteral(" If Ardvels no longer runs on %1, remove the file %2 and start again.")
                       .arg(holder.host, native(fw::FileHold::LockFileOf(file)));
    return message;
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
    // Made with NewOnly, so no other copy can have it yet.
    DB->HoldFile();
    DBName = path;
    dbFile = path;
    NoteWorkingKey(QString());
    // The new file is connected already; connecting afresh would refuse it for having no tables yet.
    Connected = DB->IsConnected();
    if (!Connected)
        return {CreateResult::ConnectFailed, DialogStrings::DBConnectErrorStr(), DB->ErrorMessage()};
    // A table that could not be made does not hold back the others: they are committed all the same.
    const bool allTables = DatabaseSchema::CreateTables(*DB);
    if (!DB->Commit() || !allTables)
        return {CreateResult::CreateFailed, DialogStrings::DBCreationErrorStr(), DB->ErrorMessage()};
    DatabaseSchema::EnsureLookupIndexes(*DB);
    return {};
}

} // namespace DatabaseMethods
