#pragma once
#include "app/store/Ardvel.h"
#include "archive/ArchiveChoice.h"
#include "framework/Window.h"

#include <QList>
#include <QPointer>
#include <memory>
#include <vector>

class QCheckBox;
class QProgressBar;
class QTabWidget;
class QTreeWidget;

namespace fw {
class Database;
class TreeView;
} // namespace fw

// The archive window: copies the open project's tasks into the archive database (Archive tab) and
// brings archived tasks back into the open project (Import tab). Each window holds its own
// connection to the archive for its lifetime. While it shows an archived project's tasks it
// switches the field key to that project, and always sets it back to the open project's.
class AVArchiveWindow : public fw::Window {
    Q_OBJECT
public:
    AVArchiveWindow();
    ~AVArchiveWindow() override;

    // Said when every task of the project went into the archive.
    // All Tasks with no record ticked archives nothing: the person is told so, not "Archived 0 tasks".
    static QString NothingTickedMsg();
    static QString ArchivedMsg(int tasks, const QString& projectID);

    std::unique_ptr<fw::Database> archiveDB;

    // Rebuilds the tree from work papers in reference order; an empty list leaves it as it was.
    void FillTree(const std::vector<ArdvelPtr>& tasks);
    // Reads the project's tasks from db into the tree, with its progress shown from the start.
    void LoadTree(fw::Database& db, const QString& projectID);
    // True when the open handler could not connect the archive and the window is closing.
    bool OpenFailed() const { return m_openFailed; }

    fw::TreeView* ArchiveImportTreeView() const { return m_tree; }
    QTabWidget* TabPanel1() const { return m_tabs; }
    QTreeWidget* ImportProjectsListBox() const { return m_projects; }
    QCheckBox* CheckBox(const QString& name) const;

public slots:
    void TabPanel1_Change();
    void TabPanel1_Close();
    void TabPanel1_LostFocus();
    void TabPanel1_Open();
    void ArchiveImportTreeView_SelectionChanged();
    void ImportProjectsListBox_Change();
    void ImportProjectsListBox_Open();
    void BevelButton1_Action();
    void BevelButton2_Action();
    void BevelButton3_Action();

protected:
    void Open() override;
    void Close() override;
    void Deactivate() override;

private:
    void createControls();
    void showPage(int page);
    void restoreKey();
    // The chosen row's project ID; empty when no row is chosen.
    QString chosenProject() const;
    ArchiveChoice readBoxes(const char* prefix) const;
    void writeBoxes(const char* prefix, const ArchiveChoice& choice);
    void showFailure(const QString& message);

    fw::TreeView* m_tree = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_projects = nullptr;
    QProgressBar* m_wheel1 = nullptr;
    QProgressBar* m_wheel2 = nullptr;
    // Controls of the two tab pages, shown only while their tab is.
    QList<QPointer<QWidget>> m_pages[2];
    bool m_openFailed = false;
    QString m_notMade; // why no archive could be made, told when archiving
};
