/*
 * Tests the schedule's logic below its windows: building and saving iCalendar text, converting
 * dates, priorities, colours and identifiers, and reading and writing schedule data in the
 * fixture's database. Conversions run as tables of input and expected output, while database tests
 * first add rows through the fixture and then call ICalendarExport or ScheduleStore on db().
 * Export tests pass fixedUIDs in place of random identifiers and use the fixture's clock, so that
 * a whole calendar can be compared byte for byte.
 */
#include "ScheduleFixture.h"
#include "schedule/ICalendarExport.h"
#include "schedule/ICalendarWriter.h"
#include "schedule/ScheduleColor.h"
#include "schedule/ScheduleDates.h"
#include "schedule/ScheduleStore.h"
#include "schedule/ScheduleUID.h"

#include <QFile>
#include <QTimeZone>

namespace {

// The project's own event comes first, then one event for each assignment. DTEND is the day after
// the last day, so an assignment ending 2005-01-14 gives 20050115. The identifier itself begins
// with "UID:", hence the doubled prefix, and its drawn number follows the time directly: 093005
// and 7 give 0930057. The stamp is left open because its UTC value depends on the time zone of the
// machine.
const char* const kGolden = "BEGIN:VCALENDAR\r\n"
                            "VERSION:2.0\r\n"
                            "X-WR-CALNAME:Ardvels//P1\r\n"
                            "PRODID: -//Cobbleworth//Ardvels\r\n"
                            "X-WR-RELCALID:8539522E-445E-11D8-A367-000A95BD6DF1\r\n"
                            "X-WR-TIMEZONE:\r\n"
                            "CALSCALE:GREGORIAN\r\n"
                            "BEGIN:VEVENT\r\n"
                            "DTSTART;VALUE=DATE:20050103\r\n"
                            "DTEND;VALUE=DATE:20050401\r\n"
                            "SUMMARY:P1 - Annual audit\r\n"
                            "UID:UID:20050115T0930057-A2DB-000A86CE0D75\r\n"
                            "DTSTAMP:<stamp>\r\n"
                            "SEQUENCE:2\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\n"
                            "DTSTART;VALUE=DATE:20050110\r\n"
                            "DTEND;VALUE=DATE:20050115\r\n"
                            "SUMMARY:Plan\\, review\\; sign\\\\off - ann\r\n"
                            "UID:UID:20050115T09300542-A2DB-000A86CE0D75\r\n"
                            "DTSTAMP:<stamp>\r\n"
                            "SEQUENCE:2\r\n"
                            "END:VEVENT\r\n"
                            "BEGIN:VEVENT\r\n"
                            "DTSTART;VALUE=DATE:20050201\r\n"
                            "DTEND;VALUE=DATE:20050202\r\n"
                            "SUMMARY:Field\\nwork - bob\r\n"
                            "UID:UID:20050115T0930059999-A2DB-000A86CE0D75\r\n"
                            "DTSTAMP:<stamp>\r\n"
                            "SEQUENCE:2\r\n"
                            "END:VEVENT\r\n"
                            "END:VCALENDAR\r\n";

// Identifiers as the window draws them, with the random numbers fixed.
std::function<QString()> fixedUIDs(QList<int> draws) {
    // The lambda owns a copy of the list and its own counter, so it stays valid after the caller's
    // list is gone. Past the end it starts again at the first number; the list must not be empty,
    // or the remainder divides by 0.
    return [draws, i = 0]() mutable {
        return ScheduleUID::Generate(QStringLiteral("A2DB"), QStringLiteral("000A86CE0D75"), fw::Now(),
                                     draws.at(i++ % draws.size()));
    };
}

class ScheduleCoreTest : public ScheduleFixture {};

TEST_F(ScheduleCoreTest, ExportOfASmallProjectIsTheExpectedText) {
    addAssignment("T1", "ann", "Plan, review; sign\\off", "1", "2005-01-10", "2005-01-14");
    addAssignment("T2", "bob", "Field\nwork", "2", "2005-02-01", "2005-02-01");
    // Three draws for three events: 7 for the project, 42 and 9999 for the assignments.
    const auto calendar = ICalendarExport::Build(db(), "P1", fixedUIDs({7, 42, 9999}));
    ASSERT_TRUE(calendar);
    // The fixture's clock is local time; the stamp is the same moment in UTC.
    const QByteArray stamp =
        QDateTime(QDate(2005, 1, 15), QTime(9, 30, 5)).toUTC().toString("yyyyMMdd'T'HHmmss'Z'").toLatin1();
    // Comparing the whole text also fixes the order of the properties, the escaping in the
    // summaries and the CRLF line ends.
    EXPECT_EQ(calendar->text, QByteArray(kGolden).replace("<stamp>", stamp));
    EXPECT_TRUE(calendar->reordered.isEmpty());
}

TEST_F(ScheduleCoreTest, ProjectWithoutAssignmentsGivesSixteenLines) {
    const auto calendar = ICalendarExport::Build(db(), "P1", fixedUIDs({1}));
    ASSERT_TRUE(calendar);
    // Seven heading lines, eight lines for the project's event and the closing line make 16.
    EXPECT_EQ(calendar->text.count("\r\n"), 16);
    EXPECT_TRUE(calendar->text.endsWith("END:VCALENDAR\r\n"));
}

// Only an end before the start counts as reordered. Plan ends six days early and is named; Field
// starts and ends on the same day and is not.
TEST_F(ScheduleCoreTest, EventsEndingBeforeTheyStartAreNamed) {
    addAssignment("T1", "ann", "Plan", "1", "2005-01-10", "2005-01-04");
    addAssignment("T2", "bob", "Field", "2", "2005-01-10", "2005-01-10");
    const auto calendar = ICalendarExport::Build(db(), "P1", fixedUIDs({1, 2, 3}));
    ASSERT_TRUE(calendar);
    // The early end is replaced by the start day, and the exclusive DTEND then falls on the 11th.
    EXPECT_TRUE(calendar->text.contains("DTSTART;VALUE=DATE:20050110\r\nDTEND;VALUE=DATE:20050111\r\nSUMMARY:Plan"));
    EXPECT_EQ(calendar->reordered, QStringList{"Plan - ann (starts 2005-01-10, ends 2005-01-04)"});
    // The message names the file without its folder and puts each event on a line of its own.
    EXPECT_EQ(ICalendarExport::ReorderedMessage("/x/P1.ics", calendar->reordered),
              "The calendar was saved as \"P1.ics\". These events end before they start, so calendar programs would "
              "drop them; each was written over its start day:\nPlan - ann (starts 2005-01-10, ends 2005-01-04)");
    // With no reordered events the message is empty, so a caller can use that to decide whether to
    // show anything.
    EXPECT_TRUE(ICalendarExport::ReorderedMessage("/x/P1.ics", {}).isEmpty());
}

TEST_F(ScheduleCoreTest, ProjectWithoutRowExportsNothing) {
    // An unknown project gives an empty optional, unlike a known project without assignments,
    // which still gives a calendar with its own event.
    EXPECT_FALSE(ICalendarExport::Build(db(), "NOPE", fixedUIDs({1})));
}

TEST_F(ScheduleCoreTest, RepeatedIdentifierIsDrawnAgain) {
    addAssignment("T1", "ann", "A", "1", "2005-01-10", "2005-01-14");
    // The project takes the first 5. The second 5 would repeat its identifier within the same
    // second, so the assignment draws again and gets 6.
    const auto calendar = ICalendarExport::Build(db(), "P1", fixedUIDs({5, 5, 6}));
    ASSERT_TRUE(calendar);
    EXPECT_TRUE(calendar->text.contains("UID:UID:20050115T0930055-A2DB"));
    EXPECT_TRUE(calendar->text.contains("UID:UID:20050115T0930056-A2DB"));
}

TEST_F(ScheduleCoreTest, SaveReplacesAnEarlierCalendar) {
    const QString path = m_dir.filePath("P1.ics");
    QString error;
    ASSERT_TRUE(ICalendarExport::Save(path, "A\r\n", &error));
    // The mask keeps the owner, group and other bits. Qt also reports separate bits for the
    // current user, which would otherwise upset the comparison.
    EXPECT_EQ((QFile::permissions(path) & 0x7077), QFile::ReadOwner | QFile::WriteOwner); // a new file: owner only
    // Group read differs from what a new file gets, so the second save can show whether it keeps
    // the permissions or sets them afresh.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(ICalendarExport::Save(path, "B\r\n", &error));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The content is replaced, not appended to.
    EXPECT_EQ(f.readAll(), QByteArray("B\r\n"));
    // A replaced file keeps what its owner had allowed.
    EXPECT_EQ((QFile::permissions(path) & 0x7077), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // A missing folder is not created: Save returns false and fills in the error text.
    EXPECT_FALSE(ICalendarExport::Save(m_dir.filePath("missing/dir/x.ics"), "A", &error));
    EXPECT_FALSE(error.isEmpty());
}

struct EscapeCase {
    const char* in;
    const char* out;
};
class EscapeTest : public ::testing::TestWithParam<EscapeCase> {};
TEST_P(EscapeTest, TextValueIsEscaped) {
    EXPECT_EQ(ICalendarWriter::EscapeText(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().out));
}
// A line break becomes one \n whether it is stored as LF, CR or CRLF, so CRLF must not count
// twice. A colon stays as it is. The last case mixes all three escaped characters: the backslash
// from the input is doubled, but those added before the comma and the semicolon are not doubled
// again.
INSTANTIATE_TEST_SUITE_P(Cases, EscapeTest,
                         ::testing::Values(EscapeCase{"plain", "plain"}, EscapeCase{"a,b", "a\\,b"},
                                           EscapeCase{"a;b", "a\\;b"}, EscapeCase{"a\\b", "a\\\\b"},
                                           EscapeCase{"a\nb", "a\\nb"}, EscapeCase{"a\r\nb", "a\\nb"},
                                           EscapeCase{"a\rb", "a\\nb"}, EscapeCase{"x:y", "x:y"},
                                           EscapeCase{"\\,;", "\\\\\\,\\;"}));

struct FoldCase {
    // Counted in characters, while the limit under test counts octets; the two differ for the
    // non-ASCII units.
    int length;       // of the content line, in characters
    const char* unit; // repeated to that length
    int lines;
};
class FoldTest : public ::testing::TestWithParam<FoldCase> {};
TEST_P(FoldTest, LinesKeepTo75OctetsAndUnfoldToTheOriginal) {
    QString line;
    // Reaches the length exactly, because each unit in the table is a single QChar.
    while (line.size() < GetParam().length)
        line += QString::fromUtf8(GetParam().unit);
    const QByteArray folded = ICalendarWriter::FoldLine(line);
    ASSERT_TRUE(folded.endsWith("\r\n"));
    // Drops the final line end first, so that split gives no empty last part. The parts before the
    // last still end in CR, which the loop removes before measuring.
    const QList<QByteArray> parts = folded.chopped(2).split('\n');
    EXPECT_EQ(parts.size(), GetParam().lines);
    for (int i = 0; i < parts.size(); ++i) {
        QByteArray p = parts.at(i);
        if (p.endsWith('\r'))
            p.chop(1);
        // The limit includes the leading space of a continuation line but not its line break.
        EXPECT_LE(p.size(), 75) << i;
        if (i > 0) {
            EXPECT_TRUE(p.startsWith(' ')) << i;
        }
        // Decoding replaces a broken UTF-8 sequence with another character, so a part cut inside a
        // character does not come back as the same bytes.
        EXPECT_TRUE(QString::fromUtf8(p).toUtf8() == p) << "split inside a character at line " << i;
    }
    // Removing each CRLF together with the one space after it must restore the line, so folding
    // may add nothing else.
    QByteArray unfolded = folded.chopped(2);
    unfolded.replace("\r\n ", "");
    EXPECT_EQ(QString::fromUtf8(unfolded), line);
}
// The first line holds 75 octets, later ones 74 besides their space: 149 letters fill two lines
// and 150 need a third. Sixty two-octet characters are 120 octets; the first line stops at 74, as
// another character would reach 76. Forty three-octet characters fill the first line exactly with
// 25 and leave 15.
INSTANTIATE_TEST_SUITE_P(Cases, FoldTest,
                         ::testing::Values(FoldCase{10, "a", 1}, FoldCase{75, "a", 1}, FoldCase{76, "a", 2},
                                           FoldCase{149, "a", 2}, FoldCase{150, "a", 3}, FoldCase{60, "\xc3\xa9", 2},
                                           FoldCase{40, "\xe2\x82\xac", 2}));

TEST(ICalendarWriterTest, LongSummaryIsFoldedInTheFile) {
    const QString name(100, QLatin1Char('x'));
    const QByteArray text = ICalendarWriter::Calendar("P", {{"2005-01-01", "2005-01-01", name, "UID:1"}}, QDateTime());
    // "SUMMARY:" takes 8 of the 75 octets, so 67 letters fit on the first line and 33 move to the
    // next.
    EXPECT_TRUE(text.contains("SUMMARY:" + QByteArray(67, 'x') + "\r\n " + QByteArray(33, 'x') + "\r\n"));
}

struct DateValueCase {
    const char* stored;
    // An end date is written one day later, because DTEND of an all-day event is exclusive.
    bool isEnd;
    const char* value;
};
class DateValueTest : public ::testing::TestWithParam<DateValueCase> {};
TEST_P(DateValueTest, StoredDateBecomesItsValue) {
    EXPECT_EQ(ICalendarWriter::DateValue(GetParam().stored, GetParam().isEnd), QString(GetParam().value));
}
// The added day crosses months and years correctly: 2004-12-31 becomes 20050101, and in the leap
// year 2004-02-28 becomes 20040229. Empty text stays empty even as an end. Text in another form is
// no error and gets no extra day: slashes pass through unchanged, and "7-3-2004" merely loses its
// hyphens.
INSTANTIATE_TEST_SUITE_P(Cases, DateValueTest,
                         ::testing::Values(DateValueCase{"2004-03-07", false, "20040307"},
                                           DateValueCase{"2004-03-07", true, "20040308"},
                                           DateValueCase{"2004-12-31", true, "20050101"},
                                           DateValueCase{"2004-02-28", true, "20040229"}, DateValueCase{"", false, ""},
                                           DateValueCase{"", true, ""}, DateValueCase{"2004/3/7", true, "2004/3/7"},
                                           DateValueCase{"7-3-2004", false, "732004"}));

struct SpanCase {
    const char* start;
    const char* end;
    const char* startValue;
    const char* endValue;
    // Tells the export which events to name to the user; the span's values are already corrected.
    bool reordered;
};
class SpanTest : public ::testing::TestWithParam<SpanCase> {};
TEST_P(SpanTest, EndBeforeStartIsWrittenOverTheStartDay) {
    const SpanCase& c = GetParam();
    const ICalendarSpan span = ICalendarWriter::Span(c.start, c.end);
    EXPECT_EQ(span.start, QString(c.startValue));
    EXPECT_EQ(span.end, QString(c.endValue));
    EXPECT_EQ(span.reordered, c.reordered);
}
// When the end is before the start, the end is worked out from the start day, so 2005-12-31 with
// an end in January 2005 gives 20060101. An empty end stays empty and is not reported. With the
// start in slashed form the two are not compared: the start passes through, and the end still gets
// its extra day.
INSTANTIATE_TEST_SUITE_P(Cases, SpanTest,
                         ::testing::Values(SpanCase{"2005-01-03", "2005-01-05", "20050103", "20050106", false},
                                           SpanCase{"2005-01-05", "2005-01-05", "20050105", "20050106", false},
                                           SpanCase{"2005-01-05", "2005-01-03", "20050105", "20050106", true},
                                           SpanCase{"2005-01-01", "2004-12-31", "20050101", "20050102", true},
                                           SpanCase{"2005-12-31", "2005-01-01", "20051231", "20060101", true},
                                           SpanCase{"2005-01-05", "", "20050105", "", false},
                                           SpanCase{"2005/1/5", "2005-01-03", "2005/1/5", "20050104", false}));

// Half past midnight at one hour east of UTC is 23:30 on the day before, so the date has to change
// along with the hour.
TEST(ICalendarWriterTest, StampIsUtc) {
    EXPECT_EQ(ICalendarWriter::StampValue(QDateTime(QDate(2005, 1, 15), QTime(0, 30, 5), QTimeZone(3600))),
              "20050114T233005Z");
}

struct UidCase {
    QDateTime at;
    int random;
    const char* a;
    const char* b;
    const char* uid;
};
class UidTest : public ::testing::TestWithParam<UidCase> {};
TEST_P(UidTest, IdentifierIsDateTimeRandomAndParts) {
    const UidCase& c = GetParam();
    EXPECT_EQ(ScheduleUID::Generate(c.a, c.b, c.at, c.random), QString(c.uid));
}
// The number is added without padding, so 7 takes one digit and 9999 takes four, and the length of
// an identifier varies. An empty part disappears together with its hyphen. The year is not padded
// either: 999 gives 9991201.
INSTANTIATE_TEST_SUITE_P(Cases, UidTest,
                         ::testing::Values(UidCase{QDateTime(QDate(2005, 1, 15), QTime(9, 30, 5)), 42, "A2DB",
                                                   "000A86CE0D75", "UID:20050115T09300542-A2DB-000A86CE0D75"},
                                           UidCase{QDateTime(QDate(2005, 1, 15), QTime(23, 0, 0)), 7, "A2DB", "",
                                                   "UID:20050115T2300007-A2DB"},
                                           UidCase{QDateTime(QDate(999, 12, 1), QTime(0, 0, 0)), 9999, "", "B",
                                                   "UID:9991201T0000009999-B"}));

TEST(ScheduleUIDTest, FormattedTextDate) {
    const QDateTime d(QDate(2004, 3, 7), QTime(8, 5, 9));
    // The flag adds the time. Month, day and time parts are padded to two digits, and an invalid
    // moment gives empty text.
    EXPECT_EQ(ScheduleUID::FormattedTextDate(d, false), "20040307");
    EXPECT_EQ(ScheduleUID::FormattedTextDate(d, true), "20040307T080509");
    EXPECT_EQ(ScheduleUID::FormattedTextDate(QDateTime(), true), "");
}

// Both ends of the range, 0 and 9999, are allowed. The test takes a sample of 200 draws, so it can
// catch a wrong range but not prove a right one.
TEST(ScheduleUIDTest, RandomDrawsStayInRange) {
    for (int i = 0; i < 200; ++i) {
        const int r = ScheduleUID::Random();
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 9999);
    }
}

struct ParseCase {
    const char* text;
    QDate date;
};
class ParseTest : public ::testing::TestWithParam<ParseCase> {};
TEST_P(ParseTest, BothStoredFormsParse) {
    EXPECT_EQ(ScheduleDates::Parse(GetParam().text), GetParam().date);
}
// Slashed dates need no leading zeros, and a time after a dashed date is ignored. A month 13, a
// word or empty text gives a null QDate, which compares equal to QDate().
INSTANTIATE_TEST_SUITE_P(Cases, ParseTest,
                         ::testing::Values(ParseCase{"2004/3/7", QDate(2004, 3, 7)},
                                           ParseCase{"2004/10/12", QDate(2004, 10, 12)},
                                           ParseCase{"2004-03-07", QDate(2004, 3, 7)},
                                           ParseCase{"2004-03-07 10:11:12", QDate(2004, 3, 7)}, ParseCase{"", QDate()},
                                           ParseCase{"2004/13/1", QDate()}, ParseCase{"soon", QDate()}));

// Tasks keep their dates with slashes and without padding, projects in the padded dashed form.
// Parse reads both, so a change to either form has to keep it in step.
TEST(ScheduleDatesTest, StoredForms) {
    EXPECT_EQ(ScheduleDates::TaskDateText(QDate(2004, 3, 7)), "2004/3/7");
    EXPECT_EQ(ScheduleDates::TaskDateText(QDate(2004, 10, 12)), "2004/10/12");
    EXPECT_EQ(ScheduleDates::ProjectDateText(QDate(2004, 3, 7)), "2004-03-07");
}

struct PriorityCase {
    const char* text;
    qint64 value;
};
class PriorityTest : public ::testing::TestWithParam<PriorityCase> {};
TEST_P(PriorityTest, TypedPriorityConverts) {
    EXPECT_EQ(ScheduleStore::PriorityFromText(GetParam().text), GetParam().value);
}
// The number at the start counts and the rest is ignored: "7x" gives 7, and "3.9" gives 3 without
// rounding. Leading spaces are skipped, text without a number gives 0, and a negative value is not
// raised to 0.
INSTANTIATE_TEST_SUITE_P(Cases, PriorityTest,
                         ::testing::Values(PriorityCase{"1", 1}, PriorityCase{"4", 4}, PriorityCase{" 2", 2},
                                           PriorityCase{"7x", 7}, PriorityCase{"3.9", 3}, PriorityCase{"", 0},
                                           PriorityCase{"high", 0}, PriorityCase{"-2", -2}));

// FromStored takes a colour as three raw bytes, as "#rrggbb" text or as a whole number with red in
// the highest byte, and turns a null value into black.
TEST(ScheduleColorTest, StoredFormsReadBack) {
    EXPECT_EQ(ScheduleColor::FromStored(ScheduleColor::ToStored(QColor(1, 128, 255))), QColor(1, 128, 255));
    // The length is given because the first byte is 0; without it the array would end before the
    // first byte.
    EXPECT_EQ(ScheduleColor::FromStored(QByteArray("\x00\x80\xff", 3)), QColor(0, 128, 255));
    EXPECT_EQ(ScheduleColor::FromStored(QByteArray("#102030")), QColor(16, 32, 48));
    EXPECT_EQ(ScheduleColor::FromStored(QVariant(qint64(0x102030))), QColor(16, 32, 48));
    EXPECT_EQ(ScheduleColor::FromStored(QVariant()), QColor(0, 0, 0));
}

TEST_F(ScheduleCoreTest, TaskStoreWritesTaskDateTextAndPriority) {
    addTask("P1-1", "Planning", "1");
    const auto w = ScheduleStore::StoreTask(db(), "P1-1", QDate(2004, 3, 7), QDate(2004, 10, 12), 3);
    EXPECT_EQ(w.outcome, ScheduleWrite::Outcome::Stored);
    // One query checks all three columns: joining with a NULL gives NULL, so a column left
    // unwritten fails the comparison too.
    EXPECT_EQ(value("SELECT startDate || '|' || endDate || '|' || priority FROM Ardvel WHERE avTaskID = 'P1-1'"),
              "2004/3/7|2004/10/12|3");
    // A task that does not exist is told apart from a database error: the outcome is NoRow, not
    // Failed.
    EXPECT_EQ(ScheduleStore::StoreTask(db(), "gone", QDate(2004, 3, 7), QDate(2004, 3, 7), 1).outcome,
              ScheduleWrite::Outcome::NoRow);
}

TEST_F(ScheduleCoreTest, FailedWritesRollBackAndReport) {
    addTask("P1-1", "Planning", "1");
    // Moves the forced failure through three positions, so that each run stops StoreTask at a
    // different point. The outcome must be Failed with an error text, and the task must keep its
    // old values.
    for (int n = 0; n < 3; ++n) {
        db().SetFailAfter(n);
        const auto w = ScheduleStore::StoreTask(db(), "P1-1", QDate(2004, 3, 7), QDate(2004, 3, 8), 2);
        // Switched back before the checks, because value() uses the same database and must not
        // meet the forced failure itself.
        db().SetFailAfter(-1);
        EXPECT_EQ(w.outcome, ScheduleWrite::Outcome::Failed) << n;
        EXPECT_FALSE(w.error.isEmpty()) << n;
        // coalesce makes a NULL visible as a word, which shows that the start date was never kept.
        EXPECT_EQ(value("SELECT coalesce(startDate, 'empty') FROM Ardvel WHERE avTaskID = 'P1-1'"), "empty") << n;
    }
    db().SetFailAfter(1);
    const auto w = ScheduleStore::StoreProject(db(), "P1", QDate(2006, 1, 1), QDate(2006, 2, 1), Qt::red);
    db().SetFailAfter(-1);
    EXPECT_EQ(w.outcome, ScheduleWrite::Outcome::Failed);
    // The project's earlier start date is still there, so the failed write left nothing behind.
    EXPECT_EQ(value("SELECT projectStartDate FROM Projects WHERE projectID = 'P1'"), "2005-01-03");
}

TEST_F(ScheduleCoreTest, ProjectStoreWritesSqlDatesAndColour) {
    const auto w = ScheduleStore::StoreProject(db(), "P1", QDate(2004, 3, 7), QDate(2004, 10, 12), QColor(10, 20, 30));
    EXPECT_EQ(w.outcome, ScheduleWrite::Outcome::Stored);
    const auto p = ScheduleStore::Project(db(), "P1");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->startDate, "2004-03-07");
    EXPECT_EQ(p->endDate, "2004-10-12");
    // The colour is compared after reading it back, which leaves the stored form free to change as
    // long as FromStored understands it.
    EXPECT_EQ(ScheduleColor::FromStored(p->color), QColor(10, 20, 30));
}

