/*
 * Answers questions about names, formats and location by calling members of a plug-in class on one
 * instance that the constructor creates. Each public method picks an entry, and the private
 * helpers fetch its function from the plug-in table, call it and convert the result. Without an
 * instance or a function the answer is empty text, false or zero, so callers cannot tell that from
 * a real answer of the same value.
 */
#include "LocaleInfoProxy.h"
#include "HostString.h"
#include "PluginEntryTable.h"

namespace fw {
namespace {
using TextResult = ArdvelsString* (*)(ArdvelsObject*);
using TextOfInteger = ArdvelsString* (*)(ArdvelsObject*, int32_t);
using TextOfBoolean = ArdvelsString* (*)(ArdvelsObject*, uint8_t);
using BooleanResult = uint8_t (*)(ArdvelsObject*);
using IntegerResult = int32_t (*)(ArdvelsObject*);
using DoubleResult = double (*)(ArdvelsObject*);
} // namespace

// Any member's table entry leads to the class record; the day name entry serves here. Without a
// record m_object stays empty, and every getter falls back to its default.
LocaleInfoProxy::LocaleInfoProxy() {
    const PluginMember& any = PluginEntries().Member(PluginEntry::LocaleDayName);
    if (const ArdvelsClassRecord* cls = any.classRecord)
        m_object = HostObject::Create(cls->dataSize, cls->constructor, cls->destructor);
}

// The entry must name a member that takes only the object and returns a string, since the function
// is called through exactly that type.
QString LocaleInfoProxy::text(PluginEntry entry) {
    auto f = PluginEntries().Function<TextResult>(entry);
    if (!m_object || !f)
        return {};
    const HostObject held = m_object;
    // Adopt takes over the reference the member returned, and the temporary releases it after Text
    // has copied the characters out.
    return HostString::Adopt(f(held.Get())).Text();
}

QString LocaleInfoProxy::text(PluginEntry entry, int32_t argument) {
    auto f = PluginEntries().Function<TextOfInteger>(entry);
    if (!m_object || !f)
        return {};
    const HostObject held = m_object;
    return HostString::Adopt(f(held.Get(), argument)).Text();
}

bool LocaleInfoProxy::boolean(PluginEntry entry) {
    auto f = PluginEntries().Function<BooleanResult>(entry);
    if (!m_object || !f)
        return false;
    const HostObject held = m_object;
    // The member returns a byte in which any nonzero value counts as true.
    return f(held.Get()) != 0;
}

double LocaleInfoProxy::number(PluginEntry entry) {
    auto f = PluginEntries().Function<DoubleResult>(entry);
    if (!m_object || !f)
        return 0.0;
    const HostObject held = m_object;
    return f(held.Get());
}

QString LocaleInfoProxy::ComputerName() {
    return text(PluginEntry::LocaleComputerName);
}

// Calls the member directly because its argument is a one-byte Boolean, which the text helper
// taking a 32-bit integer would pass with the wrong signature.
QString LocaleInfoProxy::UserName(bool useShortName) {
    auto f = PluginEntries().Function<TextOfBoolean>(PluginEntry::LocaleUserName);
    if (!m_object || !f)
        return {};
    const HostObject held = m_object;
    return HostString::Adopt(f(held.Get(), useShortName ? 1 : 0)).Text();
}

// The only integer result here, so it repeats the helpers' pattern; 0 is also the answer when the
// member is unavailable.
int LocaleInfoProxy::LocationGMTDelta() {
    auto f = PluginEntries().Function<IntegerResult>(PluginEntry::LocaleGMTDelta);
    if (!m_object || !f)
        return 0;
    const HostObject held = m_object;
    return f(held.Get());
}

bool LocaleInfoProxy::LocationDlsFlag() {
    return boolean(PluginEntry::LocaleDlsFlag);
}
double LocaleInfoProxy::LocationLatitude() {
    return number(PluginEntry::LocaleLatitude);
}
double LocaleInfoProxy::LocationLongitude() {
    return number(PluginEntry::LocaleLongitude);
}
bool LocaleInfoProxy::IsMetric() {
    return boolean(PluginEntry::LocaleIsMetric);
}
// The number goes to the member unchanged, with no range check on this side; the same holds for
// the other day and month names.
QString LocaleInfoProxy::DayName(int dayNumber) {
    return text(PluginEntry::LocaleDayName, dayNumber);
}
QString LocaleInfoProxy::DayNameAbbrev(int dayNumber) {
    return text(PluginEntry::LocaleDayNameAbbrev, dayNumber);
}
QString LocaleInfoProxy::MonthName(int monthNumber) {
    return text(PluginEntry::LocaleMonthName, monthNumber);
}
QString LocaleInfoProxy::MonthNameAbbrev(int monthNumber) {
    return text(PluginEntry::LocaleMonthNameAbbrev, monthNumber);
}
QString LocaleInfoProxy::DateSeparator() {
    return text(PluginEntry::LocaleDateSeparator);
}
QString LocaleInfoProxy::DecimalPoint() {
    return text(PluginEntry::LocaleDecimalPoint);
}
QString LocaleInfoProxy::ThousandsSeparator() {
    return text(PluginEntry::LocaleThousandsSeparator);
}
QString LocaleInfoProxy::CurrencySymbol() {
    return text(PluginEntry::LocaleCurrencySymbol);
}
// False also results when the member is unavailable.
bool LocaleInfoProxy::CurrencySymbolLeads() {
    return boolean(PluginEntry::LocaleCurrencySymbolLeads);
}
QString LocaleInfoProxy::CurrencyCode() {
    return text(PluginEntry::LocaleCurrencyCode);
}
QString LocaleInfoProxy::TimeZoneName() {
    return text(PluginEntry::LocaleTimeZoneName);
}

} // namespace fw
