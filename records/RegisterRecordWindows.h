#pragma once

// Makes the attachments window, the finding list, the finding form and the note list known to the
// main window's toolbar, menus and side lists. Called once at start-up.
void RegisterRecordWindows();
