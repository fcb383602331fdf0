#pragma once
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

// The day and week canvas: a 50-pixel time column, a 20-pixel day header and 48 half-hour rows per
// shown day. It keeps the shown dates, its colours and its bound scroll bar. Of the picture it draws
// only the corner with the year; its subclass builds the grid, times and header through the pri_
// methods from its Paint and draws the events on top.
//
// The owner binds its scroll bar by setting bondedVScrollBar after the view has opened and passes
// every change of the bar's value to scroll().
class dailyCalendarClass : public QWidget {
    Q_OBJECT
public:
    explicit dailyCalendarClass(QWidget* parent = nullptr);
    ~dailyCalendarClass() override;

    // The canvas's Open: runs once; the first show runs it when the owner has not.
    void OpenControl();
    bool IsOpen() const { return m_opened; }
    // The canvas's Paint, on any painter (the widget's own, or a picture's in tests).
    void PaintCanvas(QPainter& g);

    void showDate(const QDateTime& d);     // does not repaint
    void showFullWeek(const QDateTime& d); // Sunday to Saturday of d's week; repaints
    void showWorkWeek(const QDateTime& d); // Monday to Friday of d's week; repaints
    void scroll(int value);
    void scale(int amount);
    static int daysInMonth(int month, int year);
    void pri_setDayDates();

    // The text of an hour label in the time column.
    static QString HourLabel(int hour, bool use24HourTime);
    // Where an hour's label is drawn in the time column, for a row height and scroll position.
    static double HourLabelBaseline(int hour, double sizeY, double scroll, const QFont& font);
    // The text of a header cell that is narrower than limit at 10 pixels, shortened in up to three
    // steps; the last form is taken whatever its width.
    QString pri_getDayNames(const QDateTime& d, double limit) const;

    QImage background;
    double heightOfBackground = 0;
    QImage header;
    float heightOfHeader = 0;
    double sizeX = 0;
    double sizeY = 0;
    int daysOfWeek = 0;
    QPointer<QScrollBar> bondedVScrollBar;
    int workStartTime = 0;
    int workEndTime = 0;
    bool use24HourTime = false;
    int scaleHeight = 0;
    int scrollValue = 0;
    int scaleAmount = 0;
    double widthOfBackground = 0;
    QList<QDateTime> dayDates;
    QDateTime startingDate;
    QImage timeHeader;
    QColor colorWeekend, colorDayText, colorDayHeader, colorDayLines, colorDuringWorkDay, colorHalfHourLine,
        colorHourLine, colorTimeHourLines, colorTimeText, colorTimeHeader;
    int selectedDay = 0;
    int timeWidth = 0;
    QColor colorSelectedDayTransparency, colorSelectedDay;
    QDateTime showingStartDate;
    QDateTime showingEndDate;
    QDateTime selectedDate;
    bool resizing = false;
    double heightOfAllDayEvents = 0;

protected:
    // The events this class raises for its subclass, after its own work.
    virtual void Paint(QPainter& g) { Q_UNUSED(g); }
    virtual void Open() {}

    void pri_drawDayGrid(int column, bool weekend);
    void pri_drawTimes();
    void pri_drawDateHeader();

    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void setDefaults();
    // The Sunday (back = weekday - 1) or Monday (back = weekday - 2) of d's week, counted back.
    static QDate countBack(const QDate& d, int back);
    QDateTime sourceDate(const QDateTime& d) const;

    bool m_opened = false;
};
