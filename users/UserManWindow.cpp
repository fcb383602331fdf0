/*
 * Shows the users in a list and one user in a form, and leaves saving and deleting to UserStore.
 * The table kFields drives the building, filling and reading of the form. The form counts as open
 * for input while bbUpdateUser is enabled; updateUser then tells a loaded user from a new one. A
 * double-click or Add User fills the form, calls setEditing(true) and keeps the texts in
 * m_started, which HasUnsavedInput compares with later. A successful Update returns to browsing
 * and refills the list.
 */
#include "users/UserManWindow.h"

#include "app/store/DatabaseMethods.h"
#include "framework/Resources.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "mainwindow/ReadOnlyLock.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/Strings.h"
#include "users/CellListBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

// Outside any namespace, as the resource initialiser requires.
static void initUsersPictures() {
    // Registers the compiled-in pictures even when they are linked from a static library. Repeated
    // calls do no harm, so every new window may make one.
    Q_INIT_RESOURCE(users_pictures);
}

namespace {

using User = UserStore::User;

// One edit field with its label. The pointer to member lets a single loop read or write any of the
// user's strings as user.*f.value. The label is held as a function, so its text is fetched when a
// window is built and not when the table is initialised.
struct FormField {
    const char* field;
    bool multiLine;
    QString User::*value;
    const char* label;
    QString (*labelText)();
    QRect fieldRect;
    QRect labelRect;
};

// The fourteen edit fields; the role combo box comes after them.
const FormField kFields[] = {
    {"FirstNameEditField",
     false,
     &User::firstName,
     "StaticText1",
     &Strings::UMFirstNameStr,
     {92, 16, 222, 19},
     {4, 12, 80, 23}},
    {"LastNameEditField",
     false,
     &User::lastName,
     "StaticText2",
     &Strings::UMLastNameStr,
     {92, 41, 222, 19},
     {4, 40, 76, 23}},
    {"EmailEditField", false, &User::email, "StaticText3", &Strings::UMEmailStr, {92, 66, 222, 19}, {4, 65, 76, 23}},
    {"TitleEditField", false, &User::title, "StaticText6", &Strings::UMTitle1Str, {92, 91, 222, 19}, {4, 89, 76, 23}},
    {"PhoneEditField",
     false,
     &User::cellPhoneNumber,
     "StaticText16",
     &Strings::UMMobilePhStr,
     {92, 116, 222, 19},
     {4, 112, 80, 23}},
    {"OfficePhoneEditField",
     false,
     &User::phoneNumberWork,
     "StaticText17",
     &Strings::UMOfficePhStr,
     {92, 141, 222, 19},
     {4, 137, 80, 23}},
    {"HomePhoneEditField",
     false,
     &User::phoneNumberHome,
     "StaticText18",
     &Strings::UMHomePhStr,
     {92, 166, 222, 19},
     {4, 164, 80, 23}},
    {"FaxEditField", false, &User::fax, "StaticText19", &Strings::UMFaxStr, {92, 191, 222, 19}, {4, 189, 80, 23}},
    {"AddressEditField",
     true,
     &User::address,
     "StaticText9",
     &Strings::UMAddressStr,
     {92, 216, 222, 48},
     {4, 214, 80, 23}},
    {"ChatEditField", false, &User::chat, "StaticText13", &Strings::UMChatStr, {92, 270, 222, 19}, {4, 268, 80, 23}},
    {"CertificationsEditField",
     false,
     &User::certifications,
     "StaticText11",
     &Strings::UMCertificationsStr,
     {92, 295, 207, 19},
     {4, 293, 80, 23}},
    {"OtherEditField", true, &User::other, "StaticText12", &Strings::UMOtherStr, {92, 320, 222, 112}, {4, 318, 76, 23}},
    {"LoginIDEditField",
     false,
     &User::loginName,
     "StaticText15",
     &Strings::UMLoginStr,
     {92, 441, 222, 19},
     {4, 439, 76, 23}},
    {"PasswordEditField",
     false,
     &User::password,
     "StaticText14",
     &Strings::UMPasswordStr,
     {92, 464, 222, 19},
     {4, 461, 76, 23}},
};

// The rectangles are written as left, top, width and height: {92, 16, 222, 19} covers x from 92 to
// 313.
fw::ControlSpec desc(const char* name, const char* kind, const QRect& r, const QString& caption, int size, bool bold) {
    fw::ControlSpec s;
    s.name = QLatin1String(name);
    s.kind = QLatin1String(kind);
    s.left = r.left();
    s.top = r.top();
    s.width = r.width();
    s.height = r.height();
    s.caption = caption;
    s.fontName = QStringLiteral("System");
    s.fontSize = size;
    s.bold = bold;
    return s;
}

} // namespace

