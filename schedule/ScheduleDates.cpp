/*
 * Writes and reads the schedule's dates. Parse is the date part of ParseDateTime, which tries the
 * slashed form, then SQL date-time text, then a plain SQL date.
 */
#include "schedule/ScheduleDates.h"

#include "framework/Text.h"

#include <QRegularExpression>

QString ScheduleDates::TaskDateText(const QDate& d) {
    // Month and day are not padded, so 7 March 2004 gives 2004/3/7.
    return QStringLiteral("%1/%2/%3").arg(d.year()).arg(d.month()).arg(d.day());
}

QString ScheduleDates::ProjectDateText(const QDate& d) {
    return fw::SQLDate(d);
}

QDate ScheduleDates::Parse(const QString& text) {
    return ParseDateTime(text).date();
}

QDateTime ScheduleDates::ParseDateTime(const QString& text) {
    const QString t = fw::Trim(text);
    static const QRegularExpression slashed(QStringLiteral("^(\\d{1,4})/(\\d{1,2})/(\\d{1,2})$"));
    if (const auto m = slashed.match(t); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // A slashed text that names no real day, such as 2005/2/30, ends here as invalid.
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    if (const QDateTime dt = fw::DateTimeFromSQL(t); dt.isValid())
        return dt;
    const QDate d = fw::DateFromSQL(t);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}
