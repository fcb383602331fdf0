#pragma once
#include <QByteArray>
#include <QStringList>

namespace fw {

class RecordSet;

// What a window read of a stored row, to tell at its save whether another writer changed the row
// since: a digest of the values, each with its length, so no two different rows share one. Empty
// means "nothing was read", which matches no stored row.
using RowStamp = QByteArray;

RowStamp StampOf(const QStringList& values);
// Every selected column of the record set's current row, as text (NULL as the empty text).
RowStamp StampOf(RecordSet& rs);

} // namespace fw
