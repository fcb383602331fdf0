#pragma once
#include "app/store/Ardvel.h"
#include "app/store/ArdvelRows.h"
#include "app/store/StoreResult.h"
#include "framework/Window.h"
#include "mainwindow/CommandRules.h"
#include "mainwindow/TabCaptions.h"
#include "mainwindow/ToolbarItems.h"
#include "mainwindow/WorkPaperEditors.h"

#include <QHash>
#include <QPointer>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class DWToolBarItem;
class DWToolbar;
class QPainter;
class SideListHandlers;
class TabPanelHandlers;
class TaskTreeHandlers;
class WorkPaperAutosave;
class WorkPaperEditor;
class WorkPaperHandlers;

namespace fw {
class SplitterControl;
class TreeView;
class TreeViewNode;
} // namespace fw

// The main window of an open project: toolbar, task tree, the eight work-step and result editors
// on two tab panels, the side lists of the current task and the status bar. One per open project;
// DatabaseMethods::openProject makes it and keeps it in DatabaseMethods::w.
class ArdvelsWindow : public fw::Window {
    Q_OBJECT
public:
    ArdvelsWindow();
    ~ArdvelsWindow() override;

    // The open main window, else null. A main window needs an open project, so none is made here.
    static ArdvelsWindow* Shared();

    // The work paper carried by a task node.
    static ArdvelPtr ArdvelOf(const fw::TreeViewNode* node);

    fw::TreeViewNode* currentNode = nullptr;
    ArdvelPtr priorNodeAV; // the work paper whose texts stand in the editors
    QString Document;      // the file chosen by SaveFile's save-as
    bool TextHasChanged = false;
    QString projID;
    QString PageSetup;
    std::unique_ptr<fw::TreeViewNode> dragNode; // the task copied last, outside the tree
    // The tasks whose attachments and findings the side lists show.
    QString attachmentsTaskID, findingsTaskID;
    // What the window read of rows a person writes through it, so a save can tell whether another
    // writer changed them since: the sign-offs of signOffTaskID, the project's tab captions.
    QString signOffTaskID;
    fw::RowStamp signOffStamp, tabsStamp;
    QHash<QString, fw::RowStamp> attachmentsListed; // the files of attachmentsTaskID as listed

    bool gfWS = false, gfWS1 = false, gfWS2 = false, gfWS3 = false;
    bool gfR = false, gfR1 = false, gfR2 = false, gfR3 = false;

    std::shared_ptr<DWToolBarItem> DeleteItem, AddItem, AttachmentItem, FindingItem, NoteItem, BoldItem, ItalicItem,
        ColorItem, CutItem, CopyItem, PasteItem, ReportItem, PreferenceItem, HelpItem, UnderlineItem, ProgressItem,
        ProToolItem;

    fw::TreeView* TaskTreeView() const;
    DWToolbar* ToolBar() const;
    // The editors in the order of their texts: workStep ... workStep3, results ... results3.
    WorkPaperEditor* Editor(int i) const;
    bool* FocusFlag(int i);
    // WindowSplitter1 ... WindowSplitter5 by their number; null without the splitter library.
    fw::SplitterControl* Splitter(int number) const;
    void SetTabCaptions(const TabCaptions::Captions& captions);
    // The sign-off button as the task's row holds it now.
    void showSignOff(const QString& avTaskID);
    // The window's title for the project: marked when nothing can be saved into its database.
    static QString TitleFor(const QString& projectID);
    // True, having told the person why, when the database takes no writes (it was opened
    // read-only); the commands that would change it ask first.
    static bool RefusedWhileReadOnly();
    // The program's pictures, each loaded once.
    QPixmap Picture(const QString& name);

