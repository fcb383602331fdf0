#include "app/store/ProtectedText.h"

#include "app/security/Security.h"
#include "framework/Base64.h"
#include "framework/Text.h"

namespace ProtectedText {

QString Store(const QString& plain) {
    return fw::EncodeBase64(Security::EncryptField(plain), 76);
}

QString Read(const QString& stored) {
    const QByteArray plain = Security::DecryptField(fw::DecodeBase64(stored));
    // The padding blanks go before the conversion, so the text is converted once and not copied
    // again by the trim, which still takes any other white space at either end.
    QByteArrayView bytes(plain);
    while (!bytes.isEmpty() && (bytes.back() == ' ' || (bytes.back() >= '\t' && bytes.back() <= '\r')))
        bytes.chop(1);
    return fw::Trim(QString::fromUtf8(bytes));
}

} // namespace ProtectedText
