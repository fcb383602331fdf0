/*
 * Answers access questions from the argument alone, so callers pass in Security's current values.
 */
#include "users/UserAccess.h"

#include "framework/Text.h"

bool UserAccess::MayManage(const QString& role) {
    return role.isEmpty() || fw::TextEquals(role, QStringLiteral("Administrator"));
}

bool UserAccess::MayChangePassword(const QString& user) {
    return !user.isEmpty();
}
