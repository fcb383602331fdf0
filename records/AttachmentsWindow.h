#pragma once
#include "framework/Window.h"
#include "framework/database/RowStamp.h"

#include <QHash>

class QTreeWidget;

// The files attached to the current task: listed by name, added from an open-file dialog, opened
// through a temporary copy and removed. Works on DatabaseMethods::av as it is at each step; only
// its Close button refreshes the main window's attachments list.
class AttachmentsWindow : public fw::Window {
    Q_OBJECT
public:
    AttachmentsWindow();
    // The open window, else a new one, already listing the current task's files.
    static AttachmentsWindow* Shared();

    QTreeWidget* AttachmentListBox() const;

    // The title of the open-file dialog of bbAddFile.
    static QString AddFileDialogTitle() { return QStringLiteral("Select A File To Attach"); }

public slots:
    void AttachmentListBox_DoubleClick();
    // Lists the files again; false lets the list go on to sort by the pressed column.
    bool AttachmentListBox_HeaderPressed(int column);
    void bbAddFile_Action();
    void BevelButton1_Action(); // delete
    void BevelButton2_Action(); // close

private:
    void AttachmentListBox_Open();
    // clearFirst: the rows go even when the task has no file left.
    void listAttachments(bool clearFirst);

    // The files as last listed, so a new one replaces a namesake only as it was shown.
    QHash<QString, fw::RowStamp> m_listed;
    QString m_listedTaskID;
};
