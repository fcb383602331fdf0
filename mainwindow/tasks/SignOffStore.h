#pragma once
#include "mainwindow/tasks/SignOffRules.h"

#include <QString>

namespace fw {
class Database;
}

// One sign-off of a task: reads the task's row afresh, decides by SignOffRules and writes the
// stage's date and user columns. The window changes the sign-off button only for Signed.
class SignOffStore {
public:
    struct Outcome {
        enum class Kind { Nothing, Message, Signed, Failed };
        Kind kind = Kind::Nothing;
        QString message; // Message and Failed: what to show
        QString icon;    // Signed: the stage's picture
        QString caption; // Signed: the signer, or the moment when nobody logged in
    };

    static Outcome SignOff(fw::Database& db, const QString& avTaskID, SignOffRules::Stage stage, const QString& role,
                           const QString& currentUser);
};
