#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

namespace fw {

// Writes the bytes as the file at path through a copy beside it that replaces the file only once
// complete, so a failure leaves the earlier file whole. A new file is made readable by its owner
// only (what the program writes holds audit data); a file it replaces keeps the permissions the
// person had given it. Empty on success, else why the file could not be written.
QString WriteFileReplacing(const QString& path, const QByteArray& bytes);

// The same for a file that another library writes by name (a printer's PDF file): write is given the
// name of an owner-only scratch file to fill, which then takes path's place as above. Empty on
// success, else what write or the replacing gave.
QString WriteFileThrough(const QString& path, const std::function<QString(const QString& scratch)>& write);

} // namespace fw
