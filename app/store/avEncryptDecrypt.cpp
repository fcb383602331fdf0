#include "app/store/avEncryptDecrypt.h"

#include "app/security/Security.h"
#include "app/store/DatabaseMethods.h"
#include "framework/AppFolder.h"
#include "framework/DurableFile.h"
#include "framework/database/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString notConnectedMsg() {
    return QStringLiteral("The working database is not open.");
}

std::function<void(const QString&)>& stepHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

void reached(const QString& step) {
    if (stepHook())
        stepHook()(step);
}

// Sets renameError to why it failed.
bool renameOver(const QString& from, const QString& to, QString* renameError = nullptr) {
    const QString error = fw::RenameDurably(from, to);
    if (renameError)
        *renameError = error;
    return error.isEmpty();
}

QString archiveFailedMsg(const fw::Database& archive, const QString& what) {
    return QStringLiteral("The archive database %1 could not be %2: %3. Nothing was changed.")
        .arg(QDir::toNativeSeparators(archive.DatabaseFile()), what, archive.FailureReason());
}

QString native(const QString& file) {
    return QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
}

QString clause(const QString& why) {
    return why.endsWith(QLatin1Char('.')) ? why.chopped(1) : why;
}

// What failed, the file it was done to, and how the file stays.
QString notEncryptedMsg(const QString& file, const QString& why) {
    return QStringLiteral("The database %1 was not encrypted: %2. It stays as it was, without a password.")
        .arg(native(file), clause(why));
}
QString notDecryptedMsg(const QString& file, const QString& why) {
    return QStringLiteral("The database %1 was not decrypted: %2. It stays encrypted under its password.")
        .arg(native(file), clause(why));
}

// Puts the archive back under the key it had when a later step fails; true when nothing is left to say.
bool restoreArchive(fw::Database* archive, const QString& key) {
    return !archive || (key.isEmpty() ? archive->Decrypt() : archive->Encrypt(key));
}

} // namespace

avEncryptDecrypt::avEncryptDecrypt(MessageSink messages) : m_messages(std::move(messages)) {}

QString avEncryptDecrypt::openFile() {
    const fw::Database* db = DatabaseMethods::DB.get();
    return db && !db->DatabaseFile().isEmpty() ? db->DatabaseFile() : fw::AppFile(DatabaseMethods::kDatabaseFileName);
}

QString avEncryptDecrypt::PasswordFilePath() {
    return DatabaseMethods::PasswordFileOf(openFile());
}
QString avEncryptDecrypt::BackupFilePath() {
    return fw::AppFile(QStringLiteral("AVPreEncrypt.rsd"));
}

void avEncryptDecrypt::SetStepHook(std::function<void(const QString&)> hook) {
    stepHook() = std::move(hook);
}

QString avEncryptDecrypt::AlreadyEncryptedMsg() {
    return QStringLiteral("This Ardvels archive has already been encrypted. Operation cannot be performed.");
}
QString avEncryptDecrypt::BackupNoticeMsg() {
    return QStringLiteral("A backup copy of the Ardvels DB will be saved as AVPreEncrypt.rsd. Store this file in a "
                          "safe, secure location. This operation may take some time for larger databases.");
}
QString avEncryptDecrypt::EncryptedMsg() {
    return QStringLiteral("Database successfully encrypted");
}
QString avEncryptDecrypt::NoPasswordFileMsg() {
    return QStringLiteral(
        "A password file does not exist. The password file has been deleted, or the database is not encrypted.");
}
QString avEncryptDecrypt::WrongPasswordMsg() {
    return QStringLiteral("Wrong password.");
}
QString avEncryptDecrypt::DecryptedMsg() {
    return QStringLiteral("Successfully decrypted database.");
}
QString avEncryptDecrypt::PasswordTooShortMsg() {
    return QStringLiteral("The password must be at least %1 characters long.").arg(kMinimumPasswordLength);
}

void avEncryptDecrypt::tell(const QString& message) const {
    if (m_messages)
        m_messages(message);
}

bool avEncryptDecrypt::AVDBEncrypt(const QString& password) {
    if (password.toUcs4().size() < kMinimumPasswordLength) {
        tell(PasswordTooShortMsg());
        return false;
    }
    if (!EncryptPW(password))
        return false;
    if (!EncryptAVDB(password)) {
        // The pending file goes only while the file is still plain; beside an encrypted file it
        // is the one thing that opens it.
        if (DatabaseMethods::IsPlainDatabaseFile(openFile()))
            QFile::remove(DatabaseMethods::PendingPasswordFileOf(openFile()));
        return false;
    }
    tell(EncryptedMsg());
    return true;
}

