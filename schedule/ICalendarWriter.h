#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// One all-day event of the calendar: dates as stored, the summary as plain text.
struct ICalendarEvent {
    QString startDate;
    QString endDate;
    QString summary;
    QString uid;
};

// Writes a project's calendar as RFC 5545 text: CRLF line ends, text values escaped and lines
// folded at 75 octets, so names with commas, semicolons or line breaks survive a calendar program.
class ICalendarWriter {
public:
    // UTF-8 without a byte-order mark.
    static QByteArray Calendar(const QString& projectID, const QList<ICalendarEvent>& events);

    // Backslash, semicolon, comma and line breaks escaped as a TEXT value needs them.
    static QString EscapeText(const QString& text);
    // The content line split into lines of at most 75 octets, never inside a UTF-8 sequence;
    // each ends with CRLF and each continuation begins with one blank.
    static QByteArray FoldLine(const QString& line);
    // The stored date with its "-" removed. A stored SQL end date moves to the following day, since
    // DTEND of a DATE event is the first day after it.
    static QString DateValue(const QString& stored, bool isEnd);
};
