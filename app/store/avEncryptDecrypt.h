#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// Encryption of the whole working database (DatabaseMethods::DB) under a password. The password
// is kept, enciphered under itself, in ".avpw" in the application's folder; that file's presence
// marks the database as encrypted. Before encrypting, a plain backup "AVPreEncrypt.rsd" is made.
//
// Messages for the person are handed to the sink in the order they arise (the backup notice comes
// before the copy is made); this class shows nothing itself.
class avEncryptDecrypt {
public:
    using MessageSink = std::function<void(const QString&)>;
    explicit avEncryptDecrypt(MessageSink messages = {});

    // Writes ".avpw" (owner-only); false when it exists already or cannot be written.
    bool EncryptPW(const QString& password);
    // The content of ".avpw" deciphered with the password: the password itself when it is right.
    QString DecryptPW(const QString& password);
    // Backs up "ArdvelsDB.rsd" of the application's folder and encrypts the open database under
    // the key read back from ".avpw"; false without that file.
    bool EncryptAVDB(const QString& password);
    // Decrypts the open database when the password opens ".avpw", then removes that file.
    bool DecryptAVDB(const QString& password);
    bool RemovePWFile();
    // The whole encryption; on any failure a ".avpw" written by it is removed again.
    bool AVDBEncrypt(const QString& password);
    bool AVDBDecrypt(const QString& password);

    static constexpr int kMinimumPasswordLength = 7;

    static QString PasswordFilePath();
    static QString BackupFilePath();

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

    MessageSink m_messages;
};
