#pragma once

// Registers how the schedule window is opened: modally from the main window's menu ("wSchedule"),
// without waiting from the tools palette and the assignment window. Call once at start-up.
void RegisterScheduleWindows();
