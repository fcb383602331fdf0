#include "mainwindow/ArdvelsWindow.h"

#include "app/dialogs/wEncryptAV.h"
#include "app/security/Security.h"
#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "framework/Clock.h"
#include "framework/Resources.h"
#include "framework/SessionEnd.h"
#include "framework/Text.h"
#include "framework/UiServices.h"
#include "framework/controls/TreeView.h"
#include "framework/database/Database.h"
#include "framework/plugin/SplitterControl.h"
#include "mainwindow/FeatureWindows.h"
#include "mainwindow/MainWindowBuilder.h"
#include "mainwindow/MainWindowKeys.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/PageSetupDialog.h"
#include "mainwindow/SideListHandlers.h"
#include "mainwindow/SignOffButton.h"
#include "mainwindow/StatusBarTiling.h"
#include "mainwindow/SupportLinks.h"
#include "mainwindow/TabPanelHandlers.h"
#include "mainwindow/TaskNumbering.h"
#include "mainwindow/TaskSideLists.h"
#include "mainwindow/TaskSignOff.h"
#include "mainwindow/TaskTreeHandlers.h"
#include "mainwindow/WorkPaperAutosave.h"
#include "mainwindow/WorkPaperEditor.h"
#include "mainwindow/WorkPaperHandlers.h"
#include "mainwindow/WorkPaperSaveFailure.h"
#include "mainwindow/WorkingDatabase.h"
#include "mainwindow/tasks/AttachmentStore.h"
#include "toolbar/DWToolBarButton.h"
#include "toolbar/DWToolBarButtonWithMenu.h"
#include "toolbar/DWToolBarSeparator.h"
#include "toolbar/DWToolbar.h"
#include "ui/menus/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <functional>

static void initMainWindowResources() {
    Q_INIT_RESOURCE(mainwindow);
}

namespace {

using Layout = MainWindowLayout;
using ItemProperty = std::shared_ptr<DWToolBarItem> ArdvelsWindow::*;

// The window properties that keep the toolbar's buttons, by item name.
const QHash<QString, ItemProperty>& itemProperties() {
    static const QHash<QString, ItemProperty> properties{
        {QStringLiteral("DeleteItem"), &ArdvelsWindow::DeleteItem},
        {QStringLiteral("AddItem"), &ArdvelsWindow::AddItem},
        {QStringLiteral("AttachmentItem"), &ArdvelsWindow::AttachmentItem},
        {QStringLiteral("NoteItem"), &ArdvelsWindow::NoteItem},
        {QStringLiteral("FindingItem"), &ArdvelsWindow::FindingItem},
        {QStringLiteral("BoldItem"), &ArdvelsWindow::BoldItem},
        {QStringLiteral("ItalicItem"), &ArdvelsWindow::ItalicItem},
        {QStringLiteral("UnderlineItem"), &ArdvelsWindow::UnderlineItem},
        {QStringLiteral("ColorItem"), &ArdvelsWindow::ColorItem},
        {QStringLiteral("CopyItem"), &ArdvelsWindow::CopyItem},
        {QStringLiteral("CutItem"), &ArdvelsWindow::CutItem},
        {QStringLiteral("PasteItem"), &ArdvelsWindow::PasteItem},
        {QStringLiteral("ProgressItem"), &ArdvelsWindow::ProgressItem},
        {QStringLiteral("ReportItem"), &ArdvelsWindow::ReportItem},
        {QStringLiteral("PreferenceItem"), &ArdvelsWindow::PreferenceItem},
        {QStringLiteral("HelpItem"), &ArdvelsWindow::HelpItem},
        {QStringLiteral("ProToolItem"), &ArdvelsWindow::ProToolItem},
    };
    return properties;
}

// The framework's Val: the leading digits of a text, 0 when there are none.
int valueOf(const QString& text) {
    int value = 0;
    for (const QChar c : text) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

// The toolbar draws white as transparent in most of its pictures; an exactly white, opaque pixel
// is the one that goes.
QImage toolbarPicture(const QPixmap& picture, bool whiteTransparent) {
    QImage image = picture.toImage();
    if (!whiteTransparent || image.isNull())
        return image;
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == qRgba(255, 255, 255, 255))
                line[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

// The pictures as the windows show them, kept while the application lives: finding them in the
// resources and converting them again cost every open of a project a millisecond.
struct LoadedPictures {
    QHash<QString, QPixmap> pictures;
    QHash<QString, QImage> toolbar;
};

LoadedPictures g_loadedPictures;
bool g_releaseRegistered = false;

LoadedPictures& loadedPictures() {
    // Released with the application that loaded them: pixmaps must not outlive it.
    if (!g_releaseRegistered) {
        g_releaseRegistered = true;
        qAddPostRoutine([] {
            g_loadedPictures = LoadedPictures();
            g_releaseRegistered = false;
        });
    }
    return g_loadedPictures;
}

void fillList(QTreeWidget* list, const QList<TaskSideLists::Row>& rows, QWidget* label, QLabel* count) {
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const TaskSideLists::Row& r : rows)
        items.append(new QTreeWidgetItem(QStringList{r.first, r.second}));
    list->addTopLevelItems(items);
    label->setVisible(!rows.isEmpty());
    count->setVisible(!rows.isEmpty());
    if (!rows.isEmpty())
        count->setText(QString::number(rows.size()));
}

} // namespace

ArdvelsWindow::ArdvelsWindow() {
    initMainWindowResources();
    MainWindowBuilder::Build(*this);
    TaskTreeView()->viewport()->installEventFilter(this);
    connect(TaskTreeView(), &QTreeWidget::itemSelectionChanged, this, &ArdvelsWindow::followKeyboardSelection);
    makeTaskHandlers();
    keepTypedWork();
    MainWindowKeys::Install(*this);
    // The controls open once they all exist; the splitters and the window itself when shown.
    TaskTreeView_Open();
    TabPanel1_Open();
    ToolBar()->OpenControl();
    show();
}

ArdvelsWindow::~ArdvelsWindow() = default;

ArdvelsWindow* ArdvelsWindow::Shared() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<ArdvelsWindow*>(w); found && !found->IsClosing())
            return found;
    return nullptr;
}

