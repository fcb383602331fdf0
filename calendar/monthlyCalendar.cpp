/*
 * Draws a month as six weeks of seven days and lets the user pick a day. PaintCanvas sizes two
 * pictures, and ShowMonth fills them and the 42-entry cell arrays that ShowDate and
 * CanvasMouseDown later search. The selected date is shared by all of them: changing the month
 * moves it into that month, and the heading takes its title from it. Calls made outside a paint
 * only ask for a repaint, which then builds the month again.
 */
#include "monthlyCalendar.h"

#include "CalendarDrawing.h"
#include "dateExtends.h"

#include "framework/Clock.h"
#include "framework/Text.h"
#include "framework/plugin/LocaleInfoProxy.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

using cal::Integer;

monthlyCalendar::monthlyCalendar(QWidget* parent) : QWidget(parent) {}

monthlyCalendar::~monthlyCalendar() = default;

void monthlyCalendar::OpenControl() {
    if (m_opened)
        return;
    // Set before Open runs, so a call back into OpenControl from there returns at once.
    m_opened = true;
    const QDateTime D = fw::Now();
    setDefaultColors();
    YearToShow = D.date().year();
    MonthToShow = D.date().month();
    if (!dateSelected.isValid())
        dateSelected = D;
    Open();
}

void monthlyCalendar::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    OpenControl();
}

void monthlyCalendar::setDefaultColors() {
    colorHeading = QColor(255, 255, 255);
    colorHeadingLines = QColor(197, 197, 197);
    ColorLine = QColor(197, 197, 197);
    ColorSelected = QColor(247, 247, 247);
    ColorTextDayName = QColor(0, 0, 0);
    ColorTextOtherMonth = QColor(198, 198, 198);
    ColorTextThisMonth = QColor(64, 64, 64);
    ColorTextToday = QColor(64, 64, 64);
    ColorWeekday = QColor(255, 255, 255);
    colorWeekend = QColor(255, 255, 255);
    colorToday = QColor(237, 243, 250);
}

void monthlyCalendar::paintEvent(QPaintEvent*) {
    OpenControl();
    QPainter g(this);
    PaintCanvas(g);
}

void monthlyCalendar::PaintCanvas(QPainter& g) {
    const int W = width(), H = height();
    heightOfHeader = 55;
    heightOfCalendar = H - 55;
    numberOfCol = 7;
    numberOfRow = 6;
    // One pixel is held back for the closing line on the right: a width of 701 gives columns of
    // 100.
    UnitH = (W - 1) / 7.0;
    // Rows are whole pixels and the rest stays below the grid: a height of 400 leaves 345, so each
    // row gets 57 and the grid shrinks to 343.
    UnitV = std::floor((heightOfCalendar - 1) / 6);
    heightOfCalendar = 6 * UnitV + 1;
    background = cal::NewPicture(W, heightOfCalendar);
    heading = cal::NewPicture(W, heightOfHeader + 1);
    // While this is set, ShowMonth draws on the current painter. Otherwise it would call update()
    // inside the paint, and each paint would request the next. It is cleared afterwards because
    // the painter does not outlive the paint.
    m_painting = &g;
    ShowMonth(YearToShow, MonthToShow);
    m_painting = nullptr;
    g.drawImage(0, 0, heading);
    Paint(g);
}

void monthlyCalendar::ShowMonth(int year, int month) {
    int keep = dateSelected.isValid() ? dateSelected.date().day() : fw::Now().date().day();
    // The selected day is cut to the length of the new month: going from 31 January to a February
    // of 28 days selects the 28th.
    keep = std::min(keep, daysInMonth(month, year));
    // A month outside 1 to 12 names no day: it is refused like a month of 0.
    if (year == 0 || month < 1 || month > 12)
        return;
    MonthToShow = month;
    YearToShow = year;
    if (!dateSelected.isValid())
        dateSelected = fw::Now();
    // Must come before the drawing, because the heading reads its month and year from
    // dateSelected.
    dateSelected = QDateTime(QDate(year, month, keep), dateSelected.time());
    pri_drawMonthBackground(year, month);
    if (m_painting)
        m_painting->drawImage(0, Integer(heightOfHeader), background);
    else
        update();
    const QString selectedText = cal::SQLDateOf(dateSelected);
    // The shown range is set only if the grid holds the selected date. Before the first grid is
    // built the cells are empty and the range stays as it was.
    for (const QString& cell : std::as_const(ArrayDates)) {
        if (!cell.isEmpty() && cell == selectedText) {
            const QTime now = fw::Now().time();
            showingStartDate = QDateTime(QDate(year, month, 1), now);
            showingEndDate = QDateTime(QDate(year, month, daysInMonth(month, year)), now);
            break;
        }
    }
}

