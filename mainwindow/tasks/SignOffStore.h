#pragma once
#include "app/store/StoreResult.h"
#include "framework/database/RowStamp.h"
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
        // Changed: another writer changed the task's sign-offs since shown was read; nothing written.
        enum class Kind { Nothing, Message, Signed, Failed, Changed };
        Kind kind = Kind::Nothing;
        QString message; // Message and Failed: what to show
        QString icon;    // Signed: the stage's picture
        QString caption; // Signed: the signer, or the moment when nobody logged in
    };

    // shown: the sign-off columns as the window read them (TaskSignOff::Stamp), compared in the
    // sign-off's transaction unless check is Overwrite.
    static Outcome SignOff(fw::Database& db, const QString& avTaskID, SignOffRules::Stage stage, const QString& role,
                           const QString& currentUser, const fw::RowStamp& shown, SaveCheck check);

    // Said when the sign-off could not be written: the file, why, and that nothing changed.
    static QString NotSignedMsg(const QString& databaseFile, const QString& why);
};
