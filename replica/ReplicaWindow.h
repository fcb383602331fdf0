#pragma once
#include "framework/Window.h"
#include "replica/ReplicaProgress.h"
#include "replica/ReplicaProgressBar.h"

class QProgressBar;
class QTreeWidget;

// "Replicate & Merge": the projects of the working database with their replica counts, the Merge
// rows of the selected project, and the Create Replica and Merge Replica commands. One instance
// at a time; its Close button ends it.
class ReplicaWindow : public fw::Window {
    Q_OBJECT
public:
    ReplicaWindow();

    // The window that is open, else a new one.
    static ReplicaWindow* Shared();
    // The window that is open, or none.
    static ReplicaWindow* Existing();

    void refreshProjects();
    void refreshMerges();

    QTreeWidget* ProjectList() const;
    QTreeWidget* MergeList() const;
    QProgressBar* Progress() const;

public slots:
    void ReplicaProjectListBox_Change();
    void BevelButton1_Action(); // Close
    void BevelButton2_Action(); // Create Replica
    void BevelButton3_Action(); // Merge Replica

private:
    void ReplicaProjectListBox_Open();
    void MergeProjectListBox_Open();
    void mirrorProgress(const ReplicaProgress& progress, bool redraw);
    static void endMerge(const QString& projectID, const ReplicaProgress& progress);

    ReplicaProgress m_progress;
    ReplicaProgressBar m_bar;
};
