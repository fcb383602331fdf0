#include "framework/BusyScope.h"

#include "framework/FreedMemory.h"
#include "framework/UiServices.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <algorithm>

namespace fw {

BusyScope::BusyScope(const QString& progressCaption, Stop stop) : m_caption(progressCaption), m_stop(stop) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    m_previous = SetHeartbeatHandler([this] {
        report();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // The cursor and whatever the window just changed show before the work starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BusyScope::~BusyScope() {
    if (!m_caption.isEmpty()) {
        // The last rows came after the last beat that was let through.
        report();
        Ui().EndProgress();
    }
    SetHeartbeatHandler(std::move(m_previous));
    QGuiApplication::restoreOverrideCursor();
    // A long command frees about as much as it read.
    GiveBackFreedMemory();
}

void BusyScope::report() {
    if (m_caption.isEmpty() || HeartbeatExpected() <= 0)
        return;
    const int done = std::min(HeartbeatCount(), HeartbeatExpected());
    const QString caption = m_counted ? m_caption.arg(done).arg(HeartbeatExpected()) : m_caption;
    if (m_stop == Stop::NotOffered)
        Ui().Progress(caption, done, HeartbeatExpected());
    else if (Ui().StoppableProgress(caption, done, HeartbeatExpected()))
        RequestHeartbeatStop();
}

} // namespace fw
