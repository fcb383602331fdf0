#pragma once
#include <QString>

namespace DatabaseMethods {

// Opens a project in a new main window, kept in DatabaseMethods::w: the tab captions from Tabs,
// Security::progKey for the project, and one tree node per work paper, ordered by reference and
// hung under the latest node of the depth above. Reads whatever database DB holds (the working
// database or a replica in its place). Without a connected database, on a file that failed its
// integrity check, or when the tasks cannot be read, it opens nothing, says so naming the file and
// returns false.
bool openProject(const QString& projectID);

} // namespace DatabaseMethods
