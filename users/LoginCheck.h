#pragma once
#include <QString>

namespace fw {
class Database;
}

// The login that guards a project with task assignments: a login name and password checked against
// the password verifier stored in Users. Reads only; the caller sets the login state.
class LoginCheck {
public:
    enum class Outcome {
        NoAssignments, // the project needs no login: nothing is checked
        Incorrect,     // no such login name, or a wrong password (the caller never says which)
        LoggedIn,
    };
    struct Result {
        Outcome outcome = Outcome::Incorrect;
        QString loginName; // as stored in Users, not as typed
        QString role;
    };

    // True when the project has at least one row in Assignments; a failed query counts as none.
    static bool HasAssignments(fw::Database& db, const QString& projectID);

    // The name and the password are compared exactly as typed, blanks included. When several users
    // share the name, the first row the database returns is the one tested.
    static Result Check(fw::Database& db, const QString& projectID, const QString& loginName, const QString& password);
};
