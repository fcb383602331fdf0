#pragma once
#include "framework/Window.h"

class QTreeWidget;

// The window "Notes": every note of the open project, whatever its task. A double-click opens a
// note in the note form, Insert starts a new note for the current task, Delete removes one, and
// Close refreshes the main window's notes list.
class NoteListingWindow : public fw::Window {
    Q_OBJECT
public:
    NoteListingWindow();
    // The open list, else a new one, already filled.
    static NoteListingWindow* Shared();

    QTreeWidget* NoteListBox() const;
    static QStringList Headings();

public slots:
    void NoteListBox_DoubleClick();
    void BevelButton1_Action(); // insert
    void BevelButton2_Action(); // delete
    void BevelButton3_Action(); // close

private:
    void fillList();
};
