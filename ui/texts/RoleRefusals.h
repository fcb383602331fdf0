#pragma once
#include <QString>

// What a command refused for the person's role says, so that no click ends without a word.
namespace RoleRefusals {
// "Only an Administrator can <what>."
QString OnlyAdministrator(const QString& what);
QString ReviewerFindings();
inline QString Schedule() {
    return OnlyAdministrator(QStringLiteral("open the schedule"));
}
inline QString UserManager() {
    return OnlyAdministrator(QStringLiteral("manage users"));
}
inline QString AssignTasks() {
    return OnlyAdministrator(QStringLiteral("assign tasks"));
}
inline QString Replicas() {
    return OnlyAdministrator(QStringLiteral("create and merge replicas"));
}
inline QString Archive() {
    return OnlyAdministrator(QStringLiteral("use the archive"));
}
inline QString TaskMenu() {
    return OnlyAdministrator(QStringLiteral("rename, copy and paste tasks"));
}
inline QString TabMenu() {
    return OnlyAdministrator(QStringLiteral("rename or reset the tabs"));
}
QString ChangePassword();
} // namespace RoleRefusals
