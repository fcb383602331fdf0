#pragma once
#include <QString>

// Hooks the archive window to the tools palette's Archive button.
void RegisterArchiveWindows();

namespace DatabaseMethods {
// Opens a new archive window on the project's task tree; an open one is neither sought nor reused.
// The field key is left set for the project.
void listTasks(const QString& projectID);
} // namespace DatabaseMethods
