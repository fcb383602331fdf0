#include "framework/BusyScope.h"

#include "framework/FreedMemory.h"
#include "framework/UiServices.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace fw {

BusyScope::BusyScope(const QString& progressCaption) : m_caption(progressCaption) {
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
    if (!m_caption.isEmpty() && HeartbeatExpected() > 0)
        Ui().Progress(m_caption, HeartbeatCount(), HeartbeatExpected());
}

} // namespace fw
