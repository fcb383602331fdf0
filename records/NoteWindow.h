#pragma once
#include "framework/Window.h"
#include "records/NoteStore.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

// The form of one note. Made for the current task in new-note mode (bbSave shown); the note list
// loads a stored note into it and swaps the buttons for bbUpdate, which finds the row again by the
// texts the form shows.
class NoteWindow : public fw::Window {
    Q_OBJECT
public:
    // Fills the header from the current task and the clock.
    NoteWindow();
    // The open form, else a new one.
    static NoteWindow* Shared();

    // The stored note in the controls, and update mode.
    void LoadStored(const NoteStore::Note& note);

    QTextEdit* NoteEditField() const;
    QLabel* AVTaskIDStaticText() const;
    QLabel* CurrentUserStaticText() const;
    QLabel* ProjectIDStaticText() const;
    QLabel* AVNameStaticText() const;
    QLabel* NoteDateStaticText() const;
    // Says that the loaded note's task is gone; hidden otherwise.
    QLabel* TaskDeletedStaticText() const;
    QCheckBox* CheckBoxCleared() const;
    QCheckBox* CheckBoxReviewed() const;
    QPushButton* bbSave() const;
    QPushButton* bbUpdate() const;

    // A typed new note, or a loaded note changed since it was loaded.
    bool HasUnsavedInput() const override;
    // Save in new-note mode, Update for a loaded note; the form stays open.
    bool StoreUnsavedInput() override;
    QString InputTask() const override;

public slots:
    void bbSave_Action();
    void bbUpdate_Action();
    void BevelButton1_Action(); // close

protected:
    fw::UnsavedInputQuestion DropQuestion() const override;

private:
    void openForm();
    NoteStore::Note input() const;
    // True once the note is stored; false when it was refused or failed, and the form keeps it.
    bool saveNew();
    bool updateStored();

    fw::RowStamp m_loadedStamp; // the stored note as LoadStored read it
    bool m_updating = false;
    NoteStore::Note m_loaded;
};