ArdvelPtr ArdvelsWindow::ArdvelOf(const fw::TreeViewNode* node) {
    return node ? node->ItemData().value<ArdvelPtr>() : ArdvelPtr();
}

fw::TreeView* ArdvelsWindow::TaskTreeView() const {
    return Control<fw::TreeView>(QStringLiteral("TaskTreeView"));
}
DWToolbar* ArdvelsWindow::ToolBar() const {
    return Control<DWToolbar>(QStringLiteral("ToolBar"));
}
WorkPaperEditor* ArdvelsWindow::Editor(int i) const {
    return m_editors.At(i);
}

fw::SplitterControl* ArdvelsWindow::Splitter(int number) const {
    return number >= 1 && number <= 5 ? m_splitters.at(size_t(number - 1)).data() : nullptr;
}

bool* ArdvelsWindow::FocusFlag(int i) {
    bool* flags[8] = {&gfWS, &gfWS1, &gfWS2, &gfWS3, &gfR, &gfR1, &gfR2, &gfR3};
    return i >= 0 && i < 8 ? flags[i] : nullptr;
}

QPixmap ArdvelsWindow::Picture(const QString& name) {
    QHash<QString, QPixmap>& pictures = loadedPictures().pictures;
    auto it = pictures.find(name);
    if (it == pictures.end())
        it = pictures.insert(name, fw::Picture(name));
    return *it;
}

void ArdvelsWindow::SetTabCaptions(const TabCaptions::Captions& captions) {
    auto* top = Control<QTabWidget>(QStringLiteral("TabPanel1"));
    auto* bottom = Control<QTabWidget>(QStringLiteral("TabPanel2"));
    // Each new text lays the tabs out again; most projects keep the captions a window starts with.
    const auto set = [](QTabWidget* panel, int i, const QString& caption) {
        if (panel->tabText(i) != caption)
            panel->setTabText(i, caption);
    };
    for (int i = 0; i < 4; ++i) {
        set(top, i, captions[size_t(i)]);
        set(bottom, i, captions[size_t(i + 4)]);
    }
    m_editors.SetCaptions(captions);
}

