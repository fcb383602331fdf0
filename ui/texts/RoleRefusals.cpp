/*
 * Builds the sentences shown for refused commands; the header's inline functions pass their
 * wording through OnlyAdministrator().
 */
#include "ui/texts/RoleRefusals.h"

namespace RoleRefusals {

// what begins with a verb and has no full stop: "manage users" gives "Only an Administrator can
// manage users."
QString OnlyAdministrator(const QString& what) {
    return QStringLiteral("Only an Administrator can %1.").arg(what);
}

QString ReviewerFindings() {
    return QStringLiteral("A Reviewer cannot enter or open findings; only an Editor or an Administrator can.");
}

QString ChangePassword() {
    return QStringLiteral("Log in to a project with assignments first: only a logged-in user can change a password.");
}

} // namespace RoleRefusals
