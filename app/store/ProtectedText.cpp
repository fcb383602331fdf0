#include "app/store/ProtectedText.h"

#include "app/security/Security.h"
#include "framework/Base64.h"
#include "framework/Text.h"

namespace ProtectedText {

QString Store(const QString& plain) {
    return fw::EncodeBase64(Security::EncryptField(plain), 76);
}

QString Read(const QString& stored) {
    // One buffer for every field read: it stays allocated and in the cache from field to field.
    static thread_local QByteArray ciphertext;
    fw::DecodeBase64Into(stored, ciphertext);
    return Security::DecryptFieldText(ciphertext);
}

} // namespace ProtectedText
