#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// Answers about the machine, the user and the user's regional settings. Days are numbered
// 1 = Sunday to 7 = Saturday, months 1 = January. A text that would not fit the system's buffer
// for it (29 characters for full day and month names, 9 for the other locale texts) comes back
// empty, as the system call fails on it.
class LocaleInfo {
public:
    explicit LocaleInfo(const QLocale& locale = QLocale(), const QTimeZone& zone = QTimeZone::systemTimeZone());

    static QString ComputerName();
    static QString UserName(bool useShortName);
    // Offset of local time from UTC in seconds, east positive; daylight time always adds one hour.
    int LocationGMTDelta(const QDateTime& at = QDateTime::currentDateTimeUtc()) const;
    bool LocationDlsFlag(const QDateTime& at = QDateTime::currentDateTimeUtc()) const;
    static double LocationLatitude() { return 0.0; }
    static double LocationLongitude() { return 0.0; }
    bool IsMetric() const;
    QString DayName(int dayNumber) const;
    QString DayNameAbbrev(int dayNumber) const;
    // 13 and above: the thirteenth month, empty in a twelve-month calendar.
    QString MonthName(int monthNumber) const;
    QString MonthNameAbbrev(int monthNumber) const;
    QString DateSeparator() const;
    QString DecimalPoint() const;
    QString ThousandsSeparator() const;
    QString CurrencySymbol() const;
    bool CurrencySymbolLeads() const;
    QString CurrencyCode() const;
    // The name of the zone's standard time, also while daylight time is in effect.
    QString TimeZoneName() const;

    // Qt numbers the week from Monday.
    static int QtDayOfWeek(int dayNumber) { return dayNumber == 1 ? 7 : dayNumber - 1; }

private:
    QLocale m_locale;
    QTimeZone m_zone;
};
