#include "schedule/ICalendarExport.h"

#include "framework/SafeFile.h"
#include "schedule/ICalendarWriter.h"
#include "schedule/ScheduleStore.h"

#include <QSet>

std::optional<QByteArray> ICalendarExport::Build(fw::Database& db, const QString& projectID,
                                                 const std::function<QString()>& nextUID) {
    const QList<ScheduleAssignment> rows = ScheduleStore::ProjectAssignments(db, projectID);
    const auto project = ScheduleStore::Project(db, projectID);
    if (!project)
        return std::nullopt;
    QSet<QString> used;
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
    return ICalendarWriter::Calendar(projectID, events);
}

bool ICalendarExport::Save(const QString& path, const QByteArray& text, QString* error) {
    const QString failure = fw::WriteFileReplacing(path, text);
    if (!failure.isEmpty() && error)
        *error = failure;
    return failure.isEmpty();
}

QString ICalendarExport::SuggestedFileName(const QString& projectID) {
    return projectID + QStringLiteral(".ics");
}
