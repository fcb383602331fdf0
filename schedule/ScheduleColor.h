#pragma once
#include <QColor>
#include <QVariant>

// How the project colour lives in the Blob column projectColor: as the text "#rrggbb", which the
// replica and export copies carry over unchanged.
class ScheduleColor {
public:
    static QVariant ToStored(const QColor& c);
    // Also reads three raw bytes (red, green, blue) and an integer 0xRRGGBB. NULL or anything else
    // gives black, as an unset colour converts.
    static QColor FromStored(const QVariant& v);
};
