/*
 * Answers questions about region, clock, computer and account from Qt's locale and time zone
 * objects and, on Unix, from the password database. Except for the time zone name, the texts pass
 * through fitted, which returns nothing at all for a text too long for its buffer and never cuts
 * it. An empty answer can therefore mean unknown, out of range or too long. The locale and zone
 * are given at construction, while computer and account are looked up afresh at each call.
 */
#include "LocaleInfo.h"

#include <QSysInfo>

#if defined(Q_OS_UNIX)
#include <pwd.h>
#include <unistd.h>
#include <vector>
#endif

namespace {

constexpr int kNameBuffer = 30;  // full day and month names
constexpr int kShortBuffer = 10; // abbreviations, separators, currency texts

// The system's buffers hold the text and its terminator; a longer text fails.
QString fitted(const QString& text, int bufferSize) {
    // The comparison is strict to leave room for the terminator: with a size of 30, a text of 29
    // characters passes and one of 30 comes back empty.
    return text.size() < bufferSize ? text : QString();
}

struct Account {
    QString logon;
    QString display;
};

Account account() {
    Account a;
#if defined(Q_OS_UNIX)
    // sysconf gives -1 when the system states no size, and the fixed 16384 bytes are used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry also returns 0, but with found left null, so both tests are needed.
    // The fields of entry point into buffer, so they are copied into strings before it goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        a.logon = QString::fromLocal8Bit(found->pw_name);
        // Only the part before the first comma is the name: "Full Name,Room 5" gives "Full Name".
        if (found->pw_gecos)
            a.display = QString::fromLocal8Bit(found->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
    }
    if (a.logon.isEmpty())
        a.logon = qEnvironmentVariable("USER");
#else
    // display stays empty on this branch, so UserName answers with the logon name either way.
    a.logon = qEnvironmentVariable("USERNAME");
#endif
    return a;
}

} // namespace

LocaleInfo::LocaleInfo(const QLocale& locale, const QTimeZone& zone) : m_locale(locale), m_zone(zone) {}

QString LocaleInfo::ComputerName() {
    return fitted(QSysInfo::machineHostName(), 16);
}

// A display name that is missing or has 2000 characters or more falls back to the logon name.
QString LocaleInfo::UserName(bool useShortName) {
    const Account a = account();
    if (!useShortName) {
        const QString display = fitted(a.display, 2000);
        if (!display.isEmpty())
            return display;
    }
    return fitted(a.logon, 257);
}

bool LocaleInfo::LocationDlsFlag(const QDateTime& at) const {
    return m_zone.isValid() && m_zone.isDaylightTime(at);
}

// In seconds: a zone one hour ahead of UTC gives 3600, and 7200 while daylight time is on.
int LocaleInfo::LocationGMTDelta(const QDateTime& at) const {
    if (!m_zone.isValid())
        return 0;
    return m_zone.standardTimeOffset(at) + (LocationDlsFlag(at) ? 3600 : 0);
}

bool LocaleInfo::IsMetric() const {
    // The system knows two measurement systems, metric and U.S.; the British one counts as metric.
    return m_locale.measurementSystem() != QLocale::ImperialUSSystem;
}

// Days run from 1 for Monday to 7 for Sunday, as QLocale counts them.
QString LocaleInfo::DayName(int dayNumber) const {
    if (dayNumber < 1 || dayNumber > 7)
        return {};
    return fitted(m_locale.dayName(QtDayOfWeek(dayNumber), QLocale::LongFormat), kNameBuffer);
}

QString LocaleInfo::DayNameAbbrev(int dayNumber) const {
    if (dayNumber < 1 || dayNumber > 7)
        return {};
    return fitted(m_locale.dayName(QtDayOfWeek(dayNumber), QLocale::ShortFormat), kShortBuffer);
}

QString LocaleInfo::MonthName(int monthNumber) const {
    if (monthNumber < 1 || monthNumber > 12)
        return {};
    return fitted(m_locale.monthName(monthNumber, QLocale::LongFormat), kNameBuffer);
}

QString LocaleInfo::MonthNameAbbrev(int monthNumber) const {
    if (monthNumber < 1 || monthNumber > 12)
        return {};
    return fitted(m_locale.monthName(monthNumber, QLocale::ShortFormat), kShortBuffer);
}

QString LocaleInfo::DateSeparator() const {
    // The characters between the first two fields of the short date format, outside quotes.
    const QString format = m_locale.dateFormat(QLocale::ShortFormat);
    // The state only moves forward, and the loop ends where the second field begins. "dd.MM.yyyy"
    // gives a dot, "d. M. yyyy" a dot and a space.
    enum { BeforeField, InField, InSeparator } state = BeforeField;
    QString separator;
    bool quoted = false;
    for (QChar c : format) {
        // The quote mark itself is dropped. A letter inside quotes is not a field, so it neither
        // starts one nor ends the separator.
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        const bool field = !quoted && c.isLetter();
        if (state == BeforeField && field)
            state = InField;
        else if (state == InField && !field)
            state = InSeparator;
        else if (state == InSeparator && field)
            break;
        if (state == InSeparator)
            separator += c;
    }
    return fitted(separator, kShortBuffer);
}

QString LocaleInfo::DecimalPoint() const {
    return fitted(m_locale.decimalPoint(), kShortBuffer);
}

QString LocaleInfo::ThousandsSeparator() const {
    return fitted(m_locale.groupSeparator(), kShortBuffer);
}

QString LocaleInfo::CurrencySymbol() const {
    return fitted(m_locale.currencySymbol(QLocale::CurrencySymbol), kShortBuffer);
}

// Finds the order by formatting an amount and comparing positions: in "$1.00" the symbol is at 0
// and the digit at 1, so it leads; in "1,00 €" they are at 5 and 0.
bool LocaleInfo::CurrencySymbolLeads() const {
    const QString symbol = m_locale.currencySymbol(QLocale::CurrencySymbol);
    // An empty symbol would be found at position 0 and seem to lead.
    if (symbol.isEmpty())
        return false;
    const QString amount = m_locale.toCurrencyString(1.0);
    const qsizetype at = amount.indexOf(symbol);
    // The digit is written by the locale too, so the search also works where other numerals are
    // used.
    const qsizetype digit = amount.indexOf(m_locale.toString(1));
    return at >= 0 && digit >= 0 && at < digit;
}

QString LocaleInfo::CurrencyCode() const {
    return fitted(m_locale.currencySymbol(QLocale::CurrencyIsoCode), kShortBuffer);
}

// Gives the standard-time name even while daylight time is on, with no limit on its length.
QString LocaleInfo::TimeZoneName() const {
    if (!m_zone.isValid())
        return {};
    return m_zone.displayName(QTimeZone::StandardTime, QTimeZone::LongName, m_locale);
}
