#pragma once
#include "framework/Window.h"

class QTreeWidget;

// Every finding of the open project, whatever its task: opened in the finding form by a
// double-click, deleted, or a new one started for the current task. Refreshes nothing of the
// main window.
class FindingListingWindow : public fw::Window {
    Q_OBJECT
public:
    FindingListingWindow();
    // The open list, else a new one, already filled.
    static FindingListingWindow* Shared();

    QTreeWidget* FindingListBox() const;
    static QStringList Headings();

public slots:
    void FindingListBox_Change() {}
    void FindingListBox_DoubleClick();
    void BevelButton1_Action(); // insert
    void BevelButton2_Action(); // delete
    void BevelButton3_Action(); // close

private:
    void fillList();
};
