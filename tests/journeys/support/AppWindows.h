#pragma once
#include "tests/journeys/support/Journey.h"

#include <QStringList>

// What a person does in the program's windows, in the windows' own layout coordinates. Journeys
// share these so that a control that moves is mended in one place.
namespace journey {

// The titles and layout heights of the windows journeys wait for.
namespace Titles {
inline const QString Welcome = QStringLiteral("Welcome to Ardvels");
inline const QString Wizard = QStringLiteral("Project Wizard");
inline const QString Areas = QStringLiteral("Project Wizard: Areas");
inline const QString Chooser = QStringLiteral("Ardvels Projects");
inline const QString Message = QStringLiteral("Ardvels");
inline const QString PasswordPrompt = QStringLiteral("Encrypted Ardvels Database");
inline const QString Tools = QStringLiteral("Tools");
inline const QString Replicas = QStringLiteral("Replicate & Merge");
} // namespace Titles

// First run: "Wizard", a project, the areas (up to four), "Finish"; returns the project chooser.
XWindow RunWizard(Session& s, const QString& projectID, const QString& projectName, const QStringList& areas);
// First run: "Empty Database"; returns the project chooser.
XWindow SkipWizard(Session& s);
XWindow WaitChooser(Session& s);
// Clicks the chooser's list row (from 1).
void ClickChooserRow(Session& s, const XWindow& chooser, int row);
// Selects the chooser's row and opens it; returns the project window, found by its title: the
// project ID, unless title is given.
XWindow OpenProject(Session& s, const XWindow& chooser, int row, const QString& projectID,
                    const QString& title = QString());
// The chooser's Open Replica with the replica file typed into the file dialog; returns the project window.
XWindow OpenReplica(Session& s, const XWindow& chooser, const QString& file, const QString& projectID);
// Closes the project window (if open) and quits from the chooser; waits for the program to end.
void QuitFromChooser(Session& s, const XWindow& main, const XWindow& chooser);
// The window manager's close (Alt+F4 on the focused window).
void CloseWindow(Session& s, const XWindow& w);

// Presses OK in the message box on top and waits until that box has gone (another may follow).
void DismissMessage(Session& s);
// The start-up password prompt: types the password and applies it.
void AnswerPasswordPrompt(Session& s, const QString& password);
// File > Encrypt Database (or Decrypt Database) in the project window, the password typed twice,
// Apply, and OK to each of the messages that follow.
void EncryptDatabase(Session& s, const XWindow& main, const QString& password, int messages);
void DecryptDatabase(Session& s, const XWindow& main, const QString& password, int messages);
// The tools palette's Replicas button; returns the "Replicate & Merge" window.
XWindow OpenReplicaWindow(Session& s);
// In the replica window: Create Replica of the project list's row (from 1) into the file.
void CreateReplica(Session& s, const XWindow& replicas, int row, const QString& file);
// In the replica window: Merge Replica of the file; returns once the file dialog is gone.
void MergeReplica(Session& s, const XWindow& replicas, const QString& file);
// The program's dialog without a title (the window manager shows the program's name), once it holds
// the keyboard.
XWindow WaitUntitledDialog(Session& s);
// The replica window's Close.
void CloseReplicaWindow(Session& s, const XWindow& replicas);
// The field's start: a replica of the chooser's first project made from the palette into the file, the
// project window closed, and the replica opened from the chooser; returns the replica's project window.
XWindow TakeReplicaToTheField(Session& s, const XWindow& chooser, const XWindow& main, const QString& file,
                              const QString& projectID);

// The same for a project whose opening asks a question over its window: waits for the question
// titled so, answers it with the keys, and returns the project window once it holds the keyboard.
XWindow OpenProjectAnswering(Session& s, const XWindow& chooser, int row, const QString& projectID,
                             const QString& question, const QString& keys);

// The project window.
enum class MainToolbar { Delete, Add, Status, Attachments, Notes, Findings, Size, Bold, Italics, Underline, Color };
void ClickToolbar(Session& s, const XWindow& main, MainToolbar item);
// A toolbar item with a menu (Status): clicks it and waits for the menu, so the keys that follow reach it.
void OpenToolbarMenu(Session& s, const XWindow& main, MainToolbar item);
// Clicks the task tree's visible row (from 1).
void ClickTreeRow(Session& s, const XWindow& main, int row);
enum class Editor { WorkStep, Response };
void ClickEditor(Session& s, const XWindow& main, Editor editor);
// The toolbar's Color, and the colour typed into the picker as "#rrggbb".
void PickColor(Session& s, const XWindow& main, const QString& hex);

} // namespace journey

namespace journey {

// Types the ID and name into the chooser's fields and presses Add.
void AddProjectInChooser(Session& s, const XWindow& chooser, const QString& projectID, const QString& name);
// A message box of the program (they carry the application's name as title) once it holds the keyboard.
XWindow WaitMessageBox(Session& s, const QString& title = QStringLiteral("Ardvels"));
// Clicks a message box's button with the mouse at the centre given from the box's bottom-right
// corner (the button row is laid out from the right).
void ClickMessageButton(Session& s, const XWindow& box, int fromRight, int fromBottom = 22);
// The chooser's delete warning: "Delete Project" and "Cancel".
inline constexpr int kDeleteProjectButton = 154, kCancelButton = 52;

} // namespace journey

namespace journey {

// The tab panels' contextual menu: "Rename Tabs" with the dialog closed by Cancel, or OK after the
// first label was cleared; waits for the closing message and clicks it away.
enum class RenameTabsEnd { Cancel, BlankLabel };
void RenameTabs(Session& s, const XWindow& main, RenameTabsEnd end);

} // namespace journey

namespace journey {

// The project window's menu bar; items counted from 1 as the menu lists them, separators skipped.
enum class MainMenu { File, Edit, Project, Reports, Users, Help };
void OpenMenuItem(Session& s, const XWindow& main, MainMenu menu, int item);
// Clicks into a date field, selects all of it and types the date as a person does.
void TypeDate(Session& s, const XWindow& w, int x, int y, const QString& date);
// Presses the keys that open a popup menu (the Menu key, a shortcut) and waits for the menu.
void OpenMenuByKeys(Session& s, const QString& keys);

} // namespace journey
