#include "Base64.h"

namespace fw {

QString EncodeBase64(const QByteArray& data, int lineLength) {
    const QByteArray flat = data.toBase64();
    if (lineLength <= 0 || flat.size() <= lineLength)
        return QString::fromLatin1(flat);
    QByteArray out;
    out.reserve(flat.size() + (flat.size() / lineLength) * 2);
    for (qsizetype i = 0; i < flat.size(); i += lineLength) {
        if (i > 0)
            out += "\r\n";
        out += flat.mid(i, lineLength);
    }
    return QString::fromLatin1(out);
}

QByteArray DecodeBase64(const QString& text) {
    QByteArray clean;
    clean.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '=')
            break;
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/')
            clean += char(u);
    }
    return QByteArray::fromBase64(clean);
}

} // namespace fw
