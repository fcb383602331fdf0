/*
 * Drives the program's windows with mouse clicks and keys through a Session, at fixed positions in
 * each window's layout. Helpers that open something wait for the window and hand it back as an
 * XWindow, which the journey passes to the next helper. Clicks and keys go to whatever is there at
 * that moment, so helpers wait for or activate their window first, and many wait for it to go
 * before returning. The larger ones, such as TakeReplicaToTheField, are chains of the smaller
 * ones. Nothing is kept between calls apart from what the Session holds.
 */
#include "tests/journeys/support/AppWindows.h"

#include <QFile>

namespace journey {

namespace {
constexpr int kChooserHeight = 319;
constexpr int kMainHeight = 660;
constexpr int kPromptHeight = 79;
constexpr int kEncryptHeight = 85;

// The File menu's items after its first, Page Setup: Print, Import, Export, Encrypt, Decrypt.
void encryptionWindow(Session& s, const XWindow& main, int downs, const QString& password, int messages) {
    s.Activate(main);
    s.Key(QStringLiteral("alt+f"));
    // Opened by its shortcut, the menu starts on Page Setup, so 4 presses of Down reach Encrypt
    // and 5 reach Decrypt. With downs = 4 the keys sent are "Down Down Down Down Return".
    s.Key(QStringList(downs, QStringLiteral("Down")).join(QLatin1Char(' ')) + QStringLiteral(" Return"));
    const XWindow w = s.WaitWindow(QStringLiteral("Encrypt/Decrypt Ardvels Database"), kEncryptHeight);
    s.TypeInto(w, 218, 15, password);
    s.TypeInto(w, 218, 43, password);
    s.Click(w, 287, 69);
    // The count must match the messages that really come: one too few leaves a box holding the
    // keyboard, one too many waits for a box that never shows.
    for (int i = 0; i < messages; ++i)
        DismissMessage(s);
}
} // namespace

void DismissMessage(Session& s) {
    // Waiting first keeps Return from reaching the window underneath.
    const XWindow box = WaitMessageBox(s);
    s.Key(QStringLiteral("Return"));
    // Search by name never finds a message box (it has no WM_NAME): wait on the box itself.
    s.WaitGone(box);
}

void AnswerPasswordPrompt(Session& s, const QString& password) {
    const XWindow prompt = s.WaitWindow(Titles::PasswordPrompt, kPromptHeight);
    s.TypeInto(prompt, 140, 33, password);
    // Returns without waiting for the prompt to close, so the caller must wait for whatever comes
    // next, be it the chooser or a message.
    s.Key(QStringLiteral("Return"));
}

void EncryptDatabase(Session& s, const XWindow& main, const QString& password, int messages) {
    s.Step(QStringLiteral("File > Encrypt Database with a password"));
    encryptionWindow(s, main, 4, password, messages);
}

void DecryptDatabase(Session& s, const XWindow& main, const QString& password, int messages) {
    s.Step(QStringLiteral("File > Decrypt Database with the password"));
    encryptionWindow(s, main, 5, password, messages);
}

XWindow WaitChooser(Session& s) {
    s.Step(QStringLiteral("the project chooser shows"));
    return s.WaitWindow(Titles::Chooser, kChooserHeight);
}

XWindow RunWizard(Session& s, const QString& projectID, const QString& projectName, const QStringList& areas) {
    s.Step(QStringLiteral("first run: the welcome window offers the wizard"));
    const XWindow welcome = s.WaitWindow(Titles::Welcome, 200);
    s.Click(welcome, 351, 169);
    s.Step(QStringLiteral("the wizard asks for the project"));
    const XWindow wizard = s.WaitWindow(Titles::Wizard, 250);
    s.TypeInto(wizard, 270, 87, projectName);
    s.TypeInto(wizard, 270, 132, projectID);
    s.Click(wizard, 384, 224);
    s.Step(QStringLiteral("the wizard asks for the areas"));
    const XWindow areaWindow = s.WaitWindow(Titles::Areas, 250);
    // The area fields are 26 apart, the first at 107 and the fourth at 185. Areas beyond the
    // fourth are dropped without notice, and an empty list leaves the fields as they are.
    for (int i = 0; i < areas.size() && i < 4; ++i)
        s.TypeInto(areaWindow, 260, 107 + 26 * i, areas[i]);
    s.Click(areaWindow, 385, 224);
    s.WaitGone(Titles::Areas);
    return WaitChooser(s);
}

XWindow SkipWizard(Session& s) {
    s.Step(QStringLiteral("first run: the welcome window, Empty Database"));
    const XWindow welcome = s.WaitWindow(Titles::Welcome, 200);
    s.Click(welcome, 99, 169);
    return WaitChooser(s);
}

void ClickChooserRow(Session& s, const XWindow& chooser, int row) {
    // Row 1 is at 74 and row 3 at 110. Nothing scrolls, so the row has to be in view.
    s.Click(chooser, 200, 74 + 18 * (row - 1));
}

XWindow OpenProject(Session& s, const XWindow& chooser, int row, const QString& projectID, const QString& title) {
    s.Step(QStringLiteral("open project %1 from the chooser").arg(projectID));
    // The chooser stays open behind project windows, so it is brought to the front before it is
    // clicked.
    s.Activate(chooser);
    ClickChooserRow(s, chooser, row);
    s.Click(chooser, 53, 84);
    return s.WaitWindow(title.isEmpty() ? projectID : title, kMainHeight);
}

XWindow OpenProjectAnswering(Session& s, const XWindow& chooser, int row, const QString& projectID,
                             const QString& question, const QString& keys) {
    s.Step(QStringLiteral("open project %1 from the chooser and answer \"%2\"").arg(projectID, question));
    s.Activate(chooser);
    ClickChooserRow(s, chooser, row);
    s.Click(chooser, 53, 84);
    // The keys go to whichever window has the keyboard, so they are sent only once the question
    // holds it. Waiting for that same dialog to go then keeps the caller's next input from landing
    // in it.
    const XWindow asked = s.WaitDialog({question});
    s.Key(keys);
    s.WaitGone(asked);
    return s.WaitWindow(projectID, kMainHeight);
}

XWindow OpenReplica(Session& s, const XWindow& chooser, const QString& file, const QString& projectID) {
    s.Step(QStringLiteral("open the replica %1 from the chooser").arg(file));
    s.Activate(chooser);
    s.Click(chooser, 53, 203);
    s.AcceptPath(s.WaitWindow(QStringLiteral("Open")), file);
    return s.WaitWindow(projectID, kMainHeight);
}

XWindow OpenReplicaWindow(Session& s) {
    s.Step(QStringLiteral("the tools palette's Replicas button"));
    const XWindow tools = s.WaitWindow(Titles::Tools, 20s, false);
    s.Click(tools, 27, 44);
    return s.WaitWindow(Titles::Replicas);
}

void CreateReplica(Session& s, const XWindow& replicas, int row, const QString& file) {
    s.Step(QStringLiteral("create a replica into %1").arg(file));
    // The first row is at 27 and the second at 45; row counts from 1 here too.
    s.Click(replicas, 100, 9 + 18 * row);
    s.Click(replicas, 672, 78);
    s.AcceptPath(s.WaitWindow(QStringLiteral("Replica File Creation")), file);
    // The end says what was made.
    DismissMessage(s);
    s.WaitWindow(Titles::Replicas);
}

void MergeReplica(Session& s, const XWindow& replicas, const QString& file) {
    s.Step(QStringLiteral("merge the replica %1").arg(file));
    s.Click(replicas, 672, 252);
    s.AcceptPath(s.WaitWindow(QStringLiteral("Select a Ardvels Replica File")), file);
}

XWindow WaitUntitledDialog(Session& s) {
    // Qt leaves the name empty or gives the program's; openbox shows the program's name.
    return s.WaitDialog({QString(), Titles::Message});
}

void CloseReplicaWindow(Session& s, const XWindow& replicas) {
    s.Click(replicas, 673, 383);
    s.WaitGone(Titles::Replicas);
}

// Only asks for the close: the window may still be there on return. Callers that go on to reopen
// the project or use the chooser wait for its title to go first.
void CloseWindow(Session& s, const XWindow& w) {
    s.Activate(w);
    s.Key(QStringLiteral("alt+F4"));
}

void QuitFromChooser(Session& s, const XWindow& main, const XWindow& chooser) {
    s.Step(QStringLiteral("close the project window and quit from the chooser"));
    // An id of 0 stands for no project window, as journeys pass right after the wizard; a window
    // that is no longer viewable is passed over in the same way. Otherwise its title must be the
    // one it shows, since the wait below goes by title.
    if (main.id && s.Viewable(main)) {
        CloseWindow(s, main);
        s.WaitGone(main.title);
    }
    s.Activate(chooser);
    // Has to come before the click, which ends the program and takes its windows away.
    s.KeepScreen();
    s.Click(chooser, 53, 301);
    s.WaitAppExit();
}

namespace {
// Centres of the items in the default "icon and text" mode; they follow the captions' widths,
// so a change of the windows' font moves them.
int toolbarItemCentre(MainToolbar item) {
    // One entry for each MainToolbar value, in the enum's order: Delete is 37, Add 85 and Color
    // 589. The index isn't checked, so an item added to the enum needs its centre added at the
    // same place here.
    static const int x[] = {37, 85, 132, 204, 266, 319, 381, 429, 477, 533, 589};
    return x[int(item)];
}
} // namespace

void ClickToolbar(Session& s, const XWindow& main, MainToolbar item) {
    s.Click(main, toolbarItemCentre(item), 36);
}

void OpenToolbarMenu(Session& s, const XWindow& main, MainToolbar item) {
    s.OpenPopupMenu(main, toolbarItemCentre(item), 36, 1);
}

void ClickTreeRow(Session& s, const XWindow& main, int row) {
    // Row 9 is at 252 and row 19 at 432. Rows count as shown, so opening a branch moves those
    // below it: with 12 top-level tasks and only task 9 open, its tenth subtask is row 19, while
    // task 10 has moved from row 10 to row 20.
    s.Click(main, 90, 108 + 18 * (row - 1));
}

void ClickEditor(Session& s, const XWindow& main, Editor editor) {
    // Both editors share one column, so only the height tells them apart. The click also moves the
    // caret and drops a selection.
    s.Click(main, 492, editor == Editor::WorkStep ? 215 : 496);
}

void PickColor(Session& s, const XWindow& main, const QString& hex) {
    ClickToolbar(s, main, MainToolbar::Color);
    s.Step(QStringLiteral("the colour picker shows"));
    const QString title = QStringLiteral("Select a Text Color");
    const XWindow picker = s.WaitWindow(title);
    s.TypeInto(picker, 440, 348, hex); // the "HTML:" field
    s.Click(picker, 391, 383);         // OK
    // The picker must be gone and the project window back before the caller types, or the keys
    // could go to the picker.
    s.WaitGone(title);
    s.WaitWindow(main.title);
}

} // namespace journey

