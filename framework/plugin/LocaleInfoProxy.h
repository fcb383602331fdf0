#pragma once
#include "framework/plugin/HostObject.h"

#include <QString>

namespace fw {

enum class PluginEntry : int;

// A LocaleInfo object of the locale library, reached through the program's table of plug-in
// members. Days are numbered 1 = Sunday to 7 = Saturday, months 1 = January.
class LocaleInfoProxy {
public:
    LocaleInfoProxy();

    bool IsValid() const { return bool(m_object); }
    QString ComputerName();
    QString UserName(bool useShortName);
    int LocationGMTDelta();
    bool LocationDlsFlag();
    double LocationLatitude();
    double LocationLongitude();
    bool IsMetric();
    QString DayName(int dayNumber);
    QString DayNameAbbrev(int dayNumber);
    QString MonthName(int monthNumber);
    QString MonthNameAbbrev(int monthNumber);
    QString DateSeparator();
    QString DecimalPoint();
    QString ThousandsSeparator();
    QString CurrencySymbol();
    bool CurrencySymbolLeads();
    QString CurrencyCode();
    QString TimeZoneName();

private:
    QString text(PluginEntry entry);
    QString text(PluginEntry entry, int32_t argument);
    bool boolean(PluginEntry entry);
    double number(PluginEntry entry);

    HostObject m_object;
};

} // namespace fw
