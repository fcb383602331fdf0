/*
 * Asks glibc to return free heap pages, either at once or from a zero timer, which needs an
 * application object; without glibc nothing happens.
 */
#include "framework/FreedMemory.h"

#include <QCoreApplication>
#include <QTimer>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace fw {

void GiveBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void GiveBackFreedMemoryLater() {
    if (QCoreApplication* app = QCoreApplication::instance())
        QTimer::singleShot(0, app, &GiveBackFreedMemory);
}

} // namespace fw