// ---- the window's own events ----

void ArdvelsWindow::Open() {
    for (int i = 0; i < 8; ++i)
        *FocusFlag(i) = false;
    projID = DatabaseMethods::projectID;
    setWindowTitle(TitleFor(projID));
    if (QAction* prefs = MenuBar::Action(this, QStringLiteral("FilePreferences")))
        prefs->setVisible(true);
    if (CommandRules::IsReviewer(Security::currentRole))
        m_editors.SetEnabled(false);
    // Older databases lack the two columns. Each change is committed at once: left open, its
    // transaction would hold the file's write lock against every other program while the window waits.
    if (fw::Database* db = DatabaseMethods::DB.get()) {
        const QStringList columns = db->ColumnNames(QStringLiteral("Note"));
        for (const QString& column : {QStringLiteral("clearNote"), QStringLiteral("reviewNote")}) {
            if (columns.contains(column, Qt::CaseInsensitive))
                continue;
            if (!db->SQLExecute(QStringLiteral("ALTER TABLE Note ADD COLUMN %1 Boolean").arg(column)) || !db->Commit())
                db->Rollback();
        }
    }
    // A new project shows no task until one is selected. Until then the editors belong to no work
    // paper, and what was typed into them would vanish at the first selection.
    DatabaseMethods::av.reset();
    m_editors.SetReadOnly(true);
    m_offerRecovered = true;
}

bool ArdvelsWindow::CancelClose() {
    // Closed already: a second close would run Close, and its reconnection, again.
    if (IsClosing())
        return true;
    // A work paper that could not be written is dropped only on the person's say.
    for (bool settled = false; !settled;) {
        const StoreResult stored = storeShownWorkPaper();
        if (stored.status == StoreResult::Status::Changed)
            return true; // the person cancelled at the question: the window stays with both versions
        if (stored.status != StoreResult::Status::Failed)
            break;
        // Nobody answers at the session's end: what could be stored was, the rest was kept.
        if (SessionEnd::Ending())
            break;
        if (typedWhileWritesRefused()) {
            if (!settleRefusedWorkPaper(stored.message))
                return true;
            break;
        }
        switch (fw::Ui().MessageDialog(WorkPaperSaveFailure::CloseQuestion(
            shownTaskCaption(), WorkPaperSaveFailure::OpenDatabaseFile(), stored.message))) {
        case fw::MessageDialogSpec::Button::Action:
            continue;
        case fw::MessageDialogSpec::Button::Alternate:
            TextHasChanged = false;
            settled = true;
            break;
        case fw::MessageDialogSpec::Button::Cancel:
            return true;
        }
    }
    // The project's forms close with it (an assignment set up, a typed finding): each asks first.
    return !fw::Window::SettleAllUnsavedInput(this);
}

void ArdvelsWindow::Close() {
    // The tools palette closes first: its commands act on this window.
    QList<QPointer<QWidget>> palettes;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("ToolBarWindow"))
            palettes.append(top);
    for (const QPointer<QWidget>& palette : palettes)
        if (palette)
            palette->close();
    // The shown work paper was written (or dropped by the person) in CancelClose. Only a changed one
    // is written: a save moves its avDate1, and an untouched task that looked saved would count as
    // changed when a replica is merged.
    if (DatabaseMethods::DB)
        DatabaseMethods::DB->Commit();
    // At the session's end the program quits from the replica: going back would ask for the working
    // database's password with nobody there to type it.
    if (DatabaseMethods::Replica && !SessionEnd::Ending() && !WorkingDatabase::Reconnect())
        fw::Ui().MsgBox(QStringLiteral("Cannot connect to main Ardvels database. Restart the program."));
    DatabaseMethods::av.reset();
    closeOtherWindows();
}

