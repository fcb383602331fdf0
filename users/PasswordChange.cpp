/*
 * Replaces a user's password verifier in two steps. Check compares the typed fields with each
 * other and with the stored verifier and writes nothing; Apply writes and commits. Apply repeats
 * none of the password checks, so the caller must have had Ready from Check first.
 */
#include "users/PasswordChange.h"

#include "app/security/Security.h"
#include "framework/Base64.h"
#include "framework/Text.h"
#include "framework/database/Database.h"

namespace {

std::unique_ptr<fw::RecordSet> userRow(fw::Database& db, const QString& loginName) {
    auto rows = db.SQLSelect(QStringLiteral("SELECT * FROM Users WHERE loginName = ?"), {loginName});
    if (!rows || rows->RecordCount() == 0)
        return nullptr;
    rows->MoveFirst();
    return rows;
}

} // namespace

PasswordChange::Outcome PasswordChange::Check(fw::Database& db, const QString& loginName, const QString& current,
                                              const QString& newPassword, const QString& confirmation) {
    if (current.isEmpty() || newPassword.isEmpty() || confirmation.isEmpty())
        return Outcome::FieldEmpty;
    auto row = userRow(db, loginName);
    if (!row)
        return Outcome::NoUser;
    const QByteArray verifier = fw::DecodeBase64(row->Field(QStringLiteral("password")).StringValue());
    // Only the deciphered side is trimmed: a password with blanks at either end never matches here.
    if (verifier.isEmpty() || fw::Trim(Security::DecryptPW(current, verifier)) != current)
        return Outcome::WrongCurrent;
    // Tested after the current password: with a wrong current password and a differing
    // confirmation the answer is WrongCurrent, not Mismatch.
    if (newPassword != confirmation)
        return Outcome::Mismatch;
    return Outcome::Ready;
}

PasswordChange::Result PasswordChange::Apply(fw::Database& db, const QString& loginName, const QString& password) {
    auto row = userRow(db, loginName);
    if (!row)
        return {Outcome::NoUser, {}};
    // Each step runs only if the one before succeeded, so nothing is committed after a refused
    // edit or update.
    if (row->Edit() &&
        row->Field(QStringLiteral("password")).SetStringValue(fw::EncodeBase64(Security::EncryptPW(password), 76)) &&
        row->Update() && db.Commit())
        return {Outcome::Changed, {}};
    // The message is read before the rollback, which could otherwise replace it.
    const QString message = db.ErrorMessage();
    db.Rollback();
    return {Outcome::Failed, message};
}
