#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace fw {
class Database;
}

// The project's tasks counted by sign-off stage, with its findings and notes.
struct TaskStatus {
    int awaitingPreparation = 0;
    int awaitingReview = 0;
    int awaitingCompletion = 0;
    int complete = 0;
    int total = 0;
    int findings = 0;
    int notes = 0;

    // Nothing when the project has no tasks or its tasks cannot be read.
    static std::optional<TaskStatus> Count(fw::Database& db, const QString& projectID);
    // count / total × 100 as the general double-to-text conversion writes it; never divides by 0.
    static QString Percentage(int count, int total);
    // The eight rows of the status list, three cells each.
    QList<QStringList> Rows() const;
};