void ArdvelsWindow::closeOtherWindows() {
    QList<QPointer<QWidget>> others;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || w->inherits("ProjectWindow"))
            continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        // Hidden dialogs kept for their callers count as open windows too.
        if (w->isVisible() || qobject_cast<fw::Window*>(w))
            others.append(w);
    }
    // Their typed input was answered for in CancelClose.
    for (const QPointer<QWidget>& w : others) {
        if (auto* window = qobject_cast<fw::Window*>(w.data()))
            window->CloseWithoutAsking();
        else if (w)
            w->close();
    }
}

void ArdvelsWindow::keyPressEvent(QKeyEvent* e) {
    if (!e->text().isEmpty())
        setToolbarMode(e->text());
    fw::Window::keyPressEvent(e);
}

bool ArdvelsWindow::ToolBar_KeyDown(const QString& key) {
    setToolbarMode(key);
    return false;
}

void ArdvelsWindow::setToolbarMode(const QString& key) {
    if (DWToolbar* bar = ToolBar())
        bar->SetMode(valueOf(key));
}

void ArdvelsWindow::paintEvent(QPaintEvent* e) {
    keepStatusBarAtFoot();
    fw::Window::paintEvent(e);
}

void ArdvelsWindow::resizeEvent(QResizeEvent* e) {
    fw::Window::resizeEvent(e);
    keepStatusBarAtFoot();
}

void ArdvelsWindow::keepStatusBarAtFoot() {
    QWidget* bar = Control(QStringLiteral("cStatusBar"));
    const int top = height() - Layout::kStatusBarHeight;
    if (bar && bar->y() != top)
        PlaceControl(bar, QRect(bar->x(), top, bar->width(), Layout::kStatusBarHeight));
}

void ArdvelsWindow::changeEvent(QEvent* e) {
    fw::Window::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && isMaximized())
        Maximize();
    // The palette's commands and other windows read the project from the database: typing is
    // written when the person turns to them. A failure stays marked and is told at the next
    // selection or the close, not here, where a message would take the focus again.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && TextHasChanged && !m_selecting && !IsClosing())
        storeShownWorkPaper(false);
}

void ArdvelsWindow::Maximize() {
    setEditorLocks(0, 7, &fw::Anchors::left, true);
}

void ArdvelsWindow::cStatusBar_Paint(QPainter* g) {
    const QWidget* canvas = Control(QStringLiteral("cStatusBar"));
    const QPixmap picture = Picture(QStringLiteral("statusbarbackground"));
    for (const QPoint& at : StatusBarTiling::Tiles(canvas->size(), picture.size()))
        g->drawPixmap(at, picture);
}

// ---- toolbar ----

QImage ArdvelsWindow::toolbarImage(const ToolbarItems::Item& item) {
    QHash<QString, QImage>& images = loadedPictures().toolbar;
    const QString name = QLatin1String(item.name);
    auto it = images.find(name);
    if (it == images.end())
        it = images.insert(name, toolbarPicture(Picture(QLatin1String(item.picture)), item.whiteTransparent));
    return *it;
}

void ArdvelsWindow::ToolBar_Open() {
    DWToolbar* bar = ToolBar();
    for (const ToolbarItems::Item& desc : ToolbarItems::Items()) {
        std::shared_ptr<DWToolBarItem> item;
        const QString name = QLatin1String(desc.name);
        switch (desc.kind) {
        case ToolbarItems::Kind::Button:
            item = std::make_shared<DWToolBarButton>(desc.caption(), toolbarImage(desc));
            break;
        case ToolbarItems::Kind::MenuButton: {
            auto button = std::make_shared<DWToolBarButtonWithMenu>(desc.caption(), toolbarImage(desc));
            button->DeleteAllRows();
            const bool status = desc.command == ToolbarItems::Command::SignOff;
            for (const QString& row : status ? ToolbarItems::StatusMenuRows() : ToolbarItems::SizeMenuRows())
                button->AddRow(row);
            (status ? m_statusMenu : m_sizeMenu) = button;
            item = button;
            break;
        }
        case ToolbarItems::Kind::Separator:
            item = std::make_shared<DWToolBarSeparator>();
            break;
        }
        item->SetName(name);
        if (auto p = itemProperties().value(name))
            this->*p = item;
        bar->AddItem(item);
    }
    bar->SetMode(0);
}