    // The task tree's own operations.
    fw::TreeViewNode* newNode(const QString& name, const QPixmap& picture);
    // Give the children of node, or the top-level tasks, the numbers of their places; a task whose
    // number changes takes its whole branch with it. Only the rows whose reference changes are
    // written, all in one transaction; false, having said so, when they could not be (the tree
    // then shows what is stored).
    bool renumber(fw::TreeViewNode* node);
    bool renumberNodes();
    // Every task at the number and depth of its place: the repair of a tree stored out of shape.
    bool renumberTree();
    struct NumberChange {
        fw::TreeViewNode* node;
        ArdvelPtr av;
        QString reference;
        int depth;
    };
    // What numbers the level under parent (null: the top level) by its places once the task of
    // leftOut, one of the level, is gone; nothing is written or shown.
    std::vector<NumberChange> levelChangesWithout(fw::TreeViewNode* parent, fw::TreeViewNode* leftOut);
    // The rows of the changes, as the store writes them.
    static std::vector<DatabaseMethods::ReferenceChange> RowsOf(const std::vector<NumberChange>& changes);
    // The papers and captions take the stored numbers; the tree is drawn once, at the end.
    void showNumbers(const std::vector<NumberChange>& changes);
    // What a renumbering of that many rows shows while it works: empty for one too short to tell.
    static QString NumberingProgressCaption(size_t rows);
    void showNode(fw::TreeViewNode* node);
    int SetFontSizeMenu(int size);
    void SaveFile(const QString& title, bool saveAs);
    bool checkStyle(const QString& s);
    void listNotes();
    void listAttachments();
    void listFindings();

    void Maximize();

    // As when nothing is selected: the editors empty and read-only, the side lists and the sign-off
    // button of no task, until a task is selected. The shown work paper is stored first, unless it
    // is the deleted task; one that cannot be stored stays shown, as at a selection.
    void ShowNoTask(const ArdvelPtr& deleted = nullptr);
    // Typing has not paused long enough yet for the shown work paper to be stored.
    bool AutosavePending() const;

signals:
    // The command a toolbar item ran, after it ran.
    void ToolbarCommandRun(ToolbarItems::Command command);

public slots:
    void cStatusBar_Paint(QPainter* g);

    void ToolBar_Open();
    void ToolBar_Action(int index, DWToolBarItem* item);
    bool ToolBar_KeyDown(const QString& key);

    void TaskTreeView_BeforeNodeExpanding(fw::TreeViewNode* node);
    void TaskTreeView_NodeMouseDown(fw::TreeViewNode* node, int x, int y);
    void TaskTreeView_Open();
    void TaskTreeView_NodeDoubleClick(fw::TreeViewNode* node); // renames, for every role
    void TaskTreeView_HeaderClick(int column);
    void TaskTreeView_Close() {}
    void TabPanel1_Open() {}

    // The eight editors' handlers.
    void WorkStepEditField_GotFocus() { editorGotFocus(0); }
    void WorkStep1EditField_GotFocus() { editorGotFocus(1); }
    void WorkStep2EditField_GotFocus() { editorGotFocus(2); }
    void WorkStep3EditField_GotFocus() { editorGotFocus(3); }
    void ResultsEditField_GotFocus() { editorGotFocus(4); }
    void Results1EditField_GotFocus() { editorGotFocus(5); }
    void Results2EditField_GotFocus() { editorGotFocus(6); }
    void Results3EditField_GotFocus() { editorGotFocus(7); }
    void WorkStepEditField_LostFocus();
    void WorkStep1EditField_LostFocus() { gfWS1 = false; }
    void WorkStep2EditField_LostFocus() { gfWS2 = false; }
    void WorkStep3EditField_LostFocus() { gfWS3 = false; }
    void ResultsEditField_LostFocus() { gfR = false; }
    void Results1EditField_LostFocus() { gfR1 = false; }
    void Results2EditField_LostFocus() { gfR2 = false; }
    void Results3EditField_LostFocus() { gfR3 = false; }
    // A press in any editor marks the shown work paper as changed.
    void WorkStepEditField_MouseDown(int, int) { TextHasChanged = true; }
    void WorkStep1EditField_MouseDown(int, int) { TextHasChanged = true; }
    void WorkStep2EditField_MouseDown(int, int) { TextHasChanged = true; }
    void WorkStep3EditField_MouseDown(int, int) { TextHasChanged = true; }
    void ResultsEditField_MouseDown(int, int) { TextHasChanged = true; }
    void Results1EditField_MouseDown(int, int) { TextHasChanged = true; }
    void Results2EditField_MouseDown(int, int) { TextHasChanged = true; }
    void Results3EditField_MouseDown(int, int) { TextHasChanged = true; }