TEST_F(ScheduleCoreTest, BarsOnlyForTasksWithBothDates) {
    addTask("P1-1", "Planning", "1", "2005/1/3", "2005/1/7");
    addTask("P1-2", "No end", "2", "2005/1/3");
    addTask("P1-3", "No start", "3", QVariant(), "2005/1/3");
    // Both dates are filled in but cannot be parsed, so the task gets no bar, just like one with a
    // missing date.
    addTask("P1-4", "Bad", "4", "soon", "later");
    addTask("P1-5", "Fieldwork", "5", "2005-02-01", "2005-02-04");
    // Written as text on purpose, so that Bars has to read a colour in a form other than raw
    // bytes.
    db().SQLExecute("UPDATE Projects SET projectColor = ? WHERE projectID = 'P1'", {QStringLiteral("#ff0000")});
    db().Commit();
    const auto bars = ScheduleStore::Bars(db(), "P1");
    ASSERT_EQ(bars.size(), 2);
    EXPECT_EQ(bars[0].subject, "Planning");
    EXPECT_EQ(bars[0].startDate, QDateTime(QDate(2005, 1, 3), QTime(0, 0)));
    // A bar runs from 00:00 on the first day to 23:59 on the last, so the last day is covered in
    // full.
    EXPECT_EQ(bars[0].endDate, QDateTime(QDate(2005, 1, 7), QTime(23, 59)));
    EXPECT_EQ(bars[0].color, QColor(255, 0, 0));
    EXPECT_EQ(bars[1].subject, "Fieldwork");
    EXPECT_EQ(bars[1].endDate, QDateTime(QDate(2005, 2, 4), QTime(23, 59)));
    // An empty project identifier gives an empty list, not the tasks of all projects.
    EXPECT_TRUE(ScheduleStore::Bars(db(), "").isEmpty());
}

