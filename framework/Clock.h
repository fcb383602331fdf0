#pragma once
#include <QDateTime>
#include <functional>

namespace fw {

// Every "now" of the program (task IDs, sign-offs, note and replica dates, today in calendars)
// reads this clock so tests can fix the time.
QDateTime Now();
QDate Today();

// Replaces the clock; an empty function restores the system clock.
void SetClock(std::function<QDateTime()> clock);

// Sets a fixed time for the life of the object, then restores the previous clock.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& at);
    ~FixedClock();
    void set(const QDateTime& at) { m_at = at; }
    void advanceSeconds(qint64 s) { m_at = m_at.addSecs(s); }

private:
    QDateTime m_at;
    std::function<QDateTime()> m_previous;
};

} // namespace fw
