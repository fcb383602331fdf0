#pragma once
#include <QCursor>
#include <QPixmap>
#include <QString>

namespace fw {

// The program's pictures and cursors by resource name: ":/pictures/<name>.png" or ".svg".
// A missing picture gives a null pixmap; callers must cope with size 0.
QPixmap Picture(const QString& name);
// Cursor pictures live under ":/cursors/<name>.png"; the hot spot is the picture's centre.
QCursor CursorNamed(const QString& name, Qt::CursorShape fallback = Qt::ArrowCursor);

} // namespace fw
