#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace fw {
class Database;
}

// The export of a project's plan: the project's span and each of its assignments as all-day events.
class ICalendarExport {
public:
    // The calendar text, or nothing when the project has no row. nextUID gives each event its
    // identifier; a repeat within the calendar is drawn again, since calendar programs merge events
    // that share one.
    static std::optional<QByteArray> Build(fw::Database& db, const QString& projectID,
                                           const std::function<QString()>& nextUID);
    // Writes the text as the file. An existing file is replaced, as the save dialog asked: appended
    // to, it would hold two calendars, of which most calendar programs read only the first.
    // False with the reason on failure.
    static bool Save(const QString& path, const QByteArray& text, QString* error);
    static QString SuggestedFileName(const QString& projectID);
};
