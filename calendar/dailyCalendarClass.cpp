/*
 * Lays out and draws a calendar of one day, a work week or a full week. The first show or paint
 * runs OpenControl once, which sets colours and the starting view; each paint then has PaintCanvas
 * work out the geometry anew before it calls Paint. The show methods set startingDate, daysOfWeek
 * and selectedDay, and the date header reads its columns from dayDates, filled by pri_setDayDates.
 * Vertical positions in the hour grid and the times column share sizeY, the height of half an
 * hour, and scrollValue, a pixel offset of zero or less when scrolled down.
 */
#include "dailyCalendarClass.h"

#include "CalendarDrawing.h"
#include "dateExtends.h"

#include "framework/Clock.h"
#include "framework/plugin/LocaleInfoProxy.h"

#include <QPainter>
#include <cmath>

using cal::Integer;
using dateExtends::dayOfWeek;

namespace {
QDateTime atNow(const QDate& d) {
    return QDateTime(d, fw::Now().time());
}
} // namespace

dailyCalendarClass::dailyCalendarClass(QWidget* parent) : QWidget(parent) {}

dailyCalendarClass::~dailyCalendarClass() = default;

void dailyCalendarClass::OpenControl() {
    if (m_opened)
        return;
    // Set before the rest, so that a call arriving here while the control is still opening returns
    // at once.
    m_opened = true;
    heightOfBackground = height() - heightOfHeader - heightOfAllDayEvents;
    scale(10);
    if (daysOfWeek == 0)
        daysOfWeek = 1;
    if (bondedVScrollBar) {
        bondedVScrollBar->setMaximum(23);
        // Read after the maximum is set, because that can lower the bar's value. Each step is ten
        // pixels upward: value 3 gives -30.
        scrollValue = -10 * bondedVScrollBar->value();
    }
    timeWidth = 50;
    setDefaults();
    Open();
}

void dailyCalendarClass::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    OpenControl();
}

void dailyCalendarClass::setDefaults() {
    colorWeekend = QColor(240, 240, 240);
    colorDayText = QColor(0, 0, 0);
    colorDayHeader = QColor(255, 255, 255);
    colorDayLines = QColor(197, 197, 197);
    colorDuringWorkDay = QColor(255, 255, 255);
    colorHalfHourLine = QColor(229, 229, 229);
    colorHourLine = QColor(197, 197, 197);
    colorTimeHourLines = QColor(255, 255, 255);
    colorTimeText = QColor(0, 0, 0);
    colorTimeHeader = QColor(255, 255, 255);
    colorSelectedDayTransparency = QColor(210, 210, 210);
    colorSelectedDay = QColor(0x5E, 0xA3, 0xED);
    daysOfWeek = 7;
    scaleAmount = 50;
    // Puts the current week in place of a view chosen before the control was opened.
    showFullWeek(fw::Now());
}

void dailyCalendarClass::paintEvent(QPaintEvent*) {
    OpenControl();
    QPainter g(this);
    PaintCanvas(g);
}

void dailyCalendarClass::PaintCanvas(QPainter& g) {
    const int W = width(), H = height();
    heightOfHeader = 20;
    timeWidth = 50;
    heightOfBackground = H - heightOfHeader - heightOfAllDayEvents;
    // The 50 pixels are the times column. At least one day is assumed, to avoid dividing by zero:
    // 750 pixels and 7 days give 100 each.
    widthOfBackground = double(W - 50) / std::max(daysOfWeek, 1);
    for (int y = 0; y <= 20; ++y) {
        // t rises from 0 at the top row to 0.5 at row 10 and falls back, so the grey goes from 247
        // to 251 and back.
        const double t = (10 - std::abs(y - 10)) / 20.0;
        const int grey = Integer(247 + 8 * t);
        g.setPen(QColor(grey, grey, grey));
        cal::DrawLine(g, 0, y, 50, y);
    }
    g.setFont(cal::TextFont(11));
    g.setPen(Qt::black);
    cal::DrawString(g, QString::number(showingStartDate.date().year()), 12, 15);
    // The day is taller than the visible part by ten pixels per scroll step. As the bar's maximum
    // is also scaleAmount, its last step brings the end of the day to the bottom edge; changing
    // the factor here means changing it in scroll() and OpenControl too.
    scaleHeight = Integer(heightOfBackground + 10 * scaleAmount);
    if (bondedVScrollBar) {
        bondedVScrollBar->setMaximum(scaleAmount);
        const QRect r = bondedVScrollBar->geometry();
        // Uses this widget's own y(), so the bar is placed in the parent's coordinates and has to
        // share that parent.
        bondedVScrollBar->setGeometry(r.x(), Integer(y() + heightOfAllDayEvents + heightOfHeader), r.width(),
                                      Integer(H - heightOfHeader - heightOfAllDayEvents));
    }
    // 48 half-hour rows; the 1 taken off leaves room for the closing line. A visible height of 461
    // with scaleAmount 50 gives 961, so 960 / 48 = 20.
    sizeY = (scaleHeight - 1) / 48.0;
    sizeX = widthOfBackground;
    Paint(g);
}

