/*
 * Builds the calendar as bytes: Calendar makes each content line as a QString and hands it to
 * FoldLine, which encodes, folds and ends it. Free text passes through EscapeText first, dates
 * through Span and DateValue, which share the parser sqlDate. No state is kept between calls, so
 * the same arguments give the same bytes.
 */
#include "schedule/ICalendarWriter.h"

#include <QDate>
#include <QRegularExpression>

namespace {
// Accepts only a bare yyyy-MM-dd text. One that has the form but names no real day, such as
// 2005-02-30, still gives an invalid QDate, so callers test isValid().
QDate sqlDate(const QString& stored) {
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const auto m = form.match(stored);
    return m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
}
} // namespace

QByteArray ICalendarWriter::Calendar(const QString& projectID, const QList<ICalendarEvent>& events,
                                     const QDateTime& stamp) {
    QByteArray out;
    const auto line = [&out](const QString& l) { out += FoldLine(l); };
    line(QStringLiteral("BEGIN:VCALENDAR"));
    line(QStringLiteral("VERSION:2.0"));
    line(QStringLiteral("X-WR-CALNAME:Ardvels//") + EscapeText(projectID));
    line(QStringLiteral("PRODID: -//Cobbleworth//Ardvels"));
    line(QStringLiteral("X-WR-RELCALID:8539522E-445E-11D8-A367-000A95BD6DF1"));
    line(QStringLiteral("X-WR-TIMEZONE:"));
    line(QStringLiteral("CALSCALE:GREGORIAN"));
    for (const ICalendarEvent& e : events) {
        line(QStringLiteral("BEGIN:VEVENT"));
        const ICalendarSpan span = Span(e.startDate, e.endDate);
        line(QStringLiteral("DTSTART;VALUE=DATE:") + span.start);
        line(QStringLiteral("DTEND;VALUE=DATE:") + span.end);
        line(QStringLiteral("SUMMARY:") + EscapeText(e.summary));
        line(QStringLiteral("UID:") + EscapeText(e.uid));
        line(QStringLiteral("DTSTAMP:") + StampValue(stamp));
        line(QStringLiteral("SEQUENCE:2"));
        line(QStringLiteral("END:VEVENT"));
    }
    line(QStringLiteral("END:VCALENDAR"));
    return out;
}

QString ICalendarWriter::EscapeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(','))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\r')) {
            // CR LF is one line break: the LF after a CR is skipped, or a Windows line end would
            // come out as two breaks.
            out += QStringLiteral("\\n");
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

QByteArray ICalendarWriter::FoldLine(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    QByteArray out;
    qsizetype pos = 0;
    int limit = 75;
    while (bytes.size() - pos > limit) {
        qsizetype cut = pos + limit;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut steps back to the
        // character's first byte. With a two-byte character at offsets 74 and 75, the cut moves
        // from 75 to 74 and the whole character opens the next line.
        while (cut > pos && (quint8(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        out += bytes.mid(pos, cut - pos) + "\r\n ";
        pos = cut;
        limit = 74; // the leading blank counts
    }
    out += bytes.mid(pos) + "\r\n";
    return out;
}

QString ICalendarWriter::DateValue(const QString& stored, bool isEnd) {
    // As an end, 2005-01-31 gives 20050201. A text that is not an SQL date gets no extra day and
    // only loses its hyphens below.
    if (const QDate d = sqlDate(stored); isEnd && d.isValid())
        return d.addDays(1).toString(QStringLiteral("yyyyMMdd"));
    QString value = stored;
    return value.remove(QLatin1Char('-'));
}

ICalendarSpan ICalendarWriter::Span(const QString& storedStart, const QString& storedEnd) {
    const QDate start = sqlDate(storedStart);
    const QDate end = sqlDate(storedEnd);
    // Only two readable dates can be compared. Start 2005-03-10 with end 2005-03-08 gives 20050310
    // and 20050311, marked as reordered; equal dates count as in order.
    if (start.isValid() && end.isValid() && end < start)
        return {DateValue(storedStart, false), DateValue(storedStart, true), true};
    return {DateValue(storedStart, false), DateValue(storedEnd, true), false};
}

QString ICalendarWriter::StampValue(const QDateTime& stamp) {
    // The Z in the text claims UTC, so the conversion has to come before the formatting.
    return stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}
