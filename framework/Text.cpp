/*
 * Compares text without regard to case and turns dates into SQL text and back. An invalid date
 * becomes an empty string, and unreadable text becomes an invalid date.
 */
#include "Text.h"

namespace fw {

bool TextEquals(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
int TextCompare(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); }
bool TextLess(const QString& a, const QString& b) { return TextCompare(a, b) < 0; }

QString Trim(const QString& s) { return s.trimmed(); }

QString SQLDate(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

QString SQLDateTime(const QDateTime& dt) {
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QDate DateFromSQL(const QString& s) { return QDate::fromString(s.trimmed().left(10), QStringLiteral("yyyy-MM-dd")); }

QDateTime DateTimeFromSQL(const QString& s) {
    const QString t = s.trimmed();
    // Up to ten characters is a date alone, taken as midnight. Otherwise "2024-03-05 14:30:00.250"
    // loses its fraction, while "2024-03-05 14:30" lacks seconds and gives an invalid value.
    if (t.size() <= 10) {
        const QDate d = DateFromSQL(t);
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    return QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace fw
