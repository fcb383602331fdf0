/*
 * Hashes a row's column texts, in column order, into one SHA-1 digest.
 */
#include "framework/database/RowStamp.h"

#include "framework/database/RecordSet.h"

#include <QCryptographicHash>

namespace fw {

RowStamp StampOf(const QStringList& values) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& value : values) {
        const QByteArray bytes = value.toUtf8();
        // Without the byte count, "ab","c" and "a","bc" would hash alike; with it they feed
        // 2:ab1:c and 1:a2:bc.
        hash.addData(QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    }
    // Even an empty list gives 20 bytes, never the empty stamp.
    return hash.result();
}

RowStamp StampOf(RecordSet& rs) {
    QStringList values;
    for (int i = 1; i <= rs.FieldCount(); ++i)
        values << rs.IdxField(i).StringValue();
    return StampOf(values);
}

} // namespace fw
