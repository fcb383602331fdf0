#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

// The event identifiers of the iCalendar export: "UID:", the local date and time, a random number
// from 0 to 9999 and the given parts, e.g. UID:20050115T09300542-A2DB-000A86CE0D75.
class ScheduleUID {
public:
    static QString Generate(const QString& a, const QString& b, const QDateTime& at, int random);
    // Year without leading zeros, month and day in two digits; with the time, "T" and hhmmss.
    // Empty for an invalid date-time.
    static QString FormattedTextDate(const QDateTime& d, bool withTime);

    // A fresh draw from 0 to 9999; tests fix the draws with SetRandomSource.
    static int Random();
    // An empty function restores the system's generator.
    static void SetRandomSource(std::function<int()> source);
};