UserManWindow::UserManWindow()
    : fw::Window(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    initUsersPictures();
    setWindowTitle(Strings::UMTitleStr());
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(708, 546);

    for (const FormField& f : kFields) {
        AddControl(desc(f.label, "StaticText", f.labelRect, f.labelText(), 11, true));
        fw::ControlSpec field = desc(f.field, f.multiLine ? "TextArea" : "EditField", f.fieldRect, {}, 11, true);
        field.extra.insert(QStringLiteral("styled"), false);
        // The row is recognised by the member it is bound to, so renaming the control does not
        // unmask the password.
        if (f.value == &User::password)
            field.extra.insert(QStringLiteral("password"), true);
        // The fields start disabled, as the window opens in browsing; setEditing(true) enables
        // them.
        AddControl(field)->setEnabled(false);
    }
    AddControl(desc("StaticText20", "StaticText", {4, 489, 65, 20}, Strings::UMRoleStr(), 11, true));
    fw::ControlSpec role = desc("RoleComboBox", "ComboBox", {92, 486, 126, 21}, {}, 11, true);
    role.extra.insert(QStringLiteral("items"), QStringList{QStringLiteral("Reviewer"), QStringLiteral("Editor"),
                                                           QStringLiteral("Administrator")});
    auto* combo = static_cast<QComboBox*>(AddControl(role));
    // Without a completer typed text is not completed to a listed role, and NoInsert keeps typed
    // text out of the items. Index 0 makes Reviewer the role of a user added in a fresh window
    // with the box untouched.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCurrentIndex(0);

    auto* users = new CellListBox(5, this);
    // Adopted under the name that list() looks up, so this has to come before UserListBox_Open,
    // which calls list().
    AdoptControl(users, desc("UserListBox", "", {326, 0, 382, 508}, {}, 11, true));
    users->SetColumnWidths(QStringLiteral("100, 100, 80,80,80"));
    connect(users, &CellListBox::DoubleClick, this, &UserManWindow::UserListBox_DoubleClick);
    UserListBox_Open();

    // Add and Update take the same place, at left 325 and 326 with width 94; setEditing shows one
    // and hides the other.
    const struct {
        const char* name;
        QString caption;
        const char* icon;
        const char* help;
        int left, width;
    } buttons[] = {
        {"bbAddUser", Strings::UMAddUserStr(), "UserAdd", "Click here to add a new user to Ardvels", 325, 94},
        {"bbUpdateUser", Strings::UMUpdateStr(), "UserEdit2", nullptr, 326, 94},
        {"BevelButton2", Strings::UMDeleteUserStr(), "UserDelete",
         "Click here to delete a selected user from the listing", 422, 94},
        {"BevelButton1", Strings::CloseStr(), "Logout", "Close Window", 616, 87},
    };
    for (const auto& b : buttons) {
        const bool update = QLatin1String(b.name) == QLatin1String("bbUpdateUser");
        fw::ControlSpec spec =
            desc(b.name, "BevelButton", {b.left, 514, b.width, 28}, b.caption, update ? 9 : 10, update);
        // Escape closes the window (asking over typed input), as on the other forms.
        if (QLatin1String(b.name) == QLatin1String("BevelButton1"))
            spec.extra.insert(QStringLiteral("cancel"), true);
        auto* button = static_cast<QAbstractButton*>(AddControl(spec));
        // A button whose picture is missing keeps its caption alone.
        if (const QPixmap icon = fw::Picture(QLatin1String(b.icon)); !icon.isNull())
            button->setIcon(icon);
        if (b.help)
            button->setToolTip(QLatin1String(b.help));
    }
    Control(QStringLiteral("bbUpdateUser"))->hide();
    Control(QStringLiteral("bbUpdateUser"))->setEnabled(false);
    BindHandlers();
    // These are the controls that can change a user. A new one must be named here as well, unless
    // it is a row of kFields, which the loop adds.
    QStringList writing{"RoleComboBox", "bbAddUser", "bbUpdateUser", "BevelButton2"};
    for (const FormField& f : kFields)
        writing << QLatin1String(f.field);
    ReadOnlyLock::Apply(*this, writing);
}

UserManWindow* UserManWindow::Shared() {
    return fw::Window::Shared<UserManWindow>();
}