void monthlyCalendar::ShowDate(const QDateTime& d) {
    if (!d.isValid()) {
        ShowMonth(YearToShow, MonthToShow);
        return;
    }
    // The month has to change before the search below, so that ArrayDates holds the cells of d's
    // own month.
    if (d.date().month() != MonthToShow || d.date().year() != YearToShow)
        ShowMonth(d.date().year(), d.date().month());
    if (ArrayDates[0].isEmpty()) {
        update(); // no grid yet
        return;
    }
    const QString text = cal::SQLDateOf(d);
    for (int i = 0; i < 42; ++i) {
        if (ArrayDates[i] != text)
            continue;
        unitX = ArrayX[i];
        // arrayY holds 3 to 8 for the six rows, so this gives 1 to 6, the same row numbers
        // CanvasMouseDown uses.
        unitY = arrayY[i] - 2;
        dateSelected = d;
        userSelectedDate = text;
        update();
        return;
    }
}

int monthlyCalendar::daysInMonth(int month, int year) {
    return dateExtends::daysInMonth(month, year);
}

void monthlyCalendar::pri_drawMonthBackground(int year, int month) {
    if (year == 0 || month == 0 || background.isNull())
        return;
    background.fill(Qt::white);
    pri_drawHeader();
    {
        // This painter lives in its own block because Qt allows one active painter per image, and
        // a second one is opened on background below.
        QPainter p(&background);
        cal::FillRect(p, 0, 0, 7 * UnitH, 6 * UnitV, ColorWeekday);
        cal::FillRect(p, 0, 0, UnitH, 6 * UnitV, colorWeekend);
        cal::FillRect(p, 6 * UnitH, 0, UnitH, 6 * UnitV, colorWeekend);
        p.setPen(ColorLine);
        cal::DrawLine(p, 0, 0, 0, 6 * UnitV);
        cal::DrawLine(p, 7 * UnitH, 0, 7 * UnitH, 6 * UnitV);
        for (int r = 0; r <= 6; ++r)
            cal::DrawLine(p, 0, r * UnitV, 7 * UnitH, r * UnitV);
        for (int c = 0; c <= 7; ++c)
            cal::DrawLine(p, c * UnitH, 0, c * UnitH, 6 * UnitV);
    }
    const QDate first(year, month, 1);
    int back = dateExtends::dayOfWeek(first) - 1;
    // A month that starts on Sunday gets a whole week of the previous month first. Even then 7 +
    // 31 = 38 days fit the 42 cells. A start on Wednesday goes back 3 days.
    if (back == 0)
        back = 7;
    QDate x = first.addDays(-back);
    const QDate today = fw::Today();
    QPainter p(&background);
    p.setFont(cal::TextFont(12));
    for (int i = 0; i < 42; ++i, x = x.addDays(1)) {
        const int r = i / 7, col = i - 7 * r + 1;
        ArrayDates[i] = fw::SQLDate(x);
        ArrayNumbers[i] = x.day();
        ArrayX[i] = col;
        arrayY[i] = r + 3;
        QColor textColor = ColorTextThisMonth;
        ArrayTextColor[i] = 0;
        if (x.month() != month) {
            textColor = ColorTextOtherMonth;
            ArrayTextColor[i] = 1;
        }
        // Checked after the other-month case so that today's colours win, even when today falls in
        // a neighbouring month's cell.
        if (x == today) {
            // The fill starts one pixel inside the cell to leave the grid lines visible.
            cal::FillRect(p, (col - 1) * UnitH + 1, r * UnitV + 1, UnitH - 1, UnitV - 1, colorToday);
            textColor = ColorTextToday;
            ArrayTextColor[i] = 2;
        }
        p.setPen(textColor);
        pri_drawDates(p, QString::number(x.day()), col, arrayY[i]);
        const int weekday = dateExtends::dayOfWeek(x);
        ArrayBack[i] = (weekday == 1 || weekday == 7) ? 2.0 : 1.0;
    }
}

