/*
 * Converts the project colour to and from its database value. FromStored tells the stored forms
 * apart by the variant's type and tries the text pattern last.
 */
#include "schedule/ScheduleColor.h"

#include <QByteArray>
#include <QRegularExpression>

QVariant ScheduleColor::ToStored(const QColor& c) {
    return QVariant(c.name(QColor::HexRgb));
}

QColor ScheduleColor::FromStored(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QColor(0, 0, 0);
    // Text in a Blob column can come back as bytes. Three bytes are taken as the colour itself;
    // any other length, such as the seven of "#ff8000", is decoded and read again as text.
    if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        if (b.size() == 3)
            return QColor(quint8(b[0]), quint8(b[1]), quint8(b[2]));
        return FromStored(QVariant(QString::fromUtf8(b)));
    }
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        const qint64 n = v.toLongLong();
        // 0xFF8000 splits into 255, 128 and 0.
        return QColor(int((n >> 16) & 0xff), int((n >> 8) & 0xff), int(n & 0xff));
    }
    static const QRegularExpression hex(QStringLiteral("^(?:#|&[hHcC])([0-9A-Fa-f]{6})$"));
    if (const auto m = hex.match(v.toString().trimmed()); m.hasMatch()) {
        const uint n = m.captured(1).toUInt(nullptr, 16);
        return QColor(int((n >> 16) & 0xff), int((n >> 8) & 0xff), int(n & 0xff));
    }
    return QColor(0, 0, 0);
}
