#pragma once
#include <optional>
#include "app/store/StoreResult.h"

#include <QString>

// Adds and deletes the projects of the working database (DatabaseMethods::DB).
class ProjectHandler {
public:
    virtual ~ProjectHandler() = default;

    // Adds the project unless its ID is taken (in any letter case) and commits.
    virtual StoreResult AddProject(const QString& projectID, const QString& projectName);
    // Deletes the project's rows from every table that names it by project ID, then commits.
    virtual StoreResult DeleteProject(const QString& projectID);

private:
    // Empty when the lookup itself failed (DB's error tells why).
    std::optional<bool> ProjectExists(const QString& projectID);
};