bool avEncryptDecrypt::EncryptPW(const QString& password) {
    const QString file = openFile();
    const QString path = PasswordFilePath();
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink() ||
        (QFileInfo::exists(file) && !DatabaseMethods::IsPlainDatabaseFile(file))) {
        tell(AlreadyEncryptedMsg());
        return false;
    }
    const QByteArray verifier = Security::EncryptPW(password);
    // n + 15 bytes; anything else means the cipher is not there, and an empty file is no key at all.
    if (verifier.size() != password.toUtf8().size() + 15) {
        tell(notEncryptedMsg(file,
                             QStringLiteral("its password file cannot be written, as the cipher is not available")));
        return false;
    }
    // A pending file beside a plain file is what an interrupted run left; it opens nothing.
    const QString pending = DatabaseMethods::PendingPasswordFileOf(file);
    QFile::remove(pending);
    QFile out(pending);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) {
        tell(notEncryptedMsg(
            file,
            QStringLiteral("its password file %1 cannot be written (%2)").arg(native(pending), out.errorString())));
        return false;
    }
    QString error;
    if (out.write(verifier) != verifier.size() || !out.flush())
        error = out.errorString();
    out.close();
    // On the disk before the database is swapped: an encrypted file beside an empty password file
    // would open for nobody.
    if (error.isEmpty())
        error = fw::SyncFile(pending);
    if (!error.isEmpty()) {
        QFile::remove(pending);
        tell(notEncryptedMsg(
            file, QStringLiteral("its password file %1 cannot be written (%2)").arg(native(pending), error)));
        return false;
    }
    return true;
}

QString avEncryptDecrypt::DecryptPW(const QString& password) {
    QByteArray content;
    QString path = PasswordFilePath();
    if (!QFileInfo::exists(path))
        path = DatabaseMethods::PendingPasswordFileOf(openFile());
    QFile file(path);
    if (!file.exists())
        tell(NoPasswordFileMsg());
    else if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    return Security::DecryptPW(password, content);
}

bool avEncryptDecrypt::writeBackup(const QString& source) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        tell(notEncryptedMsg(
            source,
            QStringLiteral("the backup copy %1 cannot be made (%2)").arg(native(BackupFilePath()), in.errorString())));
        return false;
    }
    // Written owner-only beside its final name, then renamed over an older backup.
    const QFileInfo target(BackupFilePath());
    QTemporaryFile out(target.absolutePath() + QStringLiteral("/.AVPreEncrypt.XXXXXX"));
    bool ok = out.open();
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    // A backup it replaces keeps the permissions its owner had given it.
    const QFileDevice::Permissions permissions = target.exists() ? target.permissions() : kOwnerOnly;
    ok = ok && out.flush() && out.setPermissions(permissions);
    QString error = ok ? QString() : out.errorString();
    if (ok) {
        out.close();
        error = fw::RenameDurably(out.fileName(), target.absoluteFilePath());
        if (error.isEmpty())
            out.setAutoRemove(false);
    }
    if (!error.isEmpty())
        tell(notEncryptedMsg(
            source,
            QStringLiteral("the backup copy %1 cannot be made (%2)").arg(native(target.absoluteFilePath()), error)));
    return error.isEmpty();
}

bool avEncryptDecrypt::openArchive(std::unique_ptr<fw::Database>& archive) {
    const QString file = fw::AppFile(DatabaseMethods::kArchiveFileName);
    if (DatabaseMethods::Replica || !QFileInfo::exists(file))
        return true;
    archive = std::make_unique<fw::Database>(file);
    const DatabaseMethods::OtherFileOpen open = DatabaseMethods::ConnectOtherFile(*archive);
    if (open.result != DatabaseMethods::OtherFileOpen::Connected) {
        tell(open.message.isEmpty() ? archiveFailedMsg(*archive, QStringLiteral("opened")) : open.message);
        return false;
    }
    // Left under another key by a run that stopped half-way: it first follows the working database.
    if (!open.underWorkingKey && !DatabaseMethods::BringToWorkingKey(*archive)) {
        tell(archiveFailedMsg(*archive, QStringLiteral("given the working database's password")));
        return false;
    }
    return true;
}

