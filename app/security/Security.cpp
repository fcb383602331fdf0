#include "Security.h"
#include "SecuritySettings.h"
#include "framework/Base64.h"
#include "framework/Text.h"
#include "framework/plugin/PluginEntryTable.h"
#include "framework/plugin/SerpentCipher.h"

#include <algorithm>
#include <optional>

namespace Security {
namespace {

constexpr int kEncrypt = 0;
constexpr int kDecrypt = 1;
constexpr int kBoth = 2;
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

// Serpent's key schedule costs more than deciphering a field, so the field key's cipher is keyed
// once and kept while progKey stays the same. Only whole blocks pass through it, so no pending bytes
// carry over from one field into the next; the last n mod 16 bytes come back unchanged, as the
// Finish calls of a fresh object give them.
class FieldCipher {
public:
    QByteArray Run(QByteArray (fw::SerpentCipher::*direction)(const QByteArray&), const QByteArray& data) {
        fw::SerpentCipher* cipher = keyed();
        if (!cipher)
            return {};
        const qsizetype whole = data.size() / kFieldPadding * kFieldPadding;
        QByteArray out = (cipher->*direction)(QByteArray::fromRawData(data.constData(), whole));
        out.append(data.constData() + whole, data.size() - whole);
        return out;
    }

    // Whole blocks only, the result read where the cipher left it.
    fw::HostString DecryptBlocks(QByteArrayView blocks) {
        fw::SerpentCipher* cipher = keyed();
        return cipher ? cipher->DecryptInPlace(blocks) : fw::HostString();
    }

private:
    fw::SerpentCipher* keyed() {
        // Plug-ins bound anew bring another cipher class; the kept object belongs to the old one.
        const ArdvelsFunction bound = fw::PluginEntries().Member(fw::PluginEntry::SerpentConstructor).function;
        if (!m_cipher || m_key != progKey || m_bound != bound) {
            m_cipher.emplace(fw::DecodeBase64(progKey), kBoth, kECB);
            m_key = progKey;
            m_bound = bound;
        }
        return m_cipher->IsValid() ? &*m_cipher : nullptr;
    }

    QString m_key;
    ArdvelsFunction m_bound = nullptr;
    std::optional<fw::SerpentCipher> m_cipher;
};

// One per thread: deciphering writes into the cipher's own buffer, and a report reads its tasks on
// a thread of its own while the window goes on.
FieldCipher& fieldCipher() {
    static thread_local FieldCipher cipher;
    return cipher;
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
    return fieldCipher().Run(&fw::SerpentCipher::Encrypt, text.toUtf8() + QByteArray(kFieldPadding, ' '));
}

QByteArray DecryptField(const QByteArray& ciphertext) {
    return fieldCipher().Run(&fw::SerpentCipher::Decrypt, ciphertext);
}

QString DecryptFieldText(const QByteArray& ciphertext) {
    auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const qsizetype whole = ciphertext.size() / kFieldPadding * kFieldPadding;
    const QByteArrayView tail = QByteArrayView(ciphertext).sliced(whole);
    const auto text = [&isBlank](QByteArrayView bytes) {
        // The blanks go before the conversion, so the text is converted once and not copied again
        // by the trim, which still takes any other white space at either end.
        while (!bytes.isEmpty() && isBlank(bytes.back()))
            bytes.chop(1);
        return fw::Trim(QString::fromUtf8(bytes));
    };
    // The tail leaves the cipher unchanged; when it is only padding, as it is for every stored
    // field, the text is in the whole blocks and needs no joining with it.
    if (std::all_of(tail.begin(), tail.end(), isBlank)) {
        const fw::HostString plain = fieldCipher().DecryptBlocks(QByteArrayView(ciphertext).first(whole));
        return text(plain.View());
    }
    return text(DecryptField(ciphertext));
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