namespace journey {

void AddProjectInChooser(Session& s, const XWindow& chooser, const QString& projectID, const QString& name) {
    // Returns straight after the click, without waiting for the new row to show.
    s.TypeInto(chooser, 164, 30, projectID);
    s.TypeInto(chooser, 393, 30, name);
    s.Click(chooser, 53, 20);
}

XWindow WaitMessageBox(Session& s, const QString& title) {
    return s.WaitDialog({title});
}

void ClickMessageButton(Session& s, const XWindow& box, int fromRight, int fromBottom) {
    // A box's size varies with its text, so it is measured at the time of the click. In a box of
    // 400 by 150, a button 154 from the right and 22 from the bottom is clicked at 246, 128.
    const Geometry g = s.GeometryOf(box);
    s.Click(box, g.width - fromRight, g.height - fromBottom);
}

} // namespace journey

namespace journey {

void RenameTabs(Session& s, const XWindow& main, RenameTabsEnd end) {
    s.Step(QStringLiteral("open Rename Tabs from the work-step tabs' contextual menu"));
    s.OpenPopupMenu(main, 307, 85);
    // Opened with the mouse, the menu has no current item, so the first Down lands on its first
    // one.
    s.Key(QStringLiteral("Down Return"));
    const XWindow dialog = s.WaitWindow(QStringLiteral("Rename Tabs"), 283);
    if (end == RenameTabsEnd::Cancel) {
        s.Step(QStringLiteral("close Rename Tabs with Cancel"));
        s.Click(dialog, 46, 261);
    } else {
        s.Step(QStringLiteral("clear the first label and press OK"));
        s.Click(dialog, 186, 51);
        s.Key(QStringLiteral("ctrl+a BackSpace"));
        s.Click(dialog, 244, 261);
    }
    // Neither end stores a label, so no message says the tabs will change.
    s.Step(QStringLiteral("Rename Tabs closes and the project window is back"));
    // Waits on the dialog itself, then on the project window, so both ends leave the caller in the
    // same place.
    s.WaitGone(dialog);
    s.WaitWindow(main.title);
}

} // namespace journey

