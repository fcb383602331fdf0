#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One all-day event of the calendar: dates as stored, the summary as plain text.
struct ICalendarEvent {
    QString startDate;
    QString endDate;
    QString summary;
    QString uid;
};

// The DATE values of one event, and whether its stored end came before its start.
struct ICalendarSpan {
    QString start;
    QString end;
    bool reordered = false;
};

// Writes a project's calendar as RFC 5545 text: CRLF line ends, text values escaped and lines
// folded at 75 octets, so names with commas, semicolons or line breaks survive a calendar program.
class ICalendarWriter {
public:
    // UTF-8 without a byte-order mark. stamp is the DTSTAMP of every event, the moment the
    // calendar was made, written in UTC.
    static QByteArray Calendar(const QString& projectID, const QList<ICalendarEvent>& events, const QDateTime& stamp);

    // Backslash, semicolon, comma and line breaks escaped as a TEXT value needs them.
    static QString EscapeText(const QString& text);
    // The content line split into lines of at most 75 octets, never inside a UTF-8 sequence;
    // each ends with CRLF and each continuation begins with one blank.
    static QByteArray FoldLine(const QString& line);
    // The stored date with its "-" removed. A stored SQL end date moves to the following day, since
    // DTEND of a DATE event is the first day after it.
    static QString DateValue(const QString& stored, bool isEnd);
    // Both values of an event. An end stored before its start (the assignment window keeps what was
    // entered) would give DTEND before DTSTART, which calendar programs reject: such an event is
    // written over its start day.
    static ICalendarSpan Span(const QString& storedStart, const QString& storedEnd);
    static QString StampValue(const QDateTime& stamp);
};