    // The five splitters: managed controls, hand cursors, and the editors' edges released while a
    // bar is dragged.
    void WindowSplitter1_Open() { registerSplitter(0); }
    void WindowSplitter2_Open() { registerSplitter(1); }
    void WindowSplitter3_Open() { registerSplitter(2); }
    void WindowSplitter4_Open() { registerSplitter(3); }
    void WindowSplitter5_Open() { registerSplitter(4); }
    void WindowSplitter1_MouseEnter() { splitterCursor(0, Qt::OpenHandCursor); }
    void WindowSplitter2_MouseEnter() { splitterCursor(1, Qt::OpenHandCursor); }
    void WindowSplitter3_MouseEnter() { splitterCursor(2, Qt::OpenHandCursor); }
    void WindowSplitter4_MouseEnter() { splitterCursor(3, Qt::OpenHandCursor); }
    void WindowSplitter5_MouseEnter() { splitterCursor(4, Qt::OpenHandCursor); }
    void WindowSplitter1_MouseExit() { splitterCursor(0, Qt::ArrowCursor); }
    void WindowSplitter2_MouseExit() { splitterCursor(1, Qt::ArrowCursor); }
    void WindowSplitter3_MouseExit() { splitterCursor(2, Qt::ArrowCursor); }
    void WindowSplitter4_MouseExit() { splitterCursor(3, Qt::ArrowCursor); }
    void WindowSplitter5_MouseExit() { splitterCursor(4, Qt::ArrowCursor); }
    bool WindowSplitter1_MouseDown(int, int) { return splitterPressed(0, true); }
    bool WindowSplitter2_MouseDown(int, int) { return splitterPressed(1, true); }
    bool WindowSplitter3_MouseDown(int, int) { return splitterPressed(2, true); }
    bool WindowSplitter4_MouseDown(int, int) { return splitterPressed(3, true); }
    bool WindowSplitter5_MouseDown(int, int) { return splitterPressed(4, true); }
    void WindowSplitter1_MouseUp(int, int) { splitterPressed(0, false); }
    void WindowSplitter2_MouseUp(int, int) { splitterPressed(1, false); }
    void WindowSplitter3_MouseUp(int, int) { splitterPressed(2, false); }
    void WindowSplitter4_MouseUp(int, int) { splitterPressed(3, false); }
    void WindowSplitter5_MouseUp(int, int) { splitterPressed(4, false); }

    // Menu handlers, run by the menu bar by item name.
    bool _FileSave_Action();
    bool _ProjectFindings_Action();
    bool _ProjectNotes_Action();
    bool _ReportsStatus_Action();
    bool _ProjectAddTask_Action();
    bool _ProjectDeleteTask_Action();
    bool _ProjectSchedule_Action();
    bool _ProjectAttachments_Action();
    bool _ReportsStandard_Action();
    bool _UsersUserManager_Action();
    bool _UsersAssignTasks_Action();
    bool _UsersChangePassword_Action();
    bool _HelpAbout_Action();
    bool _HelpOnlineHelp_Action();
    bool _HelpCobbleworthWebSite_Action();
    bool _FilePrint_Action();
    bool _FilePageSetup_Action();
    bool _ExportWorkSteps_Action();
    bool _ImportWorkSteps_Action();
    bool _FilePreferences_Action();
    bool _HelpEmailSupport_Action();
    bool _ProjectShowTools_Action();
    bool _ProjectResetReplicas_Action();
    bool _FileStrEncryptDatabase_Action();
    bool _FileStrDecryptDatabase_Action();

public:
    void EnableMenuItems() override;

protected:
    void Open() override;
    void Activate() override;
    bool CancelClose() override;
    void Close() override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class MainWindowBuilder;

