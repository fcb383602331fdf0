#include "schedule/ICalendarExport.h"

#include "schedule/ICalendarWriter.h"
#include "schedule/ScheduleStore.h"

#include <QFile>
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

bool ICalendarExport::Append(const QString& path, const QByteArray& text, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(text) != text.size() || !f.flush()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.close();
    return true;
}

QString ICalendarExport::SuggestedFileName(const QString& projectID) {
    return projectID + QStringLiteral(".ics");
}