namespace journey {

void OpenMenuItem(Session& s, const XWindow& main, MainMenu menu, int item) {
    static const int x[] = {19, 56, 102, 161, 215, 260}; // the titles' centres, in the bar above the layout
    // Positions normally count from the layout below the menu bar. The copy with no inset counts
    // from the window's top instead, so 8 falls inside the bar; the caller's main stays unchanged.
    XWindow bar = main;
    bar.inset = 0;
    s.OpenPopupMenu(bar, x[int(menu)], 8, 1);
    QString keys;
    // A menu opened by mouse starts with no item chosen, so item 1 needs one Down, unlike the File
    // menu opened by its shortcut above. Item 3 sends "Down Down Down Return".
    for (int i = 0; i < item; ++i)
        keys += QStringLiteral("Down ");
    s.Key(keys + QStringLiteral("Return"));
}

void OpenMenuByKeys(Session& s, const QString& keys) {
    // Listed before the keys are sent, or the menu could already be among the known windows and
    // never count as new. Any window that wasn't there before ends the wait, as a menu has no
    // title to look for.
    const QStringList before = s.VisibleWindows();
    s.Key(keys);
    s.WaitUntil(
        [&] {
            for (const QString& id : s.VisibleWindows())
                if (!before.contains(id))
                    return true;
            return false;
        },
        QStringLiteral("no menu opened at %1").arg(keys), 10s);
}

void TypeDate(Session& s, const XWindow& w, int x, int y, const QString& date) {
    s.Click(w, x, y);
    // With the old date selected, typing replaces it instead of adding to it.
    s.Key(QStringLiteral("ctrl+a"));
    s.Type(date);
}

XWindow TakeReplicaToTheField(Session& s, const XWindow& chooser, const XWindow& main, const QString& file,
                              const QString& projectID) {
    XWindow replicas = OpenReplicaWindow(s);
    CreateReplica(s, replicas, 1, file);
    // The file is checked on disk as well, because the windows alone don't show that it was
    // written.
    s.WaitUntil([&] { return QFile::exists(file); }, QStringLiteral("the replica file was not written"));
    CloseReplicaWindow(s, replicas);
    s.Step(QStringLiteral("close the project window"));
    CloseWindow(s, main);
    // The replica's window has the same title as the project's. Were the first still open, the
    // wait in OpenReplica could find it and return the wrong window.
    s.WaitGone(projectID);
    return OpenReplica(s, chooser, file, projectID);
}

} // namespace journey
