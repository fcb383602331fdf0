/*
 * Draws the viewer's small icons in code and hands them out by name. Picture looks in a cache that
 * lives as long as the program; on a miss, make picks the drawing function for the name and the
 * result is stored. Pixmaps need a running GUI application, so nothing is drawn before the first
 * request.
 */
#include "help/viewer/HelpPictures.h"

#include <QHash>
#include <QPainter>
#include <QPolygon>

namespace {

QPixmap blank(int w, int h) {
    QPixmap pic(w, h);
    // A new QPixmap holds undefined pixels, so it must be filled before anything is drawn on it.
    pic.fill(Qt::transparent);
    return pic;
}

QPixmap book(bool open) {
    QPixmap pic = blank(16, 16);
    QPainter p(&pic);
    p.setPen(QColor(20, 50, 120));
    p.setBrush(QColor(70, 110, 200));
    if (open) {
        p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(7, 5), QPoint(7, 14), QPoint(1, 12)}));
        p.drawPolygon(QPolygon({QPoint(14, 3), QPoint(8, 5), QPoint(8, 14), QPoint(14, 12)}));
    } else {
        // With a one-pixel pen, drawRect covers one pixel more than the size given: 11 x 14 here,
        // so the cover fits the 16 x 16 picture.
        p.drawRect(3, 1, 10, 13);
        p.setPen(Qt::white);
        p.drawLine(5, 4, 11, 4);
    }
    return pic;
}

QPixmap document() {
    QPixmap pic = blank(16, 16);
    QPainter p(&pic);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(3, 1, 10, 13);
    p.drawLine(5, 5, 11, 5);
    p.drawLine(5, 8, 11, 8);
    p.drawLine(5, 11, 9, 11);
    return pic;
}

QPixmap navigation(const QString& name) {
    QPixmap pic = blank(19, 19);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    // Names ending in "cr" get the coloured ink, as do home and print; other names are drawn grey.
    const bool enabled = name.endsWith(QLatin1String("cr")) || name == u"navhome" || name == u"navprint";
    const QColor ink = enabled ? QColor(40, 80, 160) : QColor(180, 180, 180);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    if (name.startsWith(QLatin1String("navback")))
        p.drawPolygon(QPolygon({QPoint(13, 3), QPoint(4, 9), QPoint(13, 15)}));
    else if (name.startsWith(QLatin1String("navnext")))
        p.drawPolygon(QPolygon({QPoint(5, 3), QPoint(14, 9), QPoint(5, 15)}));
    else if (name == u"navhome") {
        p.drawPolygon(QPolygon({QPoint(9, 2), QPoint(17, 9), QPoint(1, 9)}));
        p.drawRect(4, 9, 10, 7);
    } else {
        // Any other name beginning with "nav" ends here too and gets the printer. The white sheet
        // is drawn last so that it lies over the body.
        p.drawRect(5, 2, 9, 5);
        p.drawRect(2, 7, 15, 7);
        p.setBrush(Qt::white);
        p.drawRect(5, 11, 9, 6);
    }
    return pic;
}

QPixmap grabber() {
    QPixmap pic = blank(3, 24);
    QPainter p(&pic);
    p.setPen(QColor(130, 130, 130));
    // Sets eight dots in the middle column, at y = 2, 5 and so on to 23.
    for (int y = 2; y < 24; y += 3)
        p.drawPoint(1, y);
    return pic;
}

QPixmap make(const QString& name) {
    if (name == u"bookblue")
        return book(false);
    if (name == u"bookblueopen")
        return book(true);
    if (name == u"docwhite")
        return document();
    if (name == u"grabber")
        return grabber();
    if (name.startsWith(QLatin1String("nav")))
        return navigation(name);
    // An unknown name gives a null pixmap, not an error.
    return QPixmap();
}

} // namespace

const QPixmap& HelpPictures::Picture(const QString& name) {
    static QHash<QString, QPixmap> pictures;
    auto it = pictures.find(name);
    // Null results are stored as well, so an unknown name is tried only once. A later insert may
    // move the hash's entries, so the returned reference should be used or copied before another
    // new name is requested.
    if (it == pictures.end())
        it = pictures.insert(name, make(name));
    return *it;
}
