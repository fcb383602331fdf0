/*
 * Checks the answers LocaleInfo gives about day and month names, regional formats, time zones and
 * the user, then reaches the same kind of data through the Regionkit plugin. The direct tests pass
 * in a fixed locale, and where needed a zone and a date, so they do not depend on the machine's
 * settings. The plugin test instead changes the process-wide default locale for a moment, because
 * the object it creates is given no locale.
 */
#include "plugins/locale/LocaleInfo.h"
#include "framework/plugin/HostObject.h"
#include "framework/plugin/HostString.h"
#include "framework/plugin/PluginHost.h"

#include <gtest/gtest.h>

namespace {

const QLocale kUS(QLocale::English, QLocale::UnitedStates);
const QLocale kGermany(QLocale::German, QLocale::Germany);
const QLocale kBritain(QLocale::English, QLocale::UnitedKingdom);

// The environment variable lets a run point at another application directory; unset or empty, it
// falls back to the path compiled in.
QString appDir() {
    const QString dir = qEnvironmentVariable("ARDVELS_APP_DIR");
    return dir.isEmpty() ? QStringLiteral(ARDVELS_TEST_APP_DIR) : dir;
}

// Callers count days from Sunday = 1, while Qt counts from Monday = 1 to Sunday = 7. So day 4
// becomes Qt day 3, Wednesday, and day 1 must wrap round to 7 instead of becoming 0.
TEST(LocaleInfo, NumbersTheWeekFromSunday) {
    struct Case {
        int dayNumber;
        int qtDay;
        const char* us;
        const char* usShort;
        const char* german;
    };
    const Case cases[] = {
        {1, 7, "Sunday", "Sun", "Sonntag"},
        {2, 1, "Monday", "Mon", "Montag"},
        {4, 3, "Wednesday", "Wed", "Mittwoch"},
        {7, 6, "Saturday", "Sat", "Samstag"},
    };
    const LocaleInfo us(kUS), german(kGermany);
    for (const Case& c : cases) {
        EXPECT_EQ(LocaleInfo::QtDayOfWeek(c.dayNumber), c.qtDay);
        EXPECT_EQ(us.DayName(c.dayNumber), QString::fromUtf8(c.us));
        EXPECT_EQ(us.DayNameAbbrev(c.dayNumber), QString::fromUtf8(c.usShort));
        EXPECT_EQ(german.DayName(c.dayNumber), QString::fromUtf8(c.german));
    }
    // The values just outside 1 to 7 give an empty name, not a wrapped one.
    for (int outside : {0, 8})
        EXPECT_TRUE(us.DayName(outside).isEmpty());
}

TEST(LocaleInfo, NamesTwelveMonthsAndAnEmptyThirteenth) {
    const LocaleInfo us(kUS);
    EXPECT_EQ(us.MonthName(1), QStringLiteral("January"));
    EXPECT_EQ(us.MonthName(12), QStringLiteral("December"));
    EXPECT_EQ(us.MonthNameAbbrev(12), QStringLiteral("Dec"));
    // 13 is the first month past the end and 20 lies well beyond it; both must give empty text.
    for (int thirteenth : {13, 20}) {
        EXPECT_TRUE(us.MonthName(thirteenth).isEmpty());
        EXPECT_TRUE(us.MonthNameAbbrev(thirteenth).isEmpty());
    }
}

TEST(LocaleInfo, AnswersTheRegionalSettingsOfItsLocale) {
    struct Case {
        QLocale locale;
        const char* date;
        const char* decimal;
        const char* thousands;
        const char* currency;
        bool leads;
        const char* code;
        bool metric;
    };
    // The British row shares its language with the first and its metric system with the second, so
    // an answer taken from the language alone would fail.
    const Case cases[] = {
        {kUS, "/", ".", ",", "$", true, "USD", false},
        {kGermany, ".", ",", ".", "€", false, "EUR", true},
        {kBritain, "/", ".", ",", "£", true, "GBP", true},
    };
    for (const Case& c : cases) {
        const LocaleInfo info(c.locale);
        EXPECT_EQ(info.DateSeparator(), QString::fromUtf8(c.date));
        EXPECT_EQ(info.DecimalPoint(), QString::fromUtf8(c.decimal));
        EXPECT_EQ(info.ThousandsSeparator(), QString::fromUtf8(c.thousands));
        EXPECT_EQ(info.CurrencySymbol(), QString::fromUtf8(c.currency));
        EXPECT_EQ(info.CurrencySymbolLeads(), c.leads);
        EXPECT_EQ(info.CurrencyCode(), QString::fromUtf8(c.code));
        EXPECT_EQ(info.IsMetric(), c.metric);
        // The location is expected to be 0.0 for every locale in the table.
        EXPECT_EQ(info.LocationLatitude(), 0.0);
        EXPECT_EQ(info.LocationLongitude(), 0.0);
    }
}

TEST(LocaleInfo, ReportsTheZoneOffsetWithDaylightTimeAsOneHour) {
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    const LocaleInfo info(kUS, berlin);
    // Fixed instants, one in each season, keep the result independent of the day the test runs.
    const QDateTime summer(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC);
    const QDateTime winter(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
    // Berlin is 3600 seconds ahead of UTC in standard time, and daylight time adds another 3600,
    // which makes 7200.
    EXPECT_EQ(info.LocationGMTDelta(summer), 7200);
    EXPECT_TRUE(info.LocationDlsFlag(summer));
    EXPECT_EQ(info.LocationGMTDelta(winter), 3600);
    EXPECT_FALSE(info.LocationDlsFlag(winter));
    // The standard time's name, whatever the season.
    EXPECT_EQ(info.TimeZoneName(), QStringLiteral("Central European Standard Time"));
    // Zones west of Greenwich give a negative offset, here three hours or -10800 seconds.
    EXPECT_EQ(LocaleInfo(kUS, QTimeZone("America/Argentina/Buenos_Aires")).LocationGMTDelta(summer), -3 * 3600);
}

TEST(LocaleInfo, GivesTheLogonNameWhenAskedForTheShortName) {
    EXPECT_FALSE(LocaleInfo::UserName(true).isEmpty());
    EXPECT_FALSE(LocaleInfo::UserName(false).isEmpty()); // the display name, else the logon name
}

// The library itself, through the host.
TEST(Regionkit, ServesTheDefaultLocaleAndItsGlobalFunctions) {
    fw::PluginHost host;
    ASSERT_TRUE(host.Load(appDir(), QStringLiteral("Regionkit")));
    const ArdvelsClassRecord* cls = host.ClassRecord("LocaleInfo");
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->recordVersion, 5);
    EXPECT_EQ(cls->methodCount, 18);
    // The record supplies the data size and both lifetime functions, so the object is built from
    // what the plugin registered.
    const fw::HostObject o = fw::HostObject::Create(cls->dataSize, cls->constructor, cls->destructor);

    // A class method takes the object as its first argument, ahead of the declared ones; the
    // global functions below take only their declared arguments.
    auto dayName = reinterpret_cast<ArdvelsString* (*)(ArdvelsObject*, int32_t)>(
        host.Find("LocaleInfo.DayName(dayNumber as Integer) as String").function);
    // The default changes after the object exists, so a German name shows that the locale is
    // looked up at the call and not kept from construction.
    QLocale::setDefault(kGermany);
    const fw::HostString sunday = fw::HostString::Adopt(dayName(o.Get(), 1));
    // The default locale belongs to the whole process. It is put back before any check so that
    // later tests do not run under the German one.
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(sunday.Text(), QStringLiteral("Sonntag"));
    EXPECT_EQ(sunday.Encoding(), ARDVELS_ENCODING_UTF16);

    auto label = reinterpret_cast<ArdvelsString* (*)(int32_t)>(
        host.Find("GetLabelString(labelNumber as Integer) as String").function);
    auto color =
        reinterpret_cast<uint32_t (*)(int32_t)>(host.Find("GetLabelColor(labelNumber as Integer) as Color").function);
    auto encoding = reinterpret_cast<int32_t (*)()>(host.Find("GetSystemEncoding as Integer").function);
    // The pointers are called directly below, so a failed lookup has to end the test here.
    ASSERT_TRUE(label && color && encoding);
    EXPECT_TRUE(fw::HostString::Adopt(label(3)).Bytes().isEmpty());
    EXPECT_EQ(color(3), 0u);
    EXPECT_EQ(encoding(), 0);
}

} // namespace
