/*
 * Builds GUID text from Qt's lower-case dashed form by raising the letters and, if unformatted,
 * removing the dashes; a null identifier gives an empty array.
 */
#include "GuidText.h"

QByteArray FormatGuid(const QUuid& id, bool formatted) {
    if (id.isNull())
        return {};
    QByteArray text = id.toByteArray(QUuid::WithoutBraces);
    if (text.size() != 36)
        return {};
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    if (!formatted)
        text.replace('-', QByteArray());
    return text;
}

QByteArray GuidText(bool formatted) {
    return FormatGuid(QUuid::createUuid(), formatted);
}