QDateTime dailyCalendarClass::sourceDate(const QDateTime& d) const {
    if (d.isValid())
        return d;
    return startingDate.isValid() ? startingDate : fw::Now();
}

QDate dailyCalendarClass::countBack(const QDate& d, int back) {
    // Goes back over one month boundary at most, enough for the steps within a week used here. For
    // 2 March 2023 less 5, day is -3, and February's 28 - 3 gives the 25th. A result of 0 means
    // the last day of the previous month.
    int year = d.year(), month = d.month(), day = d.day() - back;
    if (day < 1) {
        const int k = std::abs(day);
        --month;
        if (month < 1) {
            month = 12;
            --year;
        }
        day = daysInMonth(month, year) - k;
    }
    return QDate(year, month, day);
}

void dailyCalendarClass::showDate(const QDateTime& d) {
    startingDate = d;
    daysOfWeek = 1;
    selectedDay = dayOfWeek(d);
    selectedDate = d;
    pri_setDayDates();
    showingEndDate = d;
    showingStartDate = d;
}

void dailyCalendarClass::showFullWeek(const QDateTime& d) {
    const QDateTime source = sourceDate(d);
    const int weekday = dayOfWeek(source);
    startingDate = atNow(countBack(source.date(), weekday - 1));
    daysOfWeek = 7;
    // One less than the weekday; pri_drawDateHeader adds the difference back when it looks for the
    // column to highlight.
    selectedDay = weekday - 1;
    pri_setDayDates();
    showingStartDate = startingDate;
    showingEndDate = dateExtends::addDays(startingDate, 6);
    update();
}

void dailyCalendarClass::showWorkWeek(const QDateTime& d) {
    const QDateTime source = sourceDate(d);
    const int weekday = dayOfWeek(source);
    QDate monday;
    // Weekdays count from Sunday = 1. A Sunday shows the week that follows, a Saturday the one
    // just ended. countBack cannot step forward: from the 31st it would build day 32, so Sunday
    // uses addDays.
    if (weekday == 1)
        monday = source.date().addDays(1);
    else if (weekday == 2)
        monday = source.date();
    else
        monday = countBack(source.date(), weekday - 2);
    startingDate = atNow(monday);
    daysOfWeek = 5;
    selectedDay = weekday - 2;
    showingStartDate = startingDate;
    showingEndDate = dateExtends::addDays(startingDate, 4);
    update();
}

void dailyCalendarClass::pri_setDayDates() {
    dayDates.clear();
    if (!startingDate.isValid())
        startingDate = fw::Now();
    int month = startingDate.date().month(), day = startingDate.date().day(), year = startingDate.date().year();
    // Fills the start day and the seven after it, whatever the view shows. After 31 December day
    // is 32, which rolls over to 1 January of the next year.
    for (int i = 0; i < 8; ++i) {
        if (day > daysInMonth(month, year)) {
            day = 1;
            ++month;
            if (month > 12) {
                month = 1;
                ++year;
            }
        }
        dayDates.append(atNow(QDate(year, month, day)));
        ++day;
    }
}

int dailyCalendarClass::daysInMonth(int month, int year) {
    return dateExtends::daysInMonth(month, year);
}

void dailyCalendarClass::scroll(int value) {
    scrollValue = -10 * value;
    update();
}

void dailyCalendarClass::scale(int amount) {
    scaleAmount = amount;
    if (bondedVScrollBar)
        bondedVScrollBar->setMaximum(amount);
}

void dailyCalendarClass::pri_drawDayGrid(int column, bool weekend) {
    Q_UNUSED(weekend); // weekend columns look like the others
    if (background.isNull())
        return;
    QPainter p(&background);
    const double s = sizeY, o = scrollValue, x0 = column * sizeX, w = widthOfBackground;
    // Work times are in hours and s is half an hour, hence the factor 2: a start at 8 puts the
    // first band over 16 rows.
    cal::FillRect(p, x0, o, w, 2 * workStartTime * s, colorDuringWorkDay);
    cal::FillRect(p, x0, o + 2 * workStartTime * s, w, 2 * (workEndTime - workStartTime) * s, colorDuringWorkDay);
    cal::FillRect(p, x0, o + 2 * workEndTime * s, w, (49 - 2 * workEndTime) * s, colorDuringWorkDay);
    p.setPen(colorHalfHourLine);
    for (int i = 0; i <= 48; ++i)
        cal::DrawLine(p, x0, o + i * s, x0 + w, o + i * s);
    // Drawn after the half-hour lines, as it covers every second one of them with the hour colour.
    p.setPen(colorHourLine);
    for (int i = 0; i <= 24; ++i)
        cal::DrawLine(p, x0, o + 2 * i * s, x0 + w, o + 2 * i * s);
    // The frame starts at 0 and not at o, so it stays in place while the grid scrolls.
    cal::DrawRect(p, x0, 0, w + 2, heightOfBackground);
}

