#pragma once
// For the commands that read a whole project: a project large enough that holding all its rows at
// once shows in the heap, and the heap's high-water mark while such a command runs.
#include "framework/Heartbeat.h"
#include "framework/database/Database.h"

#include <QStringList>
#include <algorithm>
#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARDVELS_HEAP_FROM_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ARDVELS_HEAP_FROM_SANITIZER 1
#endif
#ifdef ARDVELS_HEAP_FROM_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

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
// beat once for each row they read or write. Samples() tells how many beats were looked at, so a
// command that stopped beating cannot pass a bound unseen.
class HeapPeak {
public:
    HeapPeak()
        : m_start(inUse()), m_previous(fw::SetHeartbeatHandler(
                                [this] {
                                    m_peak = std::max(m_peak, inUse() - m_start);
                                    ++m_samples;
                                },
                                0)) {}
    ~HeapPeak() { fw::SetHeartbeatHandler(std::move(m_previous)); }
    HeapPeak(const HeapPeak&) = delete;
    HeapPeak& operator=(const HeapPeak&) = delete;

    qint64 Peak() const { return m_peak; }
    qint64 Samples() const { return m_samples; }

private:
    // Handed out and not taken back, the engine's caches included.
    // The sanitizer's allocator replaces malloc's, whose figures then read 0.
    static qint64 inUse() {
#ifdef ARDVELS_HEAP_FROM_SANITIZER
        return qint64(__sanitizer_get_current_allocated_bytes());
#else
        const struct mallinfo2 m = mallinfo2();
        return qint64(m.uordblks + m.hblkhd);
#endif
    }

    qint64 m_start;
    qint64 m_peak = 0;
    qint64 m_samples = 0;
    fw::HeartbeatHandler m_previous;
};