    void editorGotFocus(int editor);
    void registerSplitter(int splitter);
    void splitterCursor(int splitter, Qt::CursorShape shape);
    bool splitterPressed(int splitter, bool down);
    void setEditorLocks(int first, int last, bool fw::Anchors::*edge, bool on);
    void keepStatusBarAtFoot();

    void saveWorkPaper(const Ardvel& av);
    // Stores the editors into the shown work paper and writes it when it is marked as changed. A
    // failed write keeps the mark, so the next selection and the close try again. A row another
    // program changed meanwhile is written over only on the person's say (when mayAsk; else the
    // mark stays, and the next selection asks); Changed comes back when they cancelled.
    // A row another program deleted is stored again, or its texts put on the clipboard, on the
    // person's say; not asked, the mark stays. showBusy: the busy cursor while it writes.
    StoreResult storeShownWorkPaper(bool mayAsk = true, bool showBusy = true);
    // The person's choice for what was typed on a task whose row is gone; Changed when they cancelled.
    StoreResult keepTypedOnDeletedTask();
    // Inserts the shown task's row again, with what the editors hold.
    StoreResult storeDeletedTaskAgain();
    // The autosave and the session's end, wired to the editors.
    void keepTypedWork();
    void autosaveShownWorkPaper();
    void storeAtSessionEnd();
    bool m_offerRecovered = false; // the recovery file's entries wait for the window's first activation
    // Text typed after the database stopped taking writes from here (another copy took its hold):
    // it can only be kept beside the database for the next start.
    bool typedWhileWritesRefused() const;
    // Keeps the shown work paper's typed texts in the recovery file beside the database.
    bool keepShownWorkPaper();
    // Asks to keep the typed work paper for the next start; false when the person went back to it.
    bool settleRefusedWorkPaper(const QString& refusal);
    // The same before a command reads the project from the database, so what it shows holds what
    // the person typed; a failure is told, and the command goes on.
    void storeBeforeReading();
    void reselectShownTask();
    // Hands the texts of the work paper left behind back to its row, once they are stored there.
    void releaseLeftTexts(const StoreResult& stored, const ArdvelPtr& next);
    QString shownTaskCaption() const;
    bool storeNumbers(const std::vector<NumberChange>& changes);
    void setToolbarMode(const QString& key);
    // The picture of a toolbar button as the toolbar takes it.
    QImage toolbarImage(const ToolbarItems::Item& item);
    void followKeyboardSelection();
    // Once, when another program replaced the database file since it was opened (an encryption in
    // another copy): the person is told that what shows is the old file and nothing more is saved,
    // and may quit to open the new one. True when they chose to quit.
    bool quitOverReplacedFile();
    void closeOtherWindows();
    // Copies a work paper's fields into the current one, DatabaseMethods::av.
    void xferAV(const Ardvel& src);

    // Commands of the toolbar and menus that open other windows.
    void openGated(CommandRules::Command command, const QString& window);
    void runToolbarCommand(ToolbarItems::Command command, DWToolBarItem* item);
    void openHelp();

    // The task, text, side-list and tab commands, each concern in a class of its own.
    void makeTaskHandlers();
    void runTaskCommand(ToolbarItems::Command command, DWToolBarItem* item);
    std::unique_ptr<TaskTreeHandlers> m_treeHandlers;
    std::unique_ptr<WorkPaperHandlers> m_paperHandlers;
    std::unique_ptr<TabPanelHandlers> m_tabHandlers;
    std::unique_ptr<SideListHandlers> m_listHandlers;
    std::unique_ptr<WorkPaperAutosave> m_autosave;
    bool m_toldAutosaveFailure = false;

    WorkPaperEditors m_editors;
    std::array<QPointer<fw::SplitterControl>, 5> m_splitters;
    std::shared_ptr<DWToolBarItem> m_statusMenu, m_sizeMenu;
    bool m_selecting = false;
    bool m_toldReplaced = false;
    // The row priorNodeAV's texts were read from when it was shown; none when they were in memory.
    std::optional<qint64> m_shownTextsRow;
    bool m_mousePressOnTree = false;
};
