#include "app/store/avEncryptDecrypt.h"

#include "app/security/Security.h"
#include "app/store/DatabaseMethods.h"
#include "framework/AppFolder.h"
#include "framework/database/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString notConnectedMsg() {
    return QStringLiteral("The working database is not open.");
}

} // namespace

avEncryptDecrypt::avEncryptDecrypt(MessageSink messages) : m_messages(std::move(messages)) {}

QString avEncryptDecrypt::PasswordFilePath() {
    return fw::AppFile(DatabaseMethods::kPasswordFileName);
}
QString avEncryptDecrypt::BackupFilePath() {
    return fw::AppFile(QStringLiteral("AVPreEncrypt.rsd"));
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
        // Never leave a password file beside a plain database: the next start would ask for a
        // password that no key fits.
        QFile::remove(PasswordFilePath());
        return false;
    }
    tell(EncryptedMsg());
    return true;
}

bool avEncryptDecrypt::EncryptPW(const QString& password) {
    const QString path = PasswordFilePath();
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        tell(AlreadyEncryptedMsg());
        return false;
    }
    const QByteArray verifier = Security::EncryptPW(password);
    // n + 15 bytes; anything else means the cipher is not there, and an empty file is no key at all.
    if (verifier.size() != password.toUtf8().size() + 15) {
        tell(QStringLiteral("The password file cannot be written: the cipher is not available."));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) {
        tell(QStringLiteral("The password file cannot be written: ") + file.errorString());
        return false;
    }
    if (file.write(verifier) != verifier.size() || !file.flush()) {
        const QString error = file.errorString();
        file.close();
        QFile::remove(path);
        tell(QStringLiteral("The password file cannot be written: ") + error);
        return false;
    }
    file.close();
    return true;
}

QString avEncryptDecrypt::DecryptPW(const QString& password) {
    QByteArray content;
    QFile file(PasswordFilePath());
    if (!file.exists())
        tell(NoPasswordFileMsg());
    else if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    return Security::DecryptPW(password, content);
}

bool avEncryptDecrypt::writeBackup(const QString& source) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        tell(QStringLiteral("The backup copy AVPreEncrypt.rsd cannot be made: ") + in.errorString());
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
    ok = ok && out.flush() && out.setPermissions(kOwnerOnly);
    if (ok) {
        out.close();
        ok = std::rename(QFile::encodeName(out.fileName()).constData(),
                         QFile::encodeName(target.absoluteFilePath()).constData()) == 0;
        if (ok)
            out.setAutoRemove(false);
    }
    if (!ok)
        tell(QStringLiteral("The backup copy AVPreEncrypt.rsd cannot be made: ") + out.errorString());
    return ok;
}

bool avEncryptDecrypt::EncryptAVDB(const QString& password) {
    tell(BackupNoticeMsg());
    // The backup is always of "ArdvelsDB.rsd" in the application's folder; without that file
    // nothing is copied or encrypted, also when the open database lives elsewhere.
    const QString appDatabase = fw::AppFile(DatabaseMethods::kDatabaseFileName);
    if (!QFileInfo::exists(appDatabase))
        return false;
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db || !db->IsConnected()) {
        tell(notConnectedMsg());
        return false;
    }
    // Pending writes go into the file first, so a backup of the open file holds them.
    if (!db->Commit()) {
        tell(db->ErrorMessage());
        return false;
    }
    if (!writeBackup(appDatabase))
        return false;
    // The key is what the password file gives back, so a file that does not read back is caught here.
    const QString key = DecryptPW(password);
    if (key != password) {
        tell(QStringLiteral("The password file does not read back."));
        return false;
    }
    if (!db->Encrypt(key)) {
        tell(QStringLiteral("The database could not be encrypted: ") + db->ErrorMessage());
        return false;
    }
    return true;
}

bool avEncryptDecrypt::AVDBDecrypt(const QString& password) {
    if (!DecryptAVDB(password))
        return false;
    tell(DecryptedMsg());
    return true;
}

bool avEncryptDecrypt::DecryptAVDB(const QString& password) {
    if (DecryptPW(password) != password) {
        tell(WrongPasswordMsg());
        return false;
    }
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db || !db->IsConnected()) {
        tell(notConnectedMsg());
        return false;
    }
    if (!db->Decrypt()) {
        tell(QStringLiteral("The database could not be decrypted: ") + db->ErrorMessage());
        return false;
    }
    if (!RemovePWFile()) {
        // A password file beside a plain database would lock it at the next start: encrypt again.
        db->Encrypt(password);
        tell(QStringLiteral("The password file cannot be removed; the database stays encrypted."));
        return false;
    }
    return true;
}

bool avEncryptDecrypt::RemovePWFile() {
    const QString path = PasswordFilePath();
    return !QFileInfo::exists(path) || QFile::remove(path);
}
