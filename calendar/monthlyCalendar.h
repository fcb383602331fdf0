#pragma once
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QVector>
#include <QWidget>

// The month canvas: six weeks of seven days, Sunday to Saturday, under a header with the month's
// title and the weekday names. It marks today (from the program's clock) and turns a click on a
// day into the selected date. Its subclass draws the events from Paint using the geometry and cell
// arrays left here.
class monthlyCalendar : public QWidget {
    Q_OBJECT
public:
    explicit monthlyCalendar(QWidget* parent = nullptr);
    ~monthlyCalendar() override;

    // The canvas's Open: runs once; the first show runs it when the owner has not.
    void OpenControl();
    bool IsOpen() const { return m_opened; }
    // The canvas's Paint, on any painter.
    void PaintCanvas(QPainter& g);
    // The canvas's MouseDown at view coordinates; contextual is the contextual-click test.
    bool CanvasMouseDown(int X, int Y, bool contextual = false);

    void ShowMonth(int year, int month);
    void ShowDate(const QDateTime& d);
    static int daysInMonth(int month, int year);

    int MonthToShow = 0;
    int YearToShow = 0;
    double UnitH = 0;
    double UnitV = 0;
    QColor ColorLine, ColorTextThisMonth, colorWeekend, ColorTextToday, ColorWeekday, ColorTextDayName,
        ColorTextOtherMonth;
    QDateTime dateSelected;
    QVector<int> ArrayNumbers = QVector<int>(42, 0);
    QVector<QString> ArrayDates = QVector<QString>(42);
    QVector<double> ArrayBack = QVector<double>(42, 0.0);
    QVector<int> ArrayTextColor = QVector<int>(42, 0);
    double calendarSize = 0;
    QColor colorToday;
    int numberOfCol = 0;
    int numberOfRow = 0;
    QVector<double> ArrayX = QVector<double>(42, 0.0);
    QVector<double> arrayY = QVector<double>(42, 0.0);
    QImage background;
    QImage heading;
    double heightOfCalendar = 0;
    double heightOfHeader = 0;
    QColor colorBarSelected;
    bool selected = false;
    QColor colorHeading, colorHeadingLines;
    QDateTime showingStartDate;
    QDateTime showingEndDate;
    QColor ColorSelected;
    double dateX1 = 0, dateY1 = 0, dateWidth = 0, dateHeight = 0;
    double unitX = 0, unitY = 0;
    QString userSelectedDate;
    bool subClassHandlesMouseEvent = false;

signals:
    void dateClicked(const QDateTime& d);

protected:
    // The events this class raises for its subclass, after its own work.
    virtual bool MouseDown(int X, int Y) {
        Q_UNUSED(X);
        Q_UNUSED(Y);
        return false;
    }
    virtual void Paint(QPainter& g) { Q_UNUSED(g); }
    virtual void Open() {}
    // The contextual-click test of the press being handled.
    bool IsCMMClick() const { return m_contextual; }

    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void setDefaultColors();
    void pri_drawMonthBackground(int year, int month);
    void pri_drawDates(QPainter& p, const QString& text, int col, double rowValue);
    void pri_drawHeader();
    void pri_drawDayNames(QPainter& p, const QString& name, int n);

    bool m_opened = false;
    bool m_contextual = false;
    QPainter* m_painting = nullptr; // the paint in progress, where ShowMonth puts the grid at once
};