void ArdvelsWindow::ToolBar_Action(int index, DWToolBarItem* item) {
    // The item's identity, not its place: the user may have moved it.
    const ToolbarItems::Command command = item ? ToolbarItems::CommandOf(item->Name()) : ToolbarItems::CommandAt(index);
    runToolbarCommand(command, item);
    emit ToolbarCommandRun(command);
}

void ArdvelsWindow::runToolbarCommand(ToolbarItems::Command command, DWToolBarItem* item) {
    using C = ToolbarItems::Command;
    switch (command) {
    case C::Attachments:
        openGated(CommandRules::Command::Attachments, QStringLiteral("AttachmentsWindow"));
        break;
    case C::Notes:
        openGated(CommandRules::Command::ToolbarNotes, QStringLiteral("NoteListingWindow"));
        break;
    case C::Findings:
        openGated(CommandRules::Command::ToolbarFindings, QStringLiteral("FindingListingWindow"));
        break;
    case C::StatusReport:
        openGated(CommandRules::Command::ReportsStatus, QStringLiteral("StatusWindow"));
        break;
    case C::Reports:
        openGated(CommandRules::Command::ReportsStandard, QStringLiteral("StandardReportsOutputWindow"));
        break;
    case C::Preferences:
        openGated(CommandRules::Command::Preferences, QStringLiteral("PrefsWindow"));
        break;
    case C::Help:
        openHelp();
        break;
    case C::Tools:
        openGated(CommandRules::Command::ShowTools, QStringLiteral("ToolBarWindow"));
        break;
    case C::None:
        break;
    default:
        runTaskCommand(command, item);
        break;
    }
}

void ArdvelsWindow::openGated(CommandRules::Command command, const QString& window) {
    const CommandRules::Context context{Security::currentRole, Security::currentUser,
                                        TaskTreeView()->SelectedNode() != nullptr, DatabaseMethods::av != nullptr};
    const CommandRules::Check check = CommandRules::Gate(command, context);
    if (check.runs) {
        storeBeforeReading();
        FeatureWindows::Open(window);
    } else if (!check.message.isEmpty())
        fw::Ui().MsgBox(check.message);
}

void ArdvelsWindow::openHelp() {
    FeatureWindows::Open(QStringLiteral("Help"));
}

// ---- menus ----

void ArdvelsWindow::EnableMenuItems() {
    for (const QString& name : CommandRules::EnabledMenuItems())
        if (QAction* item = MenuBar::Action(this, name))
            item->setEnabled(true);
}

bool ArdvelsWindow::_FileSave_Action() {
    SaveFile(windowTitle(), false);
    return false;
}

bool ArdvelsWindow::_ProjectFindings_Action() {
    openGated(CommandRules::Command::MenuFindings, QStringLiteral("FindingListingWindow"));
    return false;
}

bool ArdvelsWindow::_ProjectNotes_Action() {
    openGated(CommandRules::Command::MenuNotes, QStringLiteral("NoteListingWindow"));
    return false;
}

bool ArdvelsWindow::_ReportsStatus_Action() {
    openGated(CommandRules::Command::ReportsStatus, QStringLiteral("StatusWindow"));
    return false;
}

bool ArdvelsWindow::_ProjectSchedule_Action() {
    openGated(CommandRules::Command::Schedule, QStringLiteral("wSchedule"));
    return false;
}

bool ArdvelsWindow::_ProjectAttachments_Action() {
    openGated(CommandRules::Command::Attachments, QStringLiteral("AttachmentsWindow"));
    return false;
}

bool ArdvelsWindow::_ReportsStandard_Action() {
    openGated(CommandRules::Command::ReportsStandard, QStringLiteral("StandardReportsOutputWindow"));
    return false;
}

bool ArdvelsWindow::_UsersUserManager_Action() {
    openGated(CommandRules::Command::UserManager, QStringLiteral("UserManWindow"));
    return false;
}

