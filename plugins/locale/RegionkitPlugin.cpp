// Registration of the LocaleInfo class and the library's three global functions with the host.
#include "framework/plugin/PluginServices.h"
#include "plugins/locale/LocaleInfo.h"

#include <iterator>

namespace {

// The wrappers below build their strings through this one object, so ArdvelsPluginEntry starts it
// before it registers anything.
ardvels_plugin::PluginServices services;

// Texts come from UTF-16 system data and are marked so.
ArdvelsString* text(const QString& s) {
    // The length is counted in bytes, two for each UTF-16 unit: a text of 3 units is handed over
    // as 6 bytes. An empty text has length 0 and still yields a string object.
    ArdvelsString* out = services.BuildString(reinterpret_cast<const char*>(s.utf16()), int32_t(s.size() * 2));
    // BuildString receives bare bytes and a length, so the encoding has to be set on the result
    // before the host reads it as text.
    services.SetStringEncoding(out, ARDVELS_ENCODING_UTF16);
    return out;
}

// Each call reads the system afresh: the user's locale and the zone as they are now.
LocaleInfo now() {
    return LocaleInfo(QLocale(), QTimeZone::systemTimeZone());
}

// The object parameter stays unnamed here and in the wrappers below, because the answers depend on
// the system and not on the instance.
ArdvelsString* ComputerName(ArdvelsObject*) {
    return text(LocaleInfo::ComputerName());
}
ArdvelsString* UserName(ArdvelsObject*, uint8_t useShortName) {
    // A host Boolean arrives as one byte; a nonzero value counts as true.
    return text(LocaleInfo::UserName(useShortName != 0));
}
int32_t LocationGMTDelta(ArdvelsObject*) {
    // The default argument supplies the present UTC time, so the result can change when daylight
    // time begins or ends.
    return now().LocationGMTDelta();
}
uint8_t LocationDlsFlag(ArdvelsObject*) {
    return now().LocationDlsFlag() ? 1 : 0;
}
double LocationLatitude(ArdvelsObject*) {
    return LocaleInfo::LocationLatitude();
}
double LocationLongitude(ArdvelsObject*) {
    return LocaleInfo::LocationLongitude();
}
uint8_t IsMetric(ArdvelsObject*) {
    return now().IsMetric() ? 1 : 0;
}
ArdvelsString* DayName(ArdvelsObject*, int32_t n) {
    // The number is passed on unchanged, with 1 for Sunday; turning it into Qt's Monday-based
    // count is left to LocaleInfo.
    return text(now().DayName(n));
}
ArdvelsString* DayNameAbbrev(ArdvelsObject*, int32_t n) {
    return text(now().DayNameAbbrev(n));
}
ArdvelsString* MonthName(ArdvelsObject*, int32_t n) {
    return text(now().MonthName(n));
}
ArdvelsString* MonthNameAbbrev(ArdvelsObject*, int32_t n) {
    return text(now().MonthNameAbbrev(n));
}
ArdvelsString* DateSeparator(ArdvelsObject*) {
    return text(now().DateSeparator());
}
ArdvelsString* DecimalPoint(ArdvelsObject*) {
    return text(now().DecimalPoint());
}
ArdvelsString* ThousandsSeparator(ArdvelsObject*) {
    return text(now().ThousandsSeparator());
}
ArdvelsString* CurrencySymbol(ArdvelsObject*) {
    return text(now().CurrencySymbol());
}
uint8_t CurrencySymbolLeads(ArdvelsObject*) {
    return now().CurrencySymbolLeads() ? 1 : 0;
}
ArdvelsString* CurrencyCode(ArdvelsObject*) {
    return text(now().CurrencyCode());
}
ArdvelsString* TimeZoneName(ArdvelsObject*) {
    return text(now().TimeZoneName());
}

ArdvelsString* GetLabelString(int32_t) {
    return services.BuildString("", 0);
}
uint32_t GetLabelColor(int32_t) {
    return 0;
}
int32_t GetSystemEncoding() {
    return 0;
}

// Brings functions of different signatures to the one pointer type the records hold. The compiler
// checks nothing after this cast, so the declaration text beside each entry must match the
// function's parameters and result.
template <class F> ArdvelsFunction fn(F f) {
    return reinterpret_cast<ArdvelsFunction>(f);
}

// A new method needs its wrapper and its record here; the class record takes the count from
// std::size, so no number has to be changed.
ArdvelsMethodRecord localeMethods[] = {
    {fn(&ComputerName), nullptr, "ComputerName() as String"},
    {fn(&UserName), nullptr, "UserName(useShortName as Boolean) as String"},
    {fn(&LocationGMTDelta), nullptr, "LocationGMTDelta as Integer"},
    {fn(&LocationDlsFlag), nullptr, "LocationDlsFlag as Boolean"},
    {fn(&LocationLatitude), nullptr, "LocationLatitude as Double"},
    {fn(&LocationLongitude), nullptr, "LocationLongitude as Double"},
    {fn(&IsMetric), nullptr, "IsMetric as Boolean"},
    {fn(&DayName), nullptr, "DayName(dayNumber as Integer) as String"},
    {fn(&DayNameAbbrev), nullptr, "DayNameAbbrev(dayNumber as Integer) as String"},
    {fn(&MonthName), nullptr, "MonthName(monthNumber as Integer) as String"},
    {fn(&MonthNameAbbrev), nullptr, "MonthNameAbbrev(monthNumber as Integer) as String"},
    {fn(&DateSeparator), nullptr, "DateSeparator() as String"},
    {fn(&DecimalPoint), nullptr, "DecimalPoint() as String"},
    {fn(&ThousandsSeparator), nullptr, "ThousandsSeparator() as String"},
    {fn(&CurrencySymbol), nullptr, "CurrencySymbol() as String"},
    {fn(&CurrencySymbolLeads), nullptr, "CurrencySymbolLeads() as Boolean"},
    {fn(&CurrencyCode), nullptr, "CurrencyCode() as String"},
    {fn(&TimeZoneName), nullptr, "TimeZoneName() as String"},
};

// Not const, since RegisterFunction is given the address of each record.
ArdvelsMethodRecord globalFunctions[] = {
    {fn(&GetLabelString), nullptr, "GetLabelString(labelNumber as Integer) as String"},
    {fn(&GetLabelColor), nullptr, "GetLabelColor(labelNumber as Integer) as Color"},
    {fn(&GetSystemEncoding), nullptr, "GetSystemEncoding as Integer"},
};

// The fields are filled by position, so an entry left out or added would shift the ones after it.
// The record has static lifetime and is registered by address.
ArdvelsClassRecord localeClass = {
    5,
    "LocaleInfo",
    nullptr,
    4,
    0,
    nullptr,
    nullptr,
    nullptr,
    0,
    localeMethods,
    std::size(localeMethods),
    nullptr,
    0,
    0,
    0,
    nullptr,
    {},
};

} // namespace

extern "C" ARDVELS_PLUGIN_EXPORT void ArdvelsPluginEntry(ArdvelsHostResolver resolver) {
    // Start comes first because the later calls go through services, which reach the host by this
    // resolver.
    services.Start(resolver);
    services.AnnounceInterfaceVersion(5);
    const double hostVersion = services.HostVersion();
    // The global functions are registered whatever the host's version.
    for (ArdvelsMethodRecord& f : globalFunctions)
        services.RegisterFunction(&f);
    // The class needs version 5.0 or later: a host reporting 4.5 gets the three functions and no
    // LocaleInfo.
    if (hostVersion >= 5.0)
        services.RegisterClass(&localeClass);
}
