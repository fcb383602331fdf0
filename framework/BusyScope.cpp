#include "framework/BusyScope.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace fw {

BusyScope::BusyScope() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    m_previous = SetHeartbeatHandler([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    // The cursor and whatever the window just changed show before the work starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BusyScope::~BusyScope() {
    SetHeartbeatHandler(std::move(m_previous));
    QGuiApplication::restoreOverrideCursor();
}

} // namespace fw
