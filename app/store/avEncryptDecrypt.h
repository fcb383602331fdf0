#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace fw {
class Database;
}

// Encryption of the whole working database (DatabaseMethods::DB) under a password. The password
// is kept, enciphered under itself, in the password file beside the database file (".avpw" for
// "ArdvelsDB.rsd"); that file's presence beside an encrypted file marks it as encrypted. Before
// encrypting, a plain backup "AVPreEncrypt.rsd" of the open file is made in the application's folder.
//
// Order, so that a stop at any point leaves a file that opens with the password of its state: the
// password file is written under a pending name, the database is encrypted, and only then is the
// pending file renamed into place. Decrypting renames the password file back to the pending name,
// decrypts, and removes it. At connect, a plain file is opened without a key and a pending file is
// used only beside an encrypted one (DatabaseMethods::TryDBConnect).
//
// The archive database "avArchiveDB.rsd", when there is one, changes key together with the working
// database, within the same steps: before the working database's swap, and back when a later step
// fails.
//
// Messages for the person are handed to the sink in the order they arise (the backup notice comes
// before the copy is made); this class shows nothing itself.
class avEncryptDecrypt {
public:
    using MessageSink = std::function<void(const QString&)>;
    explicit avEncryptDecrypt(MessageSink messages = {});

    // Writes the pending password file (owner-only); false when the database is encrypted already
    // or the file cannot be written.
    bool EncryptPW(const QString& password);
    // The content of the password file (or, while encrypting, the pending one) deciphered with the
    // password: the password itself when it is right.
    QString DecryptPW(const QString& password);
    // Backs up the open database file, encrypts it under the key read back from the pending
    // password file, then puts that file in place; false without it.
    bool EncryptAVDB(const QString& password);
    // Decrypts the open database when the password opens the password file, then removes that file.
    bool DecryptAVDB(const QString& password);
    bool RemovePWFile();
    // The whole encryption; on any failure a ".avpw" written by it is removed again.
    bool AVDBEncrypt(const QString& password);
    bool AVDBDecrypt(const QString& password);

    static constexpr int kMinimumPasswordLength = 7;

    // The password file of the open database (of "ArdvelsDB.rsd" of the application's folder when
    // none is open).
    static QString PasswordFilePath();
    static QString BackupFilePath();

    // Tests only: called with the name of each step as it is reached ("backup", "archive encrypted",
    // "encrypted", "set aside", "archive decrypted", "decrypted"), so a test can stop the process between two steps.
    static void SetStepHook(std::function<void(const QString& step)> hook);

    // The system's own messages.
    static QString AlreadyEncryptedMsg();
    static QString BackupNoticeMsg();
    static QString EncryptedMsg();
    static QString NoPasswordFileMsg();
    static QString WrongPasswordMsg();
    static QString DecryptedMsg();
    static QString PasswordTooShortMsg();

private:
    void tell(const QString& message) const;
    bool writeBackup(const QString& source);
    // Whether the password is the open database's: by its password file, or, for a replica (which
    // carries none), by the file opening under it.
    bool isPasswordOfOpenFile(const QString& password);
    // The archive connected at the working database's key; left empty when there is none (or a
    // replica is the open database). False, with the person told, when it cannot be opened.
    bool openArchive(std::unique_ptr<fw::Database>& archive);
    static QString openFile();

    MessageSink m_messages;
};
