#pragma once

// The one place that knows every feature: installs the start-up's steps (the wizard, the project
// chooser, the stored database location) and, when the start-up prepares, registers the windows
// other parts open by name, the palette's openers and the menu's Quit. Run before RunArdvels.
namespace ArdvelsWiring {

void Install();

} // namespace ArdvelsWiring
