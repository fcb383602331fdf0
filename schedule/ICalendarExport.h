#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace fw {
class Database;
}

// The calendar text, and each event whose stored end came before its start, named by its summary
// with the stored dates.
struct ICalendarText {
    QByteArray text;
    QStringList reordered;
};

// The export of a project's plan: the project's span and each of its assignments as all-day events.
class ICalendarExport {
public:
    // The calendar, or nothing when the project has no row. nextUID gives each event its
    // identifier; a repeat within the calendar is drawn again, since calendar programs merge events
    // that share one. Every event is stamped with the clock's time at the start of the export.
    static std::optional<ICalendarText> Build(fw::Database& db, const QString& projectID,
                                              const std::function<QString()>& nextUID);
    // What the export's end tells when some events had their dates put in order; empty when none had.
    static QString ReorderedMessage(const QString& path, const QStringList& reordered);
    // Writes the text as the file. An existing file is replaced, as the save dialog asked: appended
    // to, it would hold two calendars, of which most calendar programs read only the first.
    // False with the reason on failure.
    static bool Save(const QString& path, const QByteArray& text, QString* error);
    static QString SuggestedFileName(const QString& projectID);
};
