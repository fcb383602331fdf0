#pragma once
#include <QString>

// What the sign-off button shows for a task, decided from the six sign-off columns of its row.
struct SignOffDisplay {
    enum class State { None, Prepared, Reviewed, Completed };

    State state = State::None;
    QString icon;    // picture name: "dot4a", "dot3a" or "dot1a"; empty while hidden
    QString caption; // the signer, or the date when nobody was logged in

    bool Visible() const { return state != State::None; }

    // A column counts as signed when its text is not empty (NULL reads as empty).
    static SignOffDisplay FromColumns(const QString& prepareDate, const QString& prepareUser, const QString& reviewDate,
                                      const QString& reviewUser, const QString& completeDate,
                                      const QString& completeUser);

    // The user name stored for a sign-off made without a login.
    static QString NonAuthUser();
};