TEST_F(ScheduleCoreTest, ListsReadTasksAndAssignments) {
    // The apostrophe would end a string literal if the identifier were pasted into the SQL text,
    // so each of these reads has to cope with it as a value.
    openProject("O'Brien");
    addProject("O'Brien", "Quoted", "2005-01-01", "2005-01-02");
    addTask("O'Brien-1", "Planning", "1.2", "2005/1/3", "2005/1/7", 3);
    addAssignment("O'Brien-1", "ann", "Planning", "1.2", "2005-01-03", "2005-01-05");
    const auto tasks = ScheduleStore::Tasks(db(), "O'Brien");
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0].name, "Planning");
    // The list hands over the date text as stored, with its slashes, and does not convert it.
    EXPECT_EQ(tasks[0].startDate, "2005/1/3");
    EXPECT_EQ(ScheduleStore::ProjectAssignments(db(), "O'Brien").size(), 1);
    EXPECT_EQ(ScheduleStore::TaskAssignments(db(), "O'Brien-1").size(), 1);
    const auto v = ScheduleStore::TaskValues(db(), "O'Brien-1");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->priority.toLongLong(), 3);
    EXPECT_TRUE(ScheduleStore::Tasks(db(), "").isEmpty());
}

TEST_F(ScheduleCoreTest, ListsStandInTheTreesOrder) {
    // Added out of order, so the result cannot come from the order of insertion.
    for (const char* reference : {"10", "1.10", "2", "1.2"}) {
        addTask(QStringLiteral("P1-%1").arg(QLatin1String(reference)), "Task", reference);
        addAssignment(QStringLiteral("P1-%1").arg(QLatin1String(reference)), "ann", "Task", reference, "2005-01-03",
                      "2005-01-05");
    }
    QStringList tasks, assigned;
    for (const ScheduleTask& t : ScheduleStore::Tasks(db(), "P1"))
        tasks << t.reference;
    for (const ScheduleAssignment& a : ScheduleStore::ProjectAssignments(db(), "P1"))
        assigned << a.avReference;
    // The parts between the dots compare as numbers: 1.2 comes before 1.10, and 2 before 10.
    // Sorting them as text would give 1.10, 1.2, 10, 2.
    EXPECT_EQ(tasks, (QStringList{"1.2", "1.10", "2", "10"}));
    EXPECT_EQ(assigned, tasks);
}

} // namespace
