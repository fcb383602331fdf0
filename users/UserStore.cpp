/*
 * Reads and writes the Users table for the user manager. The table kColumns ties each column to a
 * member of User, and FindByName, AddUser and EditUser all walk it. The writing methods answer
 * with an Outcome: refusals return before anything is written, a success is committed at once, and
 * a database error goes through failed(), which rolls back. Passwords go in only as the text made
 * by Verifier and are never read back into a User.
 */
#include "users/UserStore.h"

#include "app/security/Security.h"
#include "framework/Base64.h"
#include "framework/Text.h"
#include "framework/database/Database.h"

namespace {

using User = UserStore::User;

// The form's columns that an edit writes too; userID and password are handled apart.
const struct {
    // A pair added here is loaded, inserted and updated without further code, provided the Users
    // table has the column.
    const char* column;
    QString User::*value;
} kColumns[] = {
    {"firstName", &User::firstName},
    {"lastName", &User::lastName},
    {"email", &User::email},
    {"title", &User::title},
    {"cellPhoneNumber", &User::cellPhoneNumber},
    {"phoneNumberWork", &User::phoneNumberWork},
    {"phoneNumberHome", &User::phoneNumberHome},
    {"fax", &User::fax},
    {"address", &User::address},
    {"chat", &User::chat},
    {"certifications", &User::certifications},
    {"other", &User::other},
    {"loginName", &User::loginName},
    {"role", &User::role},
};

// The error text is taken before the rollback, which could otherwise replace it.
UserStore::Result failed(fw::Database& db) {
    const QString message = db.ErrorMessage();
    db.Rollback();
    return {UserStore::Outcome::Failed, message};
}

QString text(fw::RecordSet& rows, const char* column) {
    return rows.Field(QLatin1String(column)).StringValue();
}

} // namespace

// LoginCheck and PasswordChange decode and decipher this same form, and PasswordChange::Apply
// builds it on its own, so a change of format has to be made in all of them.
QString UserStore::Verifier(const QString& password) {
    return fw::EncodeBase64(Security::EncryptPW(password), 76);
}

// A failed query gives an empty list, the same as a table without users.
QList<QStringList> UserStore::ListUsers(fw::Database& db) {
    QList<QStringList> out;
    auto rows = db.SQLSelect(QStringLiteral("SELECT firstName,lastName,email,chat,title FROM Users"));
    if (!rows)
        return out;
    for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext())
        out.append({text(*rows, "firstName"), text(*rows, "lastName"), text(*rows, "email"), text(*rows, "chat"),
                    text(*rows, "title")});
    return out;
}

// The password member stays empty, as kColumns leaves it out. When several rows match, the first
// one returned is taken.
std::optional<User> UserStore::FindByName(fw::Database& db, const QString& firstName, const QString& lastName) {
    auto rows =
        db.SQLSelect(QStringLiteral("SELECT * FROM Users WHERE firstName = ? AND lastName = ?"), {firstName, lastName});
    if (!rows || rows->RecordCount() == 0)
        return std::nullopt;
    rows->MoveFirst();
    User user;
    for (const auto& c : kColumns)
        user.*c.value = text(*rows, c.column);
    user.key = rows->Field(QStringLiteral("user_ID")).IntegerValue();
    return user;
}

UserStore::Result UserStore::AddUser(fw::Database& db, const User& user) {
    if (user.loginName.isEmpty())
        return {Outcome::LoginIDRequired, {}};
    if (user.firstName.isEmpty() || user.lastName.isEmpty())
        return {Outcome::NamesRequired, {}};
    auto rows = db.SQLSelect(QStringLiteral("select * FROM Users"));
    if (!rows)
        return failed(db);
    // Each row is tested for name, login and email before the next, so the first clashing row
    // decides: if row 1 shares the email and row 2 the name, the answer is SameEmail.
    for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext()) {
        if (fw::TextEquals(text(*rows, "firstName"), user.firstName) &&
            fw::TextEquals(text(*rows, "lastName"), user.lastName))
            return {Outcome::SameName, {}};
        if (fw::TextEquals(text(*rows, "loginName"), user.loginName))
            return {Outcome::SameLogin, {}};
        // An empty email is no address to clash with.
        if (!user.email.isEmpty() && fw::TextEquals(text(*rows, "email"), user.email))
            return {Outcome::SameEmail, {}};
    }
    fw::DatabaseRecord record;
    for (const auto& c : kColumns)
        record.Column(QLatin1String(c.column), user.*c.value);
    // Written only on insertion: a later edit changes loginName but leaves userID as it was.
    record.Column(QStringLiteral("userID"), user.loginName);
    record.Column(QStringLiteral("password"), Verifier(user.password));
    if (!db.InsertRecord(QStringLiteral("Users"), record) || !db.Commit())
        return failed(db);
    return {Outcome::Done, {}};
}

UserStore::Result UserStore::EditUser(fw::Database& db, const User& user, qint64 editedKey) {
    if (user.loginName.isEmpty())
        return {Outcome::NotFound, {}};
    auto rows = db.SQLSelect(QStringLiteral("SELECT * FROM Users WHERE loginName = ?"), {user.loginName});
    if (!rows || rows->RecordCount() == 0)
        return {Outcome::NotFound, {}};
    // The login ID may have been typed over with another user's: that user's row is not overwritten.
    rows->MoveFirst();
    // Looks for the edited user among the rows with the typed login ID. With key 7 being edited
    // and only user 9 holding that login, the loop passes row 9, reaches the end and the edit is
    // refused.
    while (!rows->Eof() && rows->Field(QStringLiteral("user_ID")).IntegerValue() != editedKey)
        rows->MoveNext();
    if (rows->Eof())
        return {Outcome::OtherUsersLogin, {}};
    if (!rows->Edit())
        return failed(db);
    for (const auto& c : kColumns)
        rows->Field(QLatin1String(c.column)).SetStringValue(user.*c.value);
    // An empty password field means no change, since the form is loaded without the password; the
    // stored verifier then stays.
    if (!user.password.isEmpty())
        rows->Field(QStringLiteral("password")).SetStringValue(Verifier(user.password));
    if (!rows->Update() || !db.Commit())
        return failed(db);
    return {Outcome::Done, {}};
}

// Deletes one row only, the first returned, even when several share the name and email.
UserStore::Result UserStore::DeleteUser(fw::Database& db, const QString& firstName, const QString& lastName,
                                        const QString& email) {
    auto rows = db.SQLSelect(QStringLiteral("SELECT * FROM Users WHERE firstName = ? AND lastName = ? AND email = ?"),
                             {firstName, lastName, email});
    if (!rows || rows->RecordCount() == 0)
        return {Outcome::NotFound, {}};
    rows->MoveFirst();
    // Committed at once: left pending, a rollback elsewhere would bring the user back.
    if (!rows->DeleteRecord() || !db.Commit())
        return failed(db);
    return {Outcome::Done, {}};
}
