#pragma once
#include "framework/Window.h"
#include "users/UserStore.h"

class CellListBox;

// The user manager: the users in a list on the right, one user's details in a form on the left.
// Browsing, adding (after Add User) or editing (after a double-click on a row).
class UserManWindow : public fw::Window {
    Q_OBJECT
public:
    UserManWindow();

    // The user manager that is open, else a new one.
    static UserManWindow* Shared();

    // Edit mode: the form holds a user loaded by a double-click.
    bool updateUser = false;

    void listUsers();
    void editUser();

public slots:
    void UserListBox_DoubleClick();
    void UserListBox_Open();
    void BevelButton2_Action(); // Delete User
    void bbUpdateUser_Action();
    void bbAddUser_Action();
    void BevelButton1_Action(); // Close

protected:
    void Open() override;

private:
    CellListBox* list() const;
    UserStore::User formUser() const;
    void showUser(const UserStore::User& user);
    void setEditing(bool editing);
    void clearForm();
    void refused(const UserStore::Result& result);

    qint64 m_editedKey = 0; // user_ID of the user loaded for editing
};
