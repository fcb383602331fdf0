#pragma once

class QApplication;

// The program's start once the plug-in members are bound: the document file types, the
// application object with its menu bar, the windows other parts open by name, then the event loop
// with the application's Open as its first event. Returns the loop's exit code.
int RunArdvels(QApplication& app);

// The steps before the event loop; RunArdvels runs them first. Tests that drive Ardvels::Open
// themselves run only these.
void PrepareArdvels();
