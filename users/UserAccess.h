#pragma once
#include <QString>

// Who may open the user manager and the assignment window, and who may change a password.
class UserAccess {
public:
    // An empty role means nobody has logged in, which counts as administrator.
    static bool MayManage(const QString& role);
    static bool MayChangePassword(const QString& user);
};
