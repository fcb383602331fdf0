#pragma once
#include <QCursor>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace fw {

// The program's pictures and cursors by resource name: ":/pictures/<name>.png" or ".svg".
// A missing picture gives a null pixmap; callers must cope with size 0.
QPixmap Picture(const QString& name);
// The names asked of Picture that no resource holds, in the order first asked: a shipped program
// keeps this empty.
QStringList PicturesNotFound();
// Cursor pictures live under ":/cursors/<name>.png"; the hot spot is the picture's centre.
QCursor CursorNamed(const QString& name, Qt::CursorShape fallback = Qt::ArrowCursor);

} // namespace fw
