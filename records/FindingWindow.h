#pragma once
#include "framework/Window.h"
#include "mainwindow/tasks/FindingLookup.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace fw {
class DateControl;
struct MessageDialogSpec;
} // namespace fw

// The form of one finding of the current task. In new mode (bbSave shown) it stores the input as
// a new finding; in update mode (bbUpdate shown) it writes the input back into the stored finding
// a caller loaded into it.
class FindingWindow : public fw::Window {
    Q_OBJECT
public:
    using Finding = FindingLookup::Finding;

    // Fills the task texts from the current task, or says that none is selected.
    FindingWindow();
    // The open form, else a new one.
    static FindingWindow* Shared();
    // A form of its own, dated today, shown without waiting: the finding list's Insert.
    static FindingWindow* OpenNew();
    // The shared form loaded with the stored finding, in update mode, shown modally.
    static void OpenStored(const Finding& finding);

    // Sets the eight input controls from a stored finding and the task texts from its task.
    void LoadStored(const Finding& finding);
    void SetUpdateMode(bool update);

    // The dialog of a save whose reference the task holds already.
    static fw::MessageDialogSpec DuplicateDialog();
    static QString ReferenceTakenMessage(const QString& reference);
    static QStringList Categories();

    QLabel* AVNameStaticText() const;
    QLabel* AVTaskIDStaticText() const;
    // Says that the loaded finding's task is gone; hidden otherwise.
    QLabel* TaskDeletedStaticText() const;
    QLineEdit* FindingTitleEditField() const;
    QLineEdit* FindingReferenceEditField() const;
    fw::DateControl* FindingDateControl() const;
    QComboBox* FindingCategoryComboBox() const;
    QTextEdit* FindingDetailEditField() const;
    QTextEdit* FindingRecommendationEditField() const;
    QLineEdit* FindingOwnerEditField() const;
    fw::DateControl* TargetDateControl() const;
    QPushButton* bbSave() const;
    QPushButton* bbUpdate() const;

    // Input changed since the form was filled, loaded, saved or updated.
    bool HasUnsavedInput() const override;
    // Save in new mode, Update in update mode.
    bool StoreUnsavedInput() override;
    QString InputTask() const override;

public slots:
    void bbUpdate_Action();
    void bbSave_Action();
    void FindingsListingPushButton_Action();
    void BevelButton1_Action(); // close

protected:
    // Escape closes the form (asking first over typed input, as every close does).
    void keyPressEvent(QKeyEvent* e) override;
    fw::UnsavedInputQuestion DropQuestion() const override;

private:
    enum class Saved { No, Overwritten, Inserted };
    Saved saveNew();
    bool updateStored();
    // The eight inputs as text.
    QStringList texts() const;
    void buildControls();
    void showCurrentTask();
    // The form's input with the task of its task texts and the current project.
    Finding input() const;
    void clearTexts();

    // The finding update mode was loaded with: Update rewrites that row, whatever the typed reference.
    bool m_loaded = false;
    QString m_loadedReference, m_loadedAvName;
    fw::RowStamp m_loadedStamp;
    qint64 m_loadedRowid = 0;
    QStringList m_filled; // the inputs as loaded or last cleared
    bool m_updating = false;
};