CellListBox* UserManWindow::list() const {
    return Control<CellListBox>(QStringLiteral("UserListBox"));
}

void UserManWindow::Open() {
    listUsers();
    updateUser = false;
}

// The headings follow the column order of UserStore::ListUsers: first name, last name, email,
// chat, title. Cells 0 to 2 are also read back to find the user to load or delete, so a change of
// order must be made in all these places.
void UserManWindow::UserListBox_Open() {
    list()->SetHeading(QStringList{Strings::UMLBFirstNameStr(), Strings::UMLBLastNameStr(), Strings::UMLBEmailStr(),
                                   Strings::UMLBChatStr(), QStringLiteral("Job Title")}
                           .join(QLatin1Char('\t')));
}

// Rebuilds all rows, so a row number taken before the call may stand for another user after it.
// Without a database the list stays empty.
void UserManWindow::listUsers() {
    list()->DeleteAllRows();
    if (fw::Database* db = DatabaseMethods::DB.get())
        for (const QStringList& row : UserStore::ListUsers(*db))
            list()->AddRow(row);
}

// The cast tells one-line fields from text areas. The role is read apart because its box is not in
// kFields, and the key is not set at all: editing passes m_editedKey separately.
UserStore::User UserManWindow::formUser() const {
    User user;
    for (const FormField& f : kFields) {
        QWidget* w = Control(QLatin1String(f.field));
        if (auto* line = qobject_cast<QLineEdit*>(w))
            user.*f.value = line->text();
        else if (auto* area = qobject_cast<QTextEdit*>(w))
            user.*f.value = area->toPlainText();
    }
    user.role = Control<QComboBox>(QStringLiteral("RoleComboBox"))->currentText();
    return user;
}

// The texts come in the order of kFields with the role last, so two snapshots can be compared item
// by item. A typed password counts as a change too.
QStringList UserManWindow::formTexts() const {
    const User user = formUser();
    QStringList texts;
    for (const FormField& f : kFields)
        texts << user.*f.value;
    return texts << user.role;
}

// The form is compared as a whole with its starting texts: after Add User, typing "Ann" as first
// name gives true, and deleting it again gives false. While browsing the button is disabled, so
// text left in the form does not count.
bool UserManWindow::HasUnsavedInput() const {
    return Control(QStringLiteral("bbUpdateUser"))->isEnabled() && formTexts() != m_started;
}

// The update handler returns nothing, so success is read from the button: only a completed save
// calls setEditing(false), while a refusal leaves it enabled.
bool UserManWindow::StoreUnsavedInput() {
    bbUpdateUser_Action();
    return !Control(QStringLiteral("bbUpdateUser"))->isEnabled();
}

// Names the user as loaded, not as typed since: with Ann Lee loaded and the last name changed to
// Ray, the question still says Ann Lee.
fw::UnsavedInputQuestion UserManWindow::DropQuestion() const {
    if (updateUser)
        return {QStringLiteral("Your changes to the user %1 have not been saved.").arg(m_editedName),
                Strings::UMUpdateStr()};
    return {QStringLiteral("The new user you typed has not been saved."), Strings::UMUpdateStr()};
}

// Overwrites every field, so an empty member empties its control. Plain text keeps markup typed
// into an address from being interpreted, and setEditText can show a role that is not among the
// items.
void UserManWindow::showUser(const UserStore::User& user) {
    for (const FormField& f : kFields) {
        QWidget* w = Control(QLatin1String(f.field));
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->setText(user.*f.value);
        else if (auto* area = qobject_cast<QTextEdit*>(w))
            area->setPlainText(user.*f.value);
    }
    Control<QComboBox>(QStringLiteral("RoleComboBox"))->setEditText(user.role);
}

void UserManWindow::clearForm() {
    showUser(User{});
}

// Switches the buttons and fields only. The texts stay, updateUser is left to the callers, and the
// role box is not touched, so a role can be picked while browsing.
void UserManWindow::setEditing(bool editing) {
    Control(QStringLiteral("bbAddUser"))->setVisible(!editing);
    Control(QStringLiteral("bbAddUser"))->setEnabled(!editing);
    Control(QStringLiteral("bbUpdateUser"))->setVisible(editing);
    Control(QStringLiteral("bbUpdateUser"))->setEnabled(editing);
    for (const FormField& f : kFields)
        Control(QLatin1String(f.field))->setEnabled(editing);
}

