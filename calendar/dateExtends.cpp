/*
 * Calendar arithmetic for the views, worked out on year, month and day numbers, with the month
 * lengths driving the day stepping.
 */
#include "dateExtends.h"

#include "framework/Clock.h"

namespace dateExtends {

int daysInMonth(int month, int year) {
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        // 2024 and 2000 have 29 days; 1900 divides by 100 but not by 400 and has 28.
        return (year % 4 == 0 && (year % 400 == 0 || year % 100 != 0)) ? 29 : 28;
    default:
        return 0;
    }
}

int daysInMonth(const QDateTime& d) {
    return daysInMonth(d.date().month(), d.date().year());
}

QDateTime addDays(const QDateTime& d, int n) {
    if (!d.isValid())
        return {};
    int year = d.date().year();
    int month = d.date().month();
    int day = d.date().day();
    for (int i = 0; i < n; ++i) {
        ++day;
        // Stepping from 31 December gives day 32, which becomes day 1 of month 13 and then January
        // of the next year.
        if (day > daysInMonth(month, year)) {
            day = 1;
            ++month;
        }
        if (month > 12) {
            month = 1;
            ++year;
        }
    }
    return QDateTime(QDate(year, month, day), fw::Now().time());
}

int dayOfWeek(const QDate& d) {
    // Qt counts Monday as 1 and Sunday as 7, so 7 becomes 1 and Saturday's 6 becomes 7.
    return d.dayOfWeek() % 7 + 1;
}

} // namespace dateExtends
