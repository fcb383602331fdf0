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

    // Adding or editing, with the form changed since Add User or the double-click.
    bool HasUnsavedInput() const override;
    // Update: true once the form is back to browsing, saved.
    bool StoreUnsavedInput() override;

public slots:
    void UserListBox_DoubleClick();
    void UserListBox_Open();
    void BevelButton2_Action(); // Delete User
    void bbUpdateUser_Action();
    void bbAddUser_Action();
    void BevelButton1_Action(); // Close

protected:
    void Open() override;
    fw::UnsavedInputQuestion DropQuestion() const override;

private:
    QStringList formTexts() const;
    CellListBox* list() const;
    UserStore::User formUser() const;
    void showUser(const UserStore::User& user);
    void setEditing(bool editing);
    void clearForm();
    void refused(const UserStore::Result& result);

    qint64 m_editedKey = 0; // user_ID of the user loaded for editing
    QString m_editedName;   // that user's first and last name
    QStringList m_started;  // the form as Add User or the double-click left it
};
