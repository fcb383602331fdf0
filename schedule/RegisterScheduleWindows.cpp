#include "schedule/RegisterScheduleWindows.h"

#include "app/security/Security.h"
#include "mainwindow/FeatureWindows.h"
#include "schedule/wSchedule.h"
#include "ui/palette/PaletteTools.h"

void RegisterScheduleWindows() {
    // Every request makes a new window; nothing keeps it, it deletes itself when closed.
    FeatureWindows::Register(QStringLiteral("wSchedule"), [] {
        if (PaletteTools::MayUse(PaletteTools::Tool::Schedule, Security::currentRole, Security::currentUser))
            (new wSchedule())->ShowModal();
    });
    PaletteTools::SetOpener(PaletteTools::Tool::Schedule, [] {
        if (PaletteTools::MayUse(PaletteTools::Tool::Schedule, Security::currentRole, Security::currentUser))
            (new wSchedule())->show();
    });
}
