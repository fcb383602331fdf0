/*
 * Looks pictures and cursors up by name in Qt's resources. Names that Picture cannot find gather
 * in one list, which lasts as long as the program and has no lock.
 */
#include "Resources.h"

#include <QFile>

namespace fw {
namespace {

QStringList& notFound() {
    static QStringList names;
    return names;
}

} // namespace

QPixmap Picture(const QString& name) {
    for (const char* ext : {".png", ".svg"}) {
        const QString path = QStringLiteral(":/pictures/") + name + QLatin1String(ext);
        if (QFile::exists(path))
            return QPixmap(path);
    }
    // An empty name is not noted, and a repeated one is noted once.
    if (!name.isEmpty() && !notFound().contains(name))
        notFound() << name;
    return QPixmap();
}

QStringList PicturesNotFound() { return notFound(); }

QCursor CursorNamed(const QString& name, Qt::CursorShape fallback) {
    const QString path = QStringLiteral(":/cursors/") + name + QStringLiteral(".png");
    if (QFile::exists(path)) {
        QPixmap p(path);
        return QCursor(p, p.width() / 2, p.height() / 2);
    }
    return QCursor(fallback);
}

} // namespace fw
