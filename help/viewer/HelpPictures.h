#pragma once
#include <QPixmap>
#include <QString>

// The viewer's project pictures, drawn once and shared, so that a control shows a given picture
// exactly when it holds that very pixmap (compare with IsSame).
class HelpPictures {
public:
    // "bookblue", "bookblueopen", "docwhite", "grabber", "navback", "navbackcr", "navnext",
    // "navnextcr", "navhome", "navprint".
    static const QPixmap& Picture(const QString& name);
    static bool IsSame(const QPixmap& a, const QPixmap& b) { return !a.isNull() && a.cacheKey() == b.cacheKey(); }
};
