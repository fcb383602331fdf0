#include "replica/RegisterReplicaWindows.h"

#include "replica/ReplicaWindow.h"
#include "ui/palette/PaletteTools.h"

void RegisterReplicaWindows() {
    PaletteTools::SetOpener(PaletteTools::Tool::Replicas, [] { ReplicaWindow::Shared()->ShowModal(); });
}
