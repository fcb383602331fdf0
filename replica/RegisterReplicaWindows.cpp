#include "replica/RegisterReplicaWindows.h"

#include "replica/ReplicaWindow.h"
#include "ui/palette/PaletteTools.h"

#include <QCoreApplication>
#include <QTimer>

void RegisterReplicaWindows() {
    // Shown once the palette's click has returned: a merge closes the palette with the main window,
    // and a palette deleted under its own click handler would be used after it is freed.
    PaletteTools::SetOpener(PaletteTools::Tool::Replicas, [] {
        QTimer::singleShot(0, QCoreApplication::instance(), [] { ReplicaWindow::Shared()->ShowModal(); });
    });
}