bool ArdvelsWindow::_UsersAssignTasks_Action() {
    openGated(CommandRules::Command::AssignTasks, QStringLiteral("AssignWindow"));
    return false;
}

bool ArdvelsWindow::_UsersChangePassword_Action() {
    openGated(CommandRules::Command::ChangePassword, QStringLiteral("ChangePasswordWindow"));
    return false;
}

bool ArdvelsWindow::_HelpAbout_Action() {
    openGated(CommandRules::Command::About, QStringLiteral("AboutWindow"));
    return false;
}

bool ArdvelsWindow::_HelpOnlineHelp_Action() {
    openHelp();
    return false;
}

bool ArdvelsWindow::_HelpCobbleworthWebSite_Action() {
    fw::Ui().OpenUrl(SupportLinks::WebSite());
    return false;
}

bool ArdvelsWindow::_HelpEmailSupport_Action() {
    fw::Ui().OpenUrl(SupportLinks::SupportMailUrl());
    return false;
}

bool ArdvelsWindow::_FilePrint_Action() {
    openGated(CommandRules::Command::Print, QStringLiteral("StandardReportsOutputWindow"));
    return false;
}

bool ArdvelsWindow::_FilePageSetup_Action() {
    if (const auto setup = PageSetupDialog::Run(PageSetup))
        PageSetup = *setup;
    return false;
}

bool ArdvelsWindow::_FilePreferences_Action() {
    openGated(CommandRules::Command::Preferences, QStringLiteral("PrefsWindow"));
    return false;
}

bool ArdvelsWindow::_ProjectShowTools_Action() {
    openGated(CommandRules::Command::ShowTools, QStringLiteral("ToolBarWindow"));
    return false;
}

bool ArdvelsWindow::_FileStrEncryptDatabase_Action() {
    if (RefusedWhileReadOnly())
        return false;
    new wEncryptAV();
    DatabaseMethods::AVEncrypt = true;
    return false;
}

bool ArdvelsWindow::_FileStrDecryptDatabase_Action() {
    if (RefusedWhileReadOnly())
        return false;
    new wEncryptAV();
    // Decrypt whatever an earlier, cancelled Encrypt left in the flag.
    DatabaseMethods::AVEncrypt = false;
    return false;
}

// ---- splitters ----

void ArdvelsWindow::registerSplitter(int n) {
    fw::SplitterControl* s = m_splitters.at(size_t(n));
    if (!s)
        return;
    const auto& row = Layout::Splitters().at(n);
    for (const QString& name : row.before)
        if (QWidget* c = Control(name))
            s->AddControl(c, true);
    for (const QString& name : row.after)
        if (QWidget* c = Control(name))
            s->AddControl(c, false);
}

void ArdvelsWindow::splitterCursor(int n, Qt::CursorShape shape) {
    fw::SplitterControl* s = m_splitters.at(size_t(n));
    if (!s || !s->Widget())
        return;
    if (shape == Qt::OpenHandCursor)
        s->Widget()->setCursor(fw::CursorNamed(QStringLiteral("OpenHand"), Qt::OpenHandCursor));
    else if (shape == Qt::ClosedHandCursor)
        s->Widget()->setCursor(fw::CursorNamed(QStringLiteral("ClosedHand"), Qt::ClosedHandCursor));
    else
        s->Widget()->setCursor(Qt::ArrowCursor);
}

