/*
 * Ties the palette's Archive tool to a function that opens an archive window and fills its tree.
 * The opener reads the project ID at each call, not at registration.
 */
#include "archive/ArchiveWindows.h"

#include "app/security/Security.h"
#include "app/store/DatabaseMethods.h"
#include "archive/AVArchiveWindow.h"
#include "framework/controls/TreeView.h"
#include "framework/database/Database.h"
#include "ui/palette/PaletteTools.h"

void RegisterArchiveWindows() {
    // The palette checks the role before it calls.
    PaletteTools::SetOpener(PaletteTools::Tool::Archive,
                            [] { DatabaseMethods::listTasks(DatabaseMethods::projectID); });
}

namespace DatabaseMethods {

void listTasks(const QString& projectID) {
    auto* window = new AVArchiveWindow();
    window->show();
    if (window->OpenFailed())
        return;
    // Set before LoadTree because task names are deciphered under the key in force.
    Security::progKey = Security::ProgKeyFor(projectID);
    if (DB)
        window->LoadTree(*DB, projectID);
    window->ArchiveImportTreeView()->Refresh();
}

} // namespace DatabaseMethods
