#pragma once
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

// Stores the shown work paper once typing has paused, so that a crash or a killed program loses at
// most the last few seconds of it. Each change starts the pause again; the store runs on the event
// loop and leaves the editors (focus, cursor, undo) as they are.
class WorkPaperAutosave : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultPause{3000};

    explicit WorkPaperAutosave(std::function<void()> store, QObject* parent = nullptr);

    // A change by the person: the store runs once this long has passed without another.
    void Typed();
    void Cancel();
    bool Pending() const { return m_timer.isActive(); }

    // Every pause started afterwards lasts this long; tests shorten or lengthen it.
    static void SetPause(std::chrono::milliseconds pause);
    static std::chrono::milliseconds Pause();

private:
    QTimer m_timer;
    std::function<void()> m_store;
};