bool ArdvelsWindow::splitterPressed(int n, bool down) {
    splitterCursor(n, down ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    if (n == 0)
        setEditorLocks(4, 7, &fw::Anchors::top, !down);
    else if (n == 3)
        setEditorLocks(0, 7, &fw::Anchors::left, !down);
    else if (n == 4)
        setEditorLocks(0, 7, &fw::Anchors::right, !down);
    return false;
}

void ArdvelsWindow::setEditorLocks(int first, int last, bool fw::Anchors::*edge, bool on) {
    for (int i = first; i <= last; ++i) {
        fw::Anchors a = AnchorsOf(Editor(i));
        a.*edge = on;
        SetAnchors(Editor(i), a);
    }
}

// ---- the editors ----

void ArdvelsWindow::editorGotFocus(int editor) {
    *FocusFlag(editor) = true;
    m_editors.CollapseSelectionsBut(editor);
}

void ArdvelsWindow::WorkStepEditField_LostFocus() {
    gfWS = false;
    fw::TreeViewNode* node = TaskTreeView()->SelectedNode();
    if (!node)
        return;
    const ArdvelPtr a = ArdvelOf(node);
    DatabaseMethods::av = a;
    // A withheld text is not in the editor; its empty document must not replace it.
    if (a && !m_editors.Withheld(0))
        a->workStep = Editor(0)->toPlainText();
}

// ---- nodes (their numbering: ArdvelsWindowNumbering.cpp) ----

fw::TreeViewNode* ArdvelsWindow::newNode(const QString& name, const QPixmap& picture) {
    // The new work paper becomes current once its node is selected, not before.
    auto a = std::make_shared<Ardvel>();
    a->avName = name;
    a->avDate = fw::SQLDateTime(fw::Now());
    a->projectID = DatabaseMethods::projectID;
    for (const ArdvelTextField& f : kArdvelTexts)
        (*a).*f.text = QString();
    auto* node = new fw::TreeViewNode(name, picture);
    node->SetItemData(QVariant::fromValue(a));
    return node;
}

void ArdvelsWindow::showNode(fw::TreeViewNode* node) {
    if (const ArdvelPtr a = ArdvelOf(node)) {
        DatabaseMethods::av = a;
        node->SetCaption(TaskNumbering::Caption(a->avReference, a->avName));
    }
    currentNode = node;
}

int ArdvelsWindow::SetFontSizeMenu(int size) {
    return TaskNumbering::SizeMenuRow(size);
}

bool ArdvelsWindow::checkStyle(const QString& s) {
    return TaskNumbering::IsStyledTextXML(s);
}

void ArdvelsWindow::xferAV(const Ardvel& src) {
    const ArdvelPtr& to = DatabaseMethods::av;
    if (!to)
        return;
    const QString created = fw::SQLDateTime(fw::Now());
    *to = src;
    // A source whose texts are still in its row hands them over now, or a save would keep the
    // target's own.
    WorkPaperSaveFailure::ShowOnFailure(DatabaseMethods::LoadArdvelTexts(*to));
    to->avDate = created;
}

// ---- side lists ----

void ArdvelsWindow::listNotes() {
    const ArdvelPtr& a = DatabaseMethods::av;
    fillList(Control<QTreeWidget>(QStringLiteral("lbNotes")),
             a ? TaskSideLists::Notes(DatabaseMethods::DB.get(), DatabaseMethods::projectID, a->avTaskID)
               : QList<TaskSideLists::Row>(),
             Control(QStringLiteral("stNotesLabel")), Control<QLabel>(QStringLiteral("stNoNotes")));
}

void ArdvelsWindow::listAttachments() {
    const ArdvelPtr& a = DatabaseMethods::av;
    attachmentsTaskID = a ? a->avTaskID : QString();
    attachmentsListed = a && DatabaseMethods::DB ? AttachmentStore::ListedOf(*DatabaseMethods::DB, a->avTaskID)
                                                 : AttachmentStore::Listed();
    fillList(Control<QTreeWidget>(QStringLiteral("lbAttachments")),
             a ? TaskSideLists::Attachments(DatabaseMethods::DB.get(), a->avTaskID) : QList<TaskSideLists::Row>(),
             Control(QStringLiteral("stAttachmentsLabel")), Control<QLabel>(QStringLiteral("stNoAttachments")));
}

void ArdvelsWindow::listFindings() {
    const ArdvelPtr& a = DatabaseMethods::av;
    findingsTaskID = a ? a->avTaskID : QString();
    fillList(Control<QTreeWidget>(QStringLiteral("lbFindings")),
             a ? TaskSideLists::Findings(DatabaseMethods::DB.get(), a->avTaskID) : QList<TaskSideLists::Row>(),
             Control(QStringLiteral("stFindingsLabel")), Control<QLabel>(QStringLiteral("stNoFindings")));
}
