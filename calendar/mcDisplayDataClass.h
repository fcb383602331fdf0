#pragma once
#include <QString>

// The hit box of one drawn bar, or of the month view's overflow box, in the view's own pixels.
// Each paint rebuilds the list, so between paints it describes exactly what is on screen.
class mcDisplayDataClass {
public:
    double x1 = 0;
    double x2 = 0;
    double y1 = 0;
    double y2 = 0;
    double width = 0;
    double height = 0;
    int eventID = 0;     // index in the view's eventData; -1 for an overflow box
    QString eventDate;   // SQL date text
    int eventDateID = 0; // month cell 0 to 41; 0 in the day view
    bool moreBox = false;
    QString gUID;
};