void monthlyCalendar::pri_drawDates(QPainter& p, const QString& text, int col, double rowValue) {
    const QFont font = cal::TextFont(12);
    p.setFont(font);
    const double w = cal::StringWidth(font, text);
    const double h = cal::StringHeight(font, text, 100);
    // Right-aligned, 3 pixels from the cell's edge: with UnitH 100, a text 14 wide in column 2
    // starts at 183 and ends at 197. The 3 taken from rowValue undoes the offset stored in arrayY.
    cal::DrawString(p, text, UnitH * (col - 1) + UnitH - (w + 3), UnitV * (rowValue - 3) + Integer(2 * h / 3) + 3);
}

void monthlyCalendar::pri_drawHeader() {
    if (YearToShow == 0 || MonthToShow == 0 || heading.isNull())
        return;
    heading.fill(Qt::white);
    fw::LocaleInfoProxy names;
    QPainter p(&heading);
    const QString title = names.MonthName(dateSelected.date().month()) + QStringLiteral(" ") +
                          QString::number(dateSelected.date().year());
    const QFont titleFont = cal::TextFont(14, true);
    p.setFont(titleFont);
    p.setPen(Qt::black);
    cal::DrawString(p, title, width() / 2.0 - cal::StringWidth(titleFont, title) / 2, 20);
    const QFont plain = cal::TextFont(14);
    // One name too wide for its column shortens all seven, so the row never mixes long and short
    // forms. The names are measured at size 14 but drawn at 12, which leaves some room.
    bool abbreviate = false;
    for (int n = 1; n <= 7 && !abbreviate; ++n)
        abbreviate = cal::StringWidth(plain, names.DayName(n)) >= UnitH;
    p.setPen(ColorTextDayName);
    for (int n = 1; n <= 7; ++n)
        pri_drawDayNames(p, abbreviate ? names.DayNameAbbrev(n) : names.DayName(n), n);
    p.setPen(ColorLine);
    cal::DrawLine(p, 0, 55, width(), 55);
}

void monthlyCalendar::pri_drawDayNames(QPainter& p, const QString& name, int n) {
    const QFont font = cal::TextFont(12);
    p.setFont(font);
    const double w = cal::StringWidth(font, name);
    const double h = cal::StringHeight(font, name, 100);
    cal::DrawString(p, name, Integer(UnitH * (n - 1)) + UnitH / 2 - w / 2, heightOfHeader - Integer(2 * h / 3) + 4);
}

bool monthlyCalendar::CanvasMouseDown(int X, int Y, bool contextual) {
    if (Y <= heightOfHeader)
        return true;
    // A view too small for a grid has cell sizes of zero or less, which the divisions below cannot
    // use.
    if (UnitH <= 0 || UnitV <= 0)
        return true;
    // floor sends a negative X to column 0, where plain truncation would put -5 in column 1. With
    // UnitH 100, UnitV 57 and a header of 55, a press at (250, 160) gives column 3, row 2 and cell
    // index 9.
    const int col = int(std::floor(X / UnitH)) + 1;
    const int row = int(std::floor((Y - heightOfHeader) / UnitV)) + 1;
    // The grid's right line and the rows below the grid belong to no cell.
    if (col < 1 || col > 7 || row < 1 || row > 6)
        return true;
    const QDateTime cellDate = cal::DateOfSQL(ArrayDates[(row - 1) * 7 + col - 1]);
    if (!cellDate.isValid()) {
        update();
        return true;
    }
    unitX = col;
    unitY = row;
    m_contextual = contextual;
    // Only the date comes from the cell; the time of day of the earlier selection is kept.
    dateSelected = QDateTime(cellDate.date(), dateSelected.isValid() ? dateSelected.time() : fw::Now().time());
    // A press on a neighbouring month's day switches to that month, and unitX and unitY are then
    // replaced by the day's place in the new grid. The signal follows, so slots see the finished
    // selection.
    ShowDate(dateSelected);
    emit dateClicked(dateSelected);
    MouseDown(X, Y);
    return true;
}

void monthlyCalendar::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    CanvasMouseDown(at.x(), at.y(), e->button() == Qt::RightButton);
    e->accept();
}
