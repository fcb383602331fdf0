#pragma once
// For the commands that read a whole project: a project large enough that holding all its rows at
// once shows in the heap, and the heap's high-water mark while such a command runs.
#include "framework/Heartbeat.h"
#include "framework/database/Database.h"

#include <QStringList>
#include <algorithm>
#include <malloc.h>

// The task row copied `copies` times, each copy under a reference and an ID of its own, in one
// statement; false when it failed.
inline bool CopyTaskRows(fw::Database& db, const QString& avTaskID, int copies) {
    QStringList columns = db.ColumnNames(QStringLiteral("Ardvel"));
    columns.removeIf([](const QString& c) { return c.compare(QLatin1String("av_ID"), Qt::CaseInsensitive) == 0; });
    QStringList values = columns;
    for (QString& v : values)
        if (v == QLatin1String("avTaskID") || v == QLatin1String("avReference"))
            v += QStringLiteral(" || '-' || n");
    const QString sql = QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < ?) "
                                       "INSERT INTO Ardvel (%1) SELECT %2 FROM Ardvel, c WHERE avTaskID = ?")
                            .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    return db.SQLExecute(sql, {copies, avTaskID}) && db.Commit();
}

// The most heap in use over the level at its start, looked at on every heartbeat: the commands
// beat once for each row they read or write.
class HeapPeak {
public:
    HeapPeak()
        : m_start(inUse()),
          m_previous(fw::SetHeartbeatHandler([this] { m_peak = std::max(m_peak, inUse() - m_start); }, 0)) {}
    ~HeapPeak() { fw::SetHeartbeatHandler(std::move(m_previous)); }
    HeapPeak(const HeapPeak&) = delete;
    HeapPeak& operator=(const HeapPeak&) = delete;

    qint64 Peak() const { return m_peak; }

private:
    // Handed out and not taken back, the engine's caches included.
    static qint64 inUse() {
        const struct mallinfo2 m = mallinfo2();
        return qint64(m.uordblks + m.hblkhd);
    }

    qint64 m_start;
    qint64 m_peak = 0;
    fw::HeartbeatHandler m_previous;
};
