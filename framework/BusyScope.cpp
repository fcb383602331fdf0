#include "framework/BusyScope.h"

#include "framework/UiServices.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
#if defined(__GLIBC__)
    // A long command frees as much as it read; the allocator keeps the freed pages of its arenas
    // unless asked, and the program would stay that much bigger after every such command.
    malloc_trim(0);
#endif
}

void BusyScope::report() {
    if (!m_caption.isEmpty() && HeartbeatExpected() > 0)
        Ui().Progress(m_caption, HeartbeatCount(), HeartbeatExpected());
}

} // namespace fw
