/*
 * Tests a typed login and reports what came of it. Check first asks HasAssignments whether the
 * project calls for a login at all, and only then looks up the user row by name and tests the
 * password against that row's verifier.
 */
#include "users/LoginCheck.h"

#include "app/security/Security.h"
#include "framework/Base64.h"
#include "framework/database/Database.h"

bool LoginCheck::HasAssignments(fw::Database& db, const QString& projectID) {
    auto rows = db.SQLSelect(QStringLiteral("SELECT * FROM Assignments WHERE projectID = ?"), {projectID});
    return rows && rows->RecordCount() > 0;
}

LoginCheck::Result LoginCheck::Check(fw::Database& db, const QString& projectID, const QString& loginName,
                                     const QString& password) {
    if (!HasAssignments(db, projectID))
        return {Outcome::NoAssignments, {}, {}};
    auto users = db.SQLSelect(QStringLiteral("SELECT * FROM Users WHERE loginName = ?"), {loginName});
    // The empty Result keeps its default outcome, Incorrect, so a failed query and an unknown name
    // answer alike.
    if (!users || users->RecordCount() == 0)
        return {};
    users->MoveFirst();
    const QByteArray verifier = fw::DecodeBase64(users->Field(QStringLiteral("password")).StringValue());
    // The verifier deciphers to the password only under the password itself.
    if (verifier.isEmpty() || Security::DecryptPW(password, verifier) != password)
        return {};
    return {Outcome::LoggedIn, users->Field(QStringLiteral("loginName")).StringValue(),
            users->Field(QStringLiteral("role")).StringValue()};
}
