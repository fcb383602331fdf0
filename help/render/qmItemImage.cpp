/*
 * Shows a picture loaded from the help folder at its own size, or a grey frame while none is
 * loaded. SetImageSource resolves the path, reads the file and, only on success, replaces picture
 * and size together. The inherited Render builds the box from that size and hands it to
 * DrawContent, so a source set after layout changes the room the item needs.
 */
#include "help/render/qmItemImage.h"

#include "help/render/qmGraphics.h"
#include "help/render/qmRect.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

const QString qmItemImage::kUnreadableMessage = QStringLiteral("QuickTime is required to view this file.");

qmItemImage::qmItemImage() : qmItemRect(0, 0) {
    mWidth = 0;
    mHeight = 0;
    mAltText = QStringLiteral("(image)");
}

qmItemImage::qmItemImage(int width, int height) : qmItemRect(width, height) {}

void qmItemImage::DrawContent(qmGraphics& g, const qmRect& rect, qmRenderer&) {
    if (!mImage.isNull()) {
        g.DrawPicture(mImage, rect.left, rect.top + 1, mWidth, mHeight);
        return;
    }
    g.ForeColor = QColor(102, 102, 102);
    // With a 10 pixel box at 0, the painter's outline covers pixels 0 to 8 and the fill 1 to 7, so
    // the fill never paints over the outline.
    g.DrawRect(rect.left, rect.top, rect.width - 1, rect.height - 1);
    g.ForeColor = QColor(204, 204, 204);
    g.FillRect(rect.left + 1, rect.top + 1, rect.width - 3, rect.height - 3);
}

namespace {

// The file that path names below folder, or empty. Pages are outside input: a piece that is
// empty, "." or ".." names nothing, and a link that resolves outside the folder is refused.
QString ResolveBelow(const QString& folder, const QString& path) {
    if (folder.isEmpty() || path.isEmpty())
        return QString();
    QString at = folder;
    for (const QString& piece : path.split(u'/')) {
        if (piece.isEmpty() || piece == u"." || piece == u"..")
            return QString();
        at += u'/' + piece;
    }
    QFileInfo target(at);
    if (!target.exists())
        return QString();
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString real = target.canonicalFilePath();
    // The added slash keeps out a sibling folder: with root /help, /help2/a.png begins with the
    // root but not with /help/.
    if (root.isEmpty() || !real.startsWith(root + u'/'))
        return QString();
    return real;
}

} // namespace

void qmItemImage::SetImageSource(const QString& source, const QString& folder, bool, const Notice& notice) {
    QString path = source;
    path.replace(QLatin1String("%20"), QLatin1String(" "));
    const QString file = ResolveBelow(folder, path);
    if (!file.isEmpty()) {
        QImageReader reader(file);
        // A folder can resolve too; it gives a null picture and so the notice, while a path that
        // resolves to nothing stays silent.
        QImage pic = QFileInfo(file).isFile() ? reader.read() : QImage();
        if (pic.isNull()) {
            if (notice)
                notice(kUnreadableMessage);
        } else {
            mImage = pic;
            mWidth = pic.width();
            mHeight = pic.height();
        }
    }
    if (!source.isEmpty())
        mAltText = source;
}
