/*
 * Keeps one replaceable time source for the program, where an empty function means the system
 * clock. A FixedClock installs itself and puts back what it found, so nested ones must end in
 * reverse order.
 */
#include "Clock.h"

namespace fw {
namespace {
std::function<QDateTime()>& clockFn() {
    static std::function<QDateTime()> fn;
    return fn;
}
} // namespace

QDateTime Now() { return clockFn() ? clockFn()() : QDateTime::currentDateTime(); }
QDate Today() { return Now().date(); }
void SetClock(std::function<QDateTime()> clock) { clockFn() = std::move(clock); }

FixedClock::FixedClock(const QDateTime& at) : m_at(at), m_previous(clockFn()) {
    // Reads m_at at each call, so set() and advanceSeconds() take effect at once.
    clockFn() = [this] { return m_at; };
}
FixedClock::~FixedClock() { clockFn() = m_previous; }

} // namespace fw