void UserManWindow::UserListBox_DoubleClick() {
    CellListBox* users = list();
    const int row = users->ListIndex();
    // A form already open is left alone, so a double-click cannot replace typed input.
    if (row < 0 || Control(QStringLiteral("bbUpdateUser"))->isEnabled())
        return;
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db)
        return;
    const auto user = UserStore::FindByName(*db, users->Cell(row, 0), users->Cell(row, 1));
    // A row whose user has gone since the refill loads nothing and leaves the window browsing.
    if (!user)
        return;
    // Set only once the user has been found. The key is kept because the login ID in the form can
    // be typed over and then no longer identifies the row.
    updateUser = true;
    m_editedKey = user->key;
    m_editedName = user->firstName + QLatin1Char(' ') + user->lastName;
    // The password field is emptied: a password typed for one user must not be saved over another's.
    showUser(*user);
    setEditing(true);
    // Read back from the controls after filling them, so that line breaks a text area has
    // normalised do not look like input.
    m_started = formTexts();
}

// updateUser needs no reset: the button is enabled only while browsing, and each return to
// browsing leaves the flag false.
void UserManWindow::bbAddUser_Action() {
    list()->SetListIndex(-1);
    // Saved first because clearForm empties the role as well; the role standing in the box is
    // carried over to the new user.
    const QString role = Control<QComboBox>(QStringLiteral("RoleComboBox"))->currentText();
    clearForm();
    Control<QComboBox>(QStringLiteral("RoleComboBox"))->setEditText(role);
    setEditing(true);
    m_started = formTexts();
}

// Done and NotFound show nothing; editUser deals with both before it calls here. With no default
// label, a compiler can point out an Outcome added later.
void UserManWindow::refused(const UserStore::Result& result) {
    switch (result.outcome) {
    case UserStore::Outcome::LoginIDRequired:
        fw::Ui().MsgBox(DialogStrings::LoginIDReqStr());
        break;
    case UserStore::Outcome::NamesRequired:
        fw::Ui().MsgBox(DialogStrings::LastNameFirstNameReqStr());
        break;
    case UserStore::Outcome::SameName:
        fw::Ui().MsgBox(DialogStrings::UserAlreadyStr());
        break;
    case UserStore::Outcome::SameLogin:
    case UserStore::Outcome::OtherUsersLogin:
        fw::Ui().MsgBox(DialogStrings::LoginSameErrorStr());
        break;
    case UserStore::Outcome::SameEmail:
        fw::Ui().MsgBox(DialogStrings::EmailSameErrorStr());
        break;
    case UserStore::Outcome::Failed:
        fw::Ui().MsgBox(result.error);
        break;
    case UserStore::Outcome::Done:
    case UserStore::Outcome::NotFound:
        break;
    }
}

// The flag chooses between changing the loaded user and inserting a new one. The edit path refills
// the list whatever the result, the add path only after a save; a refused add keeps the form open
// with its texts.
void UserManWindow::bbUpdateUser_Action() {
    if (updateUser) {
        editUser();
        listUsers();
        return;
    }
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db)
        return;
    const auto result = UserStore::AddUser(*db, formUser());
    if (result.outcome != UserStore::Outcome::Done) {
        refused(result);
        return;
    }
    setEditing(false);
    listUsers();
}

void UserManWindow::editUser() {
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db)
        return;
    const auto result = UserStore::EditUser(*db, formUser(), m_editedKey);
    switch (result.outcome) {
    case UserStore::Outcome::Done:
        // The window is back to browsing before the message appears.
        updateUser = false;
        setEditing(false);
        fw::Ui().MsgBox(QStringLiteral("Currently Selected User Information Updated"));
        return;
    case UserStore::Outcome::NotFound:
        // Nothing saved: the form stays open and the next Update inserts it as a new user.
        updateUser = false;
        return;
    default:
        // Refused or failed: the form stays in editing so the login ID or the save can be retried.
        refused(result);
        return;
    }
}

void UserManWindow::BevelButton2_Action() {
    CellListBox* users = list();
    const int row = users->ListIndex();
    if (row < 0) {
        fw::Ui().MsgBox(DialogStrings::SelectUserDeleteStr());
        return;
    }
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db)
        return;
    // The list rows hold no key, so the user is found by the three cells shown. If the row has
    // already gone, nothing is said and the refill removes it from the list.
    const auto result = UserStore::DeleteUser(*db, users->Cell(row, 0), users->Cell(row, 1), users->Cell(row, 2));
    if (result.outcome == UserStore::Outcome::Failed)
        fw::Ui().MsgBox(result.error);
    listUsers();
}

void UserManWindow::BevelButton1_Action() {
    close();
}
