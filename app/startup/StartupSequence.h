#pragma once

class QApplication;

// The program's start once the plug-in members are bound and the start-up's wiring is installed:
// the document file types, the windows other parts open by name, the application object with its
// menu bar, then the event loop with the application's Open as its first event. Returns the loop's
// exit code.
int RunArdvels(QApplication& app);

// The steps before the event loop; RunArdvels runs them first. Tests that drive Ardvels::Open
// themselves run only these.
void PrepareArdvels();
