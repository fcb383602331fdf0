#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace fw {
class Database;
}

// The Users table as the user manager keeps it. Values are stored exactly as typed; the password
// only as its verifier.
class UserStore {
public:
    struct User {
        QString firstName, lastName, email, title, cellPhoneNumber, phoneNumberWork, phoneNumberHome, fax, address,
            chat, certifications, other, loginName, password, role;
        qint64 key = 0; // user_ID; 0 for a user not stored yet
    };

    enum class Outcome {
        Done,
        LoginIDRequired,
        NamesRequired,
        SameName,
        SameLogin,
        SameEmail,
        NotFound,        // no stored user to edit or delete
        OtherUsersLogin, // an edit whose login ID belongs to another stored user
        Failed,          // the database refused; nothing was kept
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString error; // the database's message when Failed
    };

    // The Base64 text (76-character lines) of the password's verifier, as Users stores it.
    static QString Verifier(const QString& password);

    // One row per user in the database's order: firstName, lastName, email, chat, title.
    static QList<QStringList> ListUsers(fw::Database& db);
    // The first user of that first and last name, its password left empty.
    static std::optional<User> FindByName(fw::Database& db, const QString& firstName, const QString& lastName);

    // Refuses a user without a login ID or names, or one whose names, login ID or email a stored
    // user has already (tested row by row in that order); otherwise inserts and commits.
    static Result AddUser(fw::Database& db, const User& user);
    // Writes the form over the stored user with the form's login ID; the password only when one was
    // typed, userID never. editedKey is the user that was loaded for editing.
    static Result EditUser(fw::Database& db, const User& user, qint64 editedKey);
    // Deletes the first user with those three values.
    static Result DeleteUser(fw::Database& db, const QString& firstName, const QString& lastName, const QString& email);
};
