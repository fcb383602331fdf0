#include "Security.h"
#include "SecuritySettings.h"
#include "framework/Base64.h"
#include "framework/plugin/SerpentCipher.h"

namespace Security {
namespace {

constexpr int kEncrypt = 0;
constexpr int kDecrypt = 1;
constexpr int kECB = 1;
constexpr qsizetype kFieldPadding = 16;

const QByteArray& keyConstant() {
    static const QByteArray c(SecuritySettings::kFieldKeyConstant, sizeof SecuritySettings::kFieldKeyConstant);
    return c;
}

const QByteArray& passwordSuffix() {
    static const QByteArray s(SecuritySettings::kPasswordSuffix, sizeof SecuritySettings::kPasswordSuffix);
    return s;
}

// Every use makes a fresh object: one pass over the whole data, then the pending tail unchanged.
QByteArray encipher(const QByteArray& key, const QByteArray& data) {
    fw::SerpentCipher cipher(key, kEncrypt, kECB);
    const QByteArray blocks = cipher.Encrypt(data);
    return blocks + cipher.FinishEncrypt();
}

QByteArray decipher(const QByteArray& key, const QByteArray& data) {
    fw::SerpentCipher cipher(key, kDecrypt, kECB);
    const QByteArray blocks = cipher.Decrypt(data);
    return blocks + cipher.FinishDecrypt();
}

} // namespace

QString progKey;
QString currentUser;
QString currentRole;

QString ProgKeyFor(const QString& projectID) {
    const QByteArray id = projectID.toUtf8();
    return fw::EncodeBase64(id + keyConstant() + id, 76);
}

QByteArray EncryptField(const QString& text) {
    return encipher(fw::DecodeBase64(progKey), text.toUtf8() + QByteArray(kFieldPadding, ' '));
}

QByteArray DecryptField(const QByteArray& ciphertext) {
    return decipher(fw::DecodeBase64(progKey), ciphertext);
}

QByteArray EncryptPW(const QString& password) {
    const QByteArray key = password.toUtf8();
    return encipher(key, key + passwordSuffix());
}

QString DecryptPW(const QString& password, const QByteArray& verifier) {
    const QByteArray plain = decipher(password.toUtf8(), verifier);
    if (plain.size() <= passwordSuffix().size())
        return QString();
    return QString::fromUtf8(plain.left(plain.size() - passwordSuffix().size()));
}

} // namespace Security
