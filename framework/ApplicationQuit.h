#pragma once
#include <functional>

// Ends the program's event loop once the project chooser has closed. Tests put their own function
// in place, because a real quit would end every event loop that runs after it.
namespace ApplicationQuit {

void Quit();
// An empty function restores the real quit. Returns the function set before.
std::function<void()> SetQuitFunction(std::function<void()> quit);

} // namespace ApplicationQuit