QString dailyCalendarClass::HourLabel(int hour, bool use24HourTime) {
    QString number, suffix;
    if (use24HourTime) {
        number = QString::number(hour);
        suffix = QStringLiteral(":00");
    } else {
        number = QString::number(hour == 0 || hour == 12 ? 12 : hour % 12);
        suffix = hour < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM");
    }
    // Hour 12 reads "Noon" with either clock; the suffix test keeps midnight as "12 AM".
    if (number == QLatin1String("12") && suffix != QLatin1String(" AM"))
        return QStringLiteral("Noon");
    return number + suffix;
}

double dailyCalendarClass::HourLabelBaseline(int hour, double sizeY, double scroll, const QFont& font) {
    // The label hangs below its hour line: drawn on it, "12 AM" would sit half under the header row.
    return scroll + 2 * hour * sizeY + 0.3 * sizeY + QFontMetricsF(font).ascent();
}

void dailyCalendarClass::pri_drawTimes() {
    timeHeader = cal::NewPicture(50, std::max(height(), 1));
    if (timeHeader.isNull())
        return;
    timeHeader.fill(colorTimeHeader);
    QPainter p(&timeHeader);
    const double s = sizeY, o = scrollValue;
    const QFont font = cal::TextFont(10);
    p.setFont(font);
    for (int h = 0; h < 24; ++h) {
        p.setPen(colorTimeHourLines);
        cal::DrawRect(p, 0, o, 50, 48 * s);
        cal::DrawLine(p, 0, o + 2 * h * s, 50, o + 2 * h * s);
        const QString label = HourLabel(h, use24HourTime);
        p.setPen(colorTimeText);
        cal::DrawString(p, label, timeHeader.width() - (cal::StringWidth(font, label) + 3),
                        HourLabelBaseline(h, s, o, font));
    }
    p.setPen(colorDayLines);
    cal::DrawLine(p, 0, 0, timeHeader.width(), 0);
}

QString dailyCalendarClass::pri_getDayNames(const QDateTime& d, double limit) const {
    if (!d.isValid())
        return {};
    fw::LocaleInfoProxy names;
    const QFont font = cal::TextFont(10);
    const int w = dayOfWeek(d), m = d.date().month();
    const QString day = QString::number(d.date().day());
    QString text = names.DayName(w) + QStringLiteral(", ") + names.MonthName(m) + QStringLiteral(" ") + day;
    // Each shorter form is tried only while the text reaches the limit. The last, the short day
    // name alone, is returned even if it is too wide.
    if (cal::StringWidth(font, text) >= limit)
        text = names.DayNameAbbrev(w) + QStringLiteral(", ") + names.MonthNameAbbrev(m) + QStringLiteral(" ") + day;
    if (cal::StringWidth(font, text) >= limit)
        text = names.DayNameAbbrev(w) + QStringLiteral(" ") + day;
    if (cal::StringWidth(font, text) >= limit)
        text = names.DayNameAbbrev(w);
    return text;
}

void dailyCalendarClass::pri_drawDateHeader() {
    header = cal::NewPicture(std::max(width(), 1), 20);
    QPainter p(&header);
    // Undoes the shift in selectedDay: Wednesday, weekday 4, is held as 3 in a full week, 2 in a
    // work week and 4 in a single day. In a work week a selected Saturday or Sunday matches no
    // column.
    const int offset = daysOfWeek == 5 ? 2 : daysOfWeek == 7 ? 1 : 0;
    const QFont font = cal::TextFont(11);
    p.setFont(font);
    const QColor hiEdge(187, 252, 255), hiCentre(104, 169, 234), edge(247, 247, 247), centre(255, 255, 255);
    for (int i = 0; i < daysOfWeek && i < dayDates.size(); ++i) {
        const int x = Integer(widthOfBackground * i);
        const QString text = pri_getDayNames(dayDates[i], widthOfBackground - 15);
        const double sw = cal::StringWidth(font, text);
        const bool highlighted = dayOfWeek(dayDates[i]) == selectedDay + offset;
        const QColor& E = highlighted ? hiEdge : edge;
        const QColor& C = highlighted ? hiCentre : centre;
        for (int r = 0; r < 20; ++r) {
            // Distance from the nearer edge, 0 at rows 0 and 19 and 10 at row 10, so the centre
            // colour makes up half the mix at most: a highlighted red goes from 187 to 145.
            const int k = r <= 10 ? r : 19 - r;
            const auto mix = [&](int c, int e) { return Integer(c * (k / 20.0) + e * ((20 - k) / 20.0)); };
            p.setPen(QColor(mix(C.red(), E.red()), mix(C.green(), E.green()), mix(C.blue(), E.blue())));
            // Reaches past the column's width so that truncation leaves no gap; the next column
            // paints over the excess.
            p.drawLine(x, r, Integer(x + widthOfBackground + 1), r);
        }
        p.setPen(Qt::black);
        cal::DrawString(p, text, Integer(i * widthOfBackground + widthOfBackground / 2 - sw / 2), 15);
    }
}
