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
    QByteArray ascii = text.toLatin1();
    if (const qsizetype pad = ascii.indexOf('='); pad >= 0)
        ascii.truncate(pad);
    // Qt's decoder skips characters outside the alphabet, line breaks included.
    return QByteArray::fromBase64(ascii);
}

} // namespace fw
