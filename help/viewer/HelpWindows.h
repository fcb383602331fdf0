#pragma once

// Registers the "Help" window with the main window's feature windows: each request makes a new
// engine and shows "001-Introduction.html".
void RegisterHelpWindows();
