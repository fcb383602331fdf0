/*
 * Turns a project's schedule into calendar text and saves it. Build loads the project and its
 * assignments, makes one event for the project and one for each assignment, and passes them to
 * ICalendarWriter. It also lists the events whose dates run backwards, which ReorderedMessage puts
 * into words for the user; Save writes the text to the given path.
 */
#include "schedule/ICalendarExport.h"

#include "framework/Clock.h"
#include "framework/FileNames.h"
#include "framework/SafeFile.h"
#include "schedule/ICalendarWriter.h"
#include "schedule/ScheduleStore.h"

#include <QFileInfo>
#include <QSet>

std::optional<ICalendarText> ICalendarExport::Build(fw::Database& db, const QString& projectID,
                                                    const std::function<QString()>& nextUID) {
    const QDateTime stamp = fw::Now();
    const QList<ScheduleAssignment> rows = ScheduleStore::ProjectAssignments(db, projectID);
    const auto project = ScheduleStore::Project(db, projectID);
    if (!project)
        return std::nullopt;
    QSet<QString> used;
    // Draws again while nextUID repeats a value already used in this calendar. The limit of 1000
    // further draws keeps a generator stuck on one value from looping forever; the last draw is
    // then taken as it is.
    const auto uid = [&] {
        QString u = nextUID();
        for (int tries = 0; used.contains(u) && tries < 1000; ++tries)
            u = nextUID();
        used.insert(u);
        return u;
    };
    QList<ICalendarEvent> events;
    events.append({project->startDate, project->endDate,
                   project->projectID + QStringLiteral(" - ") + project->projectName, uid()});
    for (const ScheduleAssignment& a : rows)
        events.append({a.startDate, a.endDate, a.avName + QStringLiteral(" - ") + a.loginName, uid()});
    ICalendarText out{ICalendarWriter::Calendar(projectID, events, stamp), {}};
    for (const ICalendarEvent& e : events)
        if (ICalendarWriter::Span(e.startDate, e.endDate).reordered)
            out.reordered.append(QStringLiteral("%1 (starts %2, ends %3)").arg(e.summary, e.startDate, e.endDate));
    return out;
}

QString ICalendarExport::ReorderedMessage(const QString& path, const QStringList& reordered) {
    if (reordered.isEmpty())
        return {};
    // Both values go into one arg call, so a "%2" inside the file name is not taken for the list's
    // place.
    return QStringLiteral("The calendar was saved as \"%1\". These events end before they start, so calendar programs "
                          "would drop them; each was written over its start day:\n%2")
        .arg(QFileInfo(path).fileName(), reordered.join(QLatin1Char('\n')));
}

// An empty string from WriteFileReplacing means success; error may be null and is left untouched
// on success.
bool ICalendarExport::Save(const QString& path, const QByteArray& text, QString* error) {
    const QString failure = fw::WriteFileReplacing(path, text);
    if (!failure.isEmpty() && error)
        *error = failure;
    return failure.isEmpty();
}

QString ICalendarExport::SuggestedFileName(const QString& projectID) {
    return fw::ProposedFileName(projectID, QStringLiteral(".ics"), QStringLiteral("Schedule"));
}