bool avEncryptDecrypt::EncryptAVDB(const QString& password) {
    tell(BackupNoticeMsg());
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db || !db->IsConnected()) {
        tell(notConnectedMsg());
        return false;
    }
    // The backup is of the file being encrypted, wherever it lives: a copy of another file would
    // be no way back to this one.
    const QString file = QFileInfo(db->DatabaseFile()).absoluteFilePath();
    // Pending writes go into the file first, so a backup of the open file holds them.
    if (!db->Commit()) {
        tell(notEncryptedMsg(
            file, QStringLiteral("the last changes cannot be written into it first (%1)").arg(db->FailureReason())));
        return false;
    }
    if (!writeBackup(file))
        return false;
    reached(QStringLiteral("backup"));
    // The key is what the password file gives back, so a file that does not read back is caught here.
    const QString key = DecryptPW(password);
    if (key != password) {
        tell(notEncryptedMsg(file, QStringLiteral("its password file does not read back")));
        return false;
    }
    // The archive holds the same data, so it changes with the working database. It goes first: a
    // stop before the working database's swap leaves that one as it was, and the archive, which
    // opens with the password, follows it again when it is next opened.
    std::unique_ptr<fw::Database> archive;
    if (!openArchive(archive))
        return false;
    if (archive) {
        if (!archive->Encrypt(key)) {
            tell(archiveFailedMsg(*archive, QStringLiteral("encrypted")));
            return false;
        }
        reached(QStringLiteral("archive encrypted"));
    }
    if (!db->Encrypt(key)) {
        const QString error = db->FailureReason();
        restoreArchive(archive.get(), QString());
        tell(notEncryptedMsg(file, error));
        return false;
    }
    reached(QStringLiteral("encrypted"));
    QString error;
    if (!renameOver(DatabaseMethods::PendingPasswordFileOf(file), DatabaseMethods::PasswordFileOf(file), &error)) {
        // Without its password file the encrypted file would open for nobody: back to plain.
        restoreArchive(archive.get(), QString());
        if (!db->Decrypt()) {
            tell(QStringLiteral("The password file of the database %1 cannot be put in place (%2), and the database "
                                "stays encrypted: its password file is %3.")
                     .arg(native(file), error, native(DatabaseMethods::PendingPasswordFileOf(file))));
            return false;
        }
        tell(notEncryptedMsg(file, QStringLiteral("its password file cannot be put in place (%1)").arg(error)));
        return false;
    }
    if (!DatabaseMethods::Replica)
        DatabaseMethods::NoteWorkingKey(key);
    return true;
}

bool avEncryptDecrypt::AVDBDecrypt(const QString& password) {
    if (!DecryptAVDB(password))
        return false;
    tell(DecryptedMsg());
    return true;
}

bool avEncryptDecrypt::isPasswordOfOpenFile(const QString& password) {
    const fw::Database* db = DatabaseMethods::DB.get();
    const QString file = openFile();
    // Create Replica gives an encrypted replica the working database's key, not a password file.
    if (DatabaseMethods::Replica && db && db->IsConnected() && !QFileInfo::exists(PasswordFilePath()) &&
        !QFileInfo::exists(DatabaseMethods::PendingPasswordFileOf(file)) &&
        !DatabaseMethods::IsPlainDatabaseFile(file)) {
        fw::Database probe(file);
        probe.SetEncryptionKey(password);
        return !password.isEmpty() && probe.Connect();
    }
    return DecryptPW(password) == password;
}

bool avEncryptDecrypt::DecryptAVDB(const QString& password) {
    if (!isPasswordOfOpenFile(password)) {
        tell(WrongPasswordMsg());
        return false;
    }
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db || !db->IsConnected()) {
        tell(notConnectedMsg());
        return false;
    }
    const QString file = QFileInfo(db->DatabaseFile()).absoluteFilePath();
    const QString passwordFile = DatabaseMethods::PasswordFileOf(file);
    const QString pending = DatabaseMethods::PendingPasswordFileOf(file);
    std::unique_ptr<fw::Database> archive;
    if (!openArchive(archive))
        return false;
    // Under the pending name the password file still opens the encrypted file, but is never
    // taken as the key of the plain file that replaces it.
    const bool hadPasswordFile = QFileInfo::exists(passwordFile);
    QString moveError;
    if (hadPasswordFile && !renameOver(passwordFile, pending, &moveError)) {
        tell(notDecryptedMsg(file, QStringLiteral("its password file cannot be moved (%1)").arg(moveError)));
        return false;
    }
    reached(QStringLiteral("set aside"));
    // The archive first, as when encrypting; a stop after it leaves the working database encrypted
    // with its password file, and the archive follows it again when it is next opened.
    if (archive) {
        if (!archive->Decrypt()) {
            if (hadPasswordFile)
                renameOver(pending, passwordFile);
            tell(archiveFailedMsg(*archive, QStringLiteral("decrypted")));
            return false;
        }
        reached(QStringLiteral("archive decrypted"));
    }
    if (!db->Decrypt()) {
        const QString error = db->FailureReason();
        restoreArchive(archive.get(), password);
        if (hadPasswordFile)
            renameOver(pending, passwordFile);
        tell(notDecryptedMsg(file, error));
        return false;
    }
    reached(QStringLiteral("decrypted"));
    // Beside a plain file a leftover pending file is ignored and cleared at the next start.
    QFile::remove(pending);
    if (!DatabaseMethods::Replica)
        DatabaseMethods::NoteWorkingKey(QString());
    return true;
}

bool avEncryptDecrypt::RemovePWFile() {
    const QString path = PasswordFilePath();
    return !QFileInfo::exists(path) || QFile::remove(path);
}
