#pragma once
#include <QString>

namespace fw {
class Database;
}

// The logged-in user's replacement of their own password verifier in Users.
class PasswordChange {
public:
    enum class Outcome {
        Ready,        // every check passed: the change may be made
        FieldEmpty,   // one of the three fields is empty (blanks count as filled)
        NoUser,       // no Users row has the login name: silently nothing
        WrongCurrent, // the current password does not match the stored verifier
        Mismatch,     // the new password and its confirmation differ
        Changed,
        Failed, // the database refused; the stored verifier stays
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString error;
    };

    // The checks, in order; the first that fails is the answer.
    static Outcome Check(fw::Database& db, const QString& loginName, const QString& current, const QString& newPassword,
                         const QString& confirmation);
    // Stores the verifier of the password on the first row of the login name and commits.
    static Result Apply(fw::Database& db, const QString& loginName, const QString& password);
};
