#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

// The two date forms of the schedule: task dates as "2004/3/7" (the Ardvel columns startDate and
// endDate) and project dates as SQL date text. Reading accepts both forms, and SQL date-time text.
class ScheduleDates {
public:
    static QString TaskDateText(const QDate& d);
    static QString ProjectDateText(const QDate& d);
    // An invalid date when the text is in neither form.
    static QDate Parse(const QString& text);
    // The same, with the time of a date-time text (midnight for a plain date).
    static QDateTime ParseDateTime(const QString& text);
};
