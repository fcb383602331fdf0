#include "app/store/ProtectedText.h"

#include "app/security/Security.h"
#include "framework/Base64.h"
#include "framework/Text.h"

namespace ProtectedText {

QString Store(const QString& plain) {
    return fw::EncodeBase64(Security::EncryptField(plain), 76);
}

QString Read(const QString& stored) {
    return Security::DecryptFieldText(fw::DecodeBase64(stored));
}

} // namespace ProtectedText
