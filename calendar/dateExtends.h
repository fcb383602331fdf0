#pragma once
#include <QDateTime>

// Date helpers of the calendar views.
namespace dateExtends {

// A new date n whole days after d (no step for n <= 0), with the time of day of the clock at the
// moment of the call; a null date gives a null date.
QDateTime addDays(const QDateTime& d, int n);

// Days of d's month (Gregorian leap years).
int daysInMonth(const QDateTime& d);

// The same rule by numbers; 0 for a month outside 1 to 12.
int daysInMonth(int month, int year);

// 1 = Sunday ... 7 = Saturday.
int dayOfWeek(const QDate& d);
inline int dayOfWeek(const QDateTime& d) {
    return dayOfWeek(d.date());
}

} // namespace dateExtends
