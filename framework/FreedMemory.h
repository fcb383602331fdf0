#pragma once

namespace fw {

// Hands the pages the allocator holds free back to the system. After a whole-project command or
// a window that showed one, the heap has freed as much as the project's size, and without this
// the program would stay that much bigger.
void GiveBackFreedMemory();
// The same once the event loop runs again: after a window and its controls are gone.
void GiveBackFreedMemoryLater();

} // namespace fw
