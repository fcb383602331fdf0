#pragma once
#include "app/store/Ardvel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace fw {
class Database;
}

// One task of the first-run wizard's starter tree.
struct StarterTask {
    QString reference;
    int depth = 1;
    QString name;
    friend bool operator==(const StarterTask&, const StarterTask&) = default;
};

// The starter tree the wizard writes for a new project: "Planning" with its three fixed subtasks,
// then one top-level task per named area.
class StarterTaskTree {
public:
    static const QStringList& PlanningSubtasks();

    // An empty area is skipped and takes no number, so the named areas are numbered 2, 3, ... in
    // field order. A name made of blanks counts as named and keeps its blanks.
    static QList<StarterTask> Tasks(const std::array<QString, 4>& areas);

    // The work paper of a starter task: the clock is read for the task ID, then again for avDate.
    // With the database, the ID is one no row of it holds yet (a project ID used before may have
    // left notes or findings under the IDs its tasks had).
    static Ardvel Compose(const StarterTask& task, const QString& projectID, fw::Database* db = nullptr);

    // Inserts the task's row without committing: the name and the eight texts (each the styled-text
    // XML given) protected under Security::progKey, which the caller has set for the project.
    static bool InsertRow(fw::Database& db, const Ardvel& av, const QString& styledTextXml);
};
