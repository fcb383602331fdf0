#pragma once
#include "dailyCalendarClass.h"
#include "mcDisplayDataClass.h"
#include "mcEventDataClass.h"

// The day and week view with its events: bars over the grid, one selected event, and presses on
// day headers and bars reported to the owner. The owner may empty eventData itself and repaint;
// the selection index stays as it was.
class dailyEventsLayer : public dailyCalendarClass {
    Q_OBJECT
public:
    explicit dailyEventsLayer(QWidget* parent = nullptr);

    // Appends evt itself; an empty gUID draws a new one. Returns the record's gUID.
    QString addEvent(const mcEventDataRef& evt, const QString& gUID, bool refresh);
    void deleteEvent(const QString& gUID, bool refresh);
    void selectEvent(const QString& gUID);
    void deselectEvents();

    // The canvas's press and release, at view coordinates; contextual is the contextual-click test.
    bool MouseDown(int X, int Y, bool contextual = false);
    void MouseUp(int X, int Y);

    bool isWithin(const QDateTime& start, const QDateTime& end, const QDateTime& day) const;
    bool allDayEventsExist() const;
    int DoubleClickInterval(int X, int Y);

    QImage drawBar(double columnWidth, double barHeight, int divisor, bool isSelected, int eventID) const;
    QImage eventBarPicture(int eventID) const;
    static QString truncateString(const QString& text, int width, bool flag);
    static QString correctForStringHeight(const QString& text, double width, double height);

    QList<mcEventDataRef> eventData;
    QList<mcDisplayDataClass> displayData;
    double widthOfDay = 0;
    double heightOfHalfHour = 0;
    QList<double> day_x1, day_x2, day_y1, day_y2;
    double heightOfDay = 0;
    QList<double> dayWidth;
    int selectedEventID = 0;
    qint64 lastClick = 0;
    bool isDoubleClick = false;
    int dblLastX = 0;
    int dbLastY = 0;

signals:
    void headerDateDoubleClicked(const QDateTime& d);
    void headerDateClicked(const QDateTime& d);
    void headerDateRightClicked(const QDateTime& d);
    void eventClicked(const mcEventDataRef& evt);
    void eventDoubleClicked(const mcEventDataRef& evt);
    void eventRightClicked(const mcEventDataRef& evt);
    void noEventSelected();
    void resizeRightFillter();
    void MouseEnter();
    void MouseExit();

protected:
    void Paint(QPainter& g) override;
    void Open() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void resetDayCoordinates();
    int allDayRows() const;
    // Draws an event's bar at (x1, y1) and records its hit box.
    void placeBar(QPainter& g, const QImage& bar, double x1, double y1, int eventID);
    void paintTimedBars(QPainter& g, double hA);
    void paintAllDayStrip(QPainter& g, double hA);
};
