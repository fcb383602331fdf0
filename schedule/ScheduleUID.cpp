/*
 * Builds event identifiers from a moment, a number and two optional parts, and draws that number
 * from the system's generator or from a function set in its place.
 */
#include "schedule/ScheduleUID.h"

#include <QRandomGenerator>

namespace {
// Returned by reference, so SetRandomSource replaces the one function that Random consults.
std::function<int()>& randomSource() {
    static std::function<int()> source;
    return source;
}
} // namespace

QString ScheduleUID::Generate(const QString& a, const QString& b, const QDateTime& at, int random) {
    // The number follows the seconds without padding or separator: 9:30:05 with 42 ends in
    // T09300542.
    QString uid = QStringLiteral("UID:") + FormattedTextDate(at, true) + QString::number(random);
    if (!a.isEmpty())
        uid += QLatin1Char('-') + a;
    if (!b.isEmpty())
        uid += QLatin1Char('-') + b;
    return uid;
}

QString ScheduleUID::FormattedTextDate(const QDateTime& d, bool withTime) {
    if (!d.isValid())
        return {};
    QString s = QString::number(d.date().year()) + d.toString(QStringLiteral("MMdd"));
    if (withTime)
        s += d.toString(QStringLiteral("'T'HHmmss"));
    return s;
}

int ScheduleUID::Random() {
    if (randomSource())
        return randomSource()();
    // The bound is exclusive, so 9999 is the highest draw.
    return int(QRandomGenerator::system()->bounded(10000));
}

void ScheduleUID::SetRandomSource(std::function<int()> source) {
    randomSource() = std::move(source);
}
