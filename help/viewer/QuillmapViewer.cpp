/*
 * Shows help pages beside a pane of contents, index and search lists. A link from a list or a page
 * takes much the same path: links that need no file are dealt with at once, others are resolved to
 * a path, entered in History and handed to LoadHelpFile, with ListTOC bringing the contents list
 * into line where needed. Back and Next move through History and show the entry found without
 * adding a new one. The picture buttons' looks are derived from History, and their hover frames
 * are painted by the window itself. Dragging the divider moves just a marker until release, when
 * both panes are laid out again.
 */
#include "help/viewer/QuillmapViewer.h"

#include "framework/UiServices.h"
#include "framework/controls/TreeView.h"
#include "help/render/qmCanvas.h"
#include "help/viewer/HelpLinks.h"
#include "help/viewer/HelpPaneLayout.h"
#include "help/viewer/HelpPictureButton.h"
#include "help/viewer/HelpPictures.h"
#include "help/viewer/QuillmapEngine.h"
#include "help/viewer/QuillmapGlobals.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <algorithm>

namespace {

const QString kFileError = QStringLiteral(
    "The requested file is either invalid or could not be found or there is not enough memory to open it.");

QPixmap pic(const char* name) {
    return HelpPictures::Picture(QLatin1String(name));
}

fw::ControlSpec desc(const char* name, const char* kind, int l, int t, int w, int h, fw::Anchors a,
                     const QString& caption = QString(), int size = 12) {
    return {.name = QLatin1String(name),
            .kind = QLatin1String(kind),
            .left = l,
            .top = t,
            .width = w,
            .height = h,
            .caption = caption,
            .fontName = QStringLiteral("System"),
            .fontSize = size,
            .anchors = a};
}

// The flags run left, top, right, bottom.
constexpr fw::Anchors LT{true, true, false, false};
constexpr fw::Anchors LTB{true, true, false, true};

} // namespace

// The order matters: the handlers need the controls that buildControls makes, and Open puts
// pictures on its buttons.
QuillmapViewer::QuillmapViewer(QWidget* parent) : fw::Window(parent) {
    setWindowTitle(QStringLiteral("Help"));
    resize(620, 352);
    setMinimumSize(400, 200);
    setMaximumSize(32000, 32000);
    buildControls();
    BindHandlers();
    bindCustomControls();
    // The history starts with its one empty entry (HelpHistory's own start).
    Open();
}

QuillmapViewer::~QuillmapViewer() = default;

// The lists and fields are placed in window coordinates over HelpTabs, and several share the same
// spot: SearchList and IndexList both lie at -1, 63. Visibility therefore depends on showTab,
// which must know each control that belongs to a tab.
void QuillmapViewer::buildControls() {
    m_helpTabs = static_cast<QStackedWidget*>(AddControl(desc("HelpTabs", "PagePanel", -1, 29, 242, 341, LTB)));
    // The three pages stay empty; they give showTab's indexes 0 to 2 something to select.
    for (int i = 0; i < 3; ++i)
        m_helpTabs->addWidget(new QWidget(m_helpTabs));
    m_searchField = static_cast<QLineEdit*>(AddControl(desc("SearchField", "EditField", 5, 35, 150, 22, LT)));
    m_helpList = new fw::TreeView(this);
    AdoptControl(m_helpList, desc("HelpList", "", -1, 29, 241, 325, LTB, QString(), 11));
    m_searchList = static_cast<QListWidget*>(AddControl(desc("SearchList", "ListBox", -1, 63, 241, 291, LTB, {}, 11)));
    fw::ControlSpec find = desc("SearchBtn", "PushButton", 160, 35, 80, 20, LT, QStringLiteral("Find"));
    find.anchors = {false, false, false, false};
    find.extra.insert(QStringLiteral("default"), true);
    m_searchBtn = static_cast<QPushButton*>(AddControl(find));
    // The window's own key handling leaves Return alone, so the field starts the search itself.
    connect(m_searchField, &QLineEdit::returnPressed, this, &QuillmapViewer::SearchBtn_Action);
    m_btnContents = static_cast<QPushButton*>(
        AddControl(desc("BtnContents", "BevelButton", 0, 0, 80, 29, LT, QStringLiteral("Contents"))));
    m_btnSearch = static_cast<QPushButton*>(AddControl(
        desc("BtnSearch", "BevelButton", 160, 0, 80, 29, {false, true, false, false}, QStringLiteral("Search"))));
    auto* grabber = new QLabel(this);
    m_vertGrabber = grabber;
    AdoptControl(grabber, desc("VertGrabber", "", 243, 163, 3, 24, {true, false, false, false}));
    m_helpView = new qmCanvas(this);
    AdoptControl(m_helpView, desc("HelpView", "", 249, 29, 356, 303, {true, true, true, true}));
    m_scrollView = static_cast<QScrollBar*>(
        AddControl(desc("ScrollView", "ScrollBar", 605, 29, 16, 303, {false, true, true, true})));
    // A provisional range; HelpView_HeightComputed replaces the maximum and the page step once a
    // page's height is known.
    m_scrollView->setRange(0, 100);
    m_scrollView->setSingleStep(1);
    m_scrollView->setPageStep(20);
    m_statusLabel = static_cast<QLabel*>(
        AddControl(desc("StatusLabel", "StaticText", 253, 335, 352, 14, {true, false, true, true}, {}, 9)));
    m_statusLabel->setWordWrap(false);
    m_statusLabel->setStyleSheet(QStringLiteral("color: rgb(102, 102, 102);"));
    auto* wheel = new QProgressBar(this);
    // An empty range of 0 to 0 turns a QProgressBar into a busy indicator without a percentage.
    wheel->setRange(0, 0);
    wheel->setTextVisible(false);
    m_statusWheel = wheel;
    AdoptControl(wheel, desc("StatusWheel", "", 589, 6, 16, 16, {false, true, true, false}));
    wheel->hide();
    m_btnIndex = static_cast<QPushButton*>(AddControl(
        desc("BtnIndex", "BevelButton", 80, 0, 80, 29, {false, true, false, false}, QStringLiteral("Index"))));
    m_indexField = static_cast<QLineEdit*>(AddControl(desc("IndexField", "EditField", 5, 35, 235, 22, LT)));
    m_indexList = static_cast<QListWidget*>(AddControl(desc("IndexList", "ListBox", -1, 63, 241, 291, LTB, {}, 11)));
    // The slot is taken by reference, so the helper fills the member itself.
    const auto button = [this](HelpPictureButton*& slot, const char* name, int left) {
        slot = new HelpPictureButton(this);
        AdoptControl(slot, desc(name, "", left, 5, 19, 19, LT));
    };
    button(m_btnBack, "BtnBack", 255);
    button(m_btnNext, "BtnNext", 285);
    button(m_btnHome, "BtnHome", 315);
    button(m_btnPrint, "BtnPrint", 346);
    for (QPushButton* b : {m_btnContents, m_btnIndex, m_btnSearch})
        b->setCheckable(true);
    m_btnContents->setChecked(true);
    showTab(0);
}

// Connects the controls made outside AddControl. The tree reports items while the HelpList
// handlers take row numbers, so the lambdas translate with RowOf.
void QuillmapViewer::bindCustomControls() {
    connect(m_helpList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int column) { HelpList_CellClick(m_helpList->RowOf(item), column); });
    connect(m_helpList, &fw::TreeView::NodeDoubleClick, this, [this] { HelpList_DoubleClick(); });
    connect(m_helpList, &fw::TreeView::BeforeNodeExpanding, this,
            [this](fw::TreeViewNode* node) { HelpList_ExpandRow(m_helpList->RowOf(node)); });
    connect(m_helpList, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { HelpList_CollapseRow(m_helpList->RowOf(item)); });
    connect(m_helpView, &qmCanvas::MouseMove, this, &QuillmapViewer::HelpView_MouseMove);
    connect(m_helpView, &qmCanvas::LinkClicked, this, &QuillmapViewer::HelpView_LinkClicked);
    connect(m_helpView, &qmCanvas::HeightComputed, this, &QuillmapViewer::HelpView_HeightComputed);
    const auto hook = [this](HelpPictureButton* b, void (QuillmapViewer::*exit)(), void (QuillmapViewer::*enter)(),
                             void (QuillmapViewer::*up)(), void (QuillmapViewer::*down)()) {
        connect(b, &HelpPictureButton::MouseExit, this, exit);
        connect(b, &HelpPictureButton::MouseEnter, this, enter);
        // Home passes null here, as it has nothing to do on release. The other three handlers are
        // connected unchecked and must not be null.
        if (up)
            connect(b, &HelpPictureButton::MouseUp, this, up);
        connect(b, &HelpPictureButton::MouseDown, this, down);
    };
    hook(m_btnBack, &QuillmapViewer::BtnBack_MouseExit, &QuillmapViewer::BtnBack_MouseEnter,
         &QuillmapViewer::BtnBack_MouseUp, &QuillmapViewer::BtnBack_MouseDown);
    hook(m_btnNext, &QuillmapViewer::BtnNext_MouseExit, &QuillmapViewer::BtnNext_MouseEnter,
         &QuillmapViewer::BtnNext_MouseUp, &QuillmapViewer::BtnNext_MouseDown);
    hook(m_btnHome, &QuillmapViewer::BtnHome_MouseExit, &QuillmapViewer::BtnHome_MouseEnter, nullptr,
         &QuillmapViewer::BtnHome_MouseDown);
    hook(m_btnPrint, &QuillmapViewer::BtnPrint_MouseExit, &QuillmapViewer::BtnPrint_MouseEnter,
         &QuillmapViewer::BtnPrint_MouseUp, &QuillmapViewer::BtnPrint_MouseDown);
}

// Back and Next start with their unlit pictures; the lit ones have names ending in "cr". Clearing
// OpenSizeFlag lets moveEvent and resizeEvent store the geometry.
void QuillmapViewer::Open() {
    History.HistoryNum = 0;
    UseVirtualVolume = false;
    OpenSizeFlag = false;
    static_cast<QLabel*>(m_vertGrabber)->setPixmap(pic("grabber"));
    m_btnBack->SetPicture(pic("navback"));
    m_btnNext->SetPicture(pic("navnext"));
    m_btnHome->SetPicture(pic("navhome"));
    m_btnPrint->SetPicture(pic("navprint"));
    // Qt Multimedia is linked in, so movies and sounds can always be tried.
    QTStatus = true;
}

// For a top-level window x and y include the window frame, while width and height leave it out.
void QuillmapViewer::storeGeometry() {
    QuillmapGlobals::QMHelpLeft = x();
    QuillmapGlobals::QMHelpTop = y();
    QuillmapGlobals::QMHelpWidth = width();
    QuillmapGlobals::QMHelpHeight = height();
}

void QuillmapViewer::moveEvent(QMoveEvent* e) {
    fw::Window::moveEvent(e);
    if (!OpenSizeFlag)
        storeGeometry();
}

void QuillmapViewer::resizeEvent(QResizeEvent* e) {
    fw::Window::resizeEvent(e);
    // The check covers a resize that arrives before buildControls has made both controls. The
    // grabber sits just below the middle of the page view's height: 303 gives 162.5, cut to 162.
    if (m_vertGrabber && m_helpView)
        m_vertGrabber->move(m_vertGrabber->x(), int(m_helpView->height() / 2.0 + 11));
    if (!OpenSizeFlag)
        storeGeometry();
}

// Stores the geometry even while OpenSizeFlag is set, unlike the move and resize handlers.
void QuillmapViewer::Deactivate() {
    storeGeometry();
}

void QuillmapViewer::Close() {
    storeGeometry();
    QuillmapGlobals::QMClosed();
}

void QuillmapViewer::keyPressEvent(QKeyEvent* e) {
    // Only the Control bit is tested, so Ctrl+Shift+W closes the window too.
    if (e->key() == Qt::Key_W && (e->modifiers() & Qt::ControlModifier))
        close();
    e->ignore();
}

// The family name must match exactly, including case.
bool QuillmapViewer::FontCheck(const QString& name) const {
    for (const QString& family : QFontDatabase::families())
        if (family == name)
            return true;
    return false;
}

void QuillmapViewer::showTab(int page) {
    m_helpTabs->setCurrentIndex(page);
    // Clicking a checkable button toggles it, so all three are set from the page number; a click
    // on the current tab's button thus leaves it checked.
    m_btnContents->setChecked(page == 0);
    m_btnIndex->setChecked(page == 1);
    m_btnSearch->setChecked(page == 2);
    m_helpList->setVisible(page == 0);
    m_indexField->setVisible(page == 1);
    m_indexList->setVisible(page == 1);
    m_searchField->setVisible(page == 2);
    m_searchBtn->setVisible(page == 2);
    m_searchList->setVisible(page == 2);
}

void QuillmapViewer::reportError(const QString& message) const {
    fw::Ui().Beep();
    fw::Ui().MsgBox(message);
}

// ---- Contents, index and search lists

QStringList QuillmapViewer::cellsOf(const QTreeWidgetItem* item) {
    // Cell 0 is the item's text and the rest come from its data. Padding to four lets callers
    // index up to cells[3] without a check, even for a null item.
    QStringList cells{item ? item->text(0) : QString()};
    // Relies on the items being TreeViewNode objects, since static_cast does not verify it.
    if (auto* node = static_cast<const fw::TreeViewNode*>(item))
        cells += node->ItemData().toStringList();
    while (cells.size() < 4)
        cells.append(QString());
    return cells;
}

void QuillmapViewer::HelpList_CellClick(int row, int column) {
    Q_UNUSED(column)
    fw::TreeViewNode* node = m_helpList->NodeAt(row);
    if (!node || m_helpList->SelectedNode() == nullptr)
        return;
    // Cell 2 holds the row's kind and cell 3 its link; rows of another kind than "page" open
    // nothing.
    const QStringList cells = cellsOf(node);
    if (cells[2] != u"page")
        return;
    followListLink(cells[3], false);
}

void QuillmapViewer::HelpList_DoubleClick() {
    if (fw::TreeViewNode* node = m_helpList->SelectedNode())
        node->SetExpanded(!node->Expanded());
}

// Chapters are filled on demand: cell 1 is the key under which tocxml is asked for children, and
// ListTOCFolder lists them for this row when there are some.
void QuillmapViewer::HelpList_ExpandRow(int row) {
    fw::TreeViewNode* node = m_helpList->NodeAt(row);
    if (!node)
        return;
    node->SetPicture(IconCategoryOpen);
    const QStringList cells = cellsOf(node);
    if (tocxml.Children(cells[1]))
        RowsAdded = ListTOCFolder(cells[1], row);
}

// takeChildren detaches the nodes and hands over their ownership, which is why they are deleted
// here.
void QuillmapViewer::HelpList_CollapseRow(int row) {
    fw::TreeViewNode* node = m_helpList->NodeAt(row);
    if (!node)
        return;
    node->SetPicture(IconCategory);
    // A later expansion lists the chapter afresh from the contents file.
    qDeleteAll(node->takeChildren());
    // By default an item without children shows no expander, and the user could not open the
    // emptied chapter again.
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void QuillmapViewer::BtnContents_Action() {
    showTab(0);
}

void QuillmapViewer::BtnIndex_Action() {
    showTab(1);
}

void QuillmapViewer::BtnSearch_Action() {
    showTab(2);
    m_searchField->setFocus();
}

// Scrolls to the first entry that starts with the typed text but does not select it, so typing
// opens no page. A negative row means no match and leaves the list where it is. The captions are
// gathered in row order so that the result is also a list row.
void QuillmapViewer::IndexField_TextChange() {
    QStringList captions;
    for (int i = 0; i < m_indexList->count(); ++i)
        captions.append(m_indexList->item(i)->text());
    const int row = HelpIndex::FirstPrefixRow(captions, m_indexField->text());
    if (row >= 0)
        m_indexList->scrollToItem(m_indexList->item(row), QAbstractItemView::PositionAtTop);
}

void QuillmapViewer::IndexList_Change() {
    QListWidgetItem* item = m_indexList->currentItem();
    // The current item can be null, for instance once the list has been emptied, and being current
    // does not imply being selected.
    if (!item || !item->isSelected() || item->text().isEmpty())
        return;
    const QStringList cells = item->data(Qt::UserRole).toStringList();
    // Cell 1 is the kind and cell 2 the link. value() yields an empty string for a missing cell,
    // so an entry with too little data is ignored.
    if (cells.value(1) != u"topic")
        return;
    followListLink(cells.value(2), true);
}

void QuillmapViewer::SearchBtn_Action() {
    // Old results and the old message go before the text is checked, so a refused search leaves
    // neither behind.
    m_searchList->clear();
    m_statusLabel->clear();
    const QString text = m_searchField->text();
    if (text.isEmpty() || text == u" " || text == u"  ") {
        reportError(QStringLiteral("Please enter a keyword or phrase that you wish to search for."));
        return;
    }
    SearchTOC(text);
    if (m_searchList->count() == 0) {
        fw::Ui().Beep();
        m_statusLabel->setText(QStringLiteral("Sorry, No Matches Were Found."));
    }
    m_searchField->setFocus();
    // With the text selected, the next word typed replaces it.
    m_searchField->selectAll();
}

void QuillmapViewer::SearchList_Change() {
    QListWidgetItem* item = m_searchList->currentItem();
    if (!item || !item->isSelected() || item->text().isEmpty())
        return;
    followListLink(item->data(Qt::UserRole).toStringList().value(2), true);
}

void QuillmapViewer::runScript(const QString& link) const {
    // Without an engine nothing runs, yet followNonFileLink still reports the link as handled.
    if (QuillmapGlobals::Quillmap)
        QuillmapGlobals::Quillmap->RunScript(HelpLinks::ScriptText(link));
}

// True when the link needs no file: it is then handled (a fragment stays on the page).
bool QuillmapViewer::followNonFileLink(const QString& link) const {
    switch (HelpLinks::Classify(link)) {
    case HelpLinks::Kind::Fragment:
        return true;
    case HelpLinks::Kind::Outside:
        fw::Ui().OpenUrl(link);
        return true;
    case HelpLinks::Kind::Script:
        runScript(link);
        return true;
    // A file link leaves the switch and returns false, which tells the caller to resolve it to a
    // path.
    case HelpLinks::Kind::File:
        break;
    }
    return false;
}

// Callers enter the page before loading it: HelpView_LinkClicked resolves relative links against
// the folder of the current history entry.
void QuillmapViewer::visit(const QString& page) {
    History.Insert(page);
    m_btnBack->SetPicture(pic("navbackcr"));
}

// The list variant of the link rule; the contents list does not rebuild itself.
void QuillmapViewer::followListLink(const QString& link, bool listContents) {
    if (followNonFileLink(link))
        return;
    // A missing step is reported to the user, whereas any other result short of Found ends
    // quietly. In both cases History stays as it was.
    const HelpLinks::Resolved r = HelpLinks::ResolveListLink(link, HelpFolder);
    if (r.walk == HelpLinks::Walk::MissingStep) {
        reportError(kFileError);
        return;
    }
    if (r.walk != HelpLinks::Walk::Found)
        return;
    visit(r.path);
    if (listContents)
        ListTOC(r.path);
    LoadHelpFile(r.path);
}

// ---- Page view

void QuillmapViewer::HelpView_LinkClicked(std::shared_ptr<qmLinkTarget> target) {
    // A null target counts as an empty link.
    const QString link = target ? target->URL : QString();
    if (followNonFileLink(link))
        return;
    // The base for relative links is the current page's folder: "/help/a/b.htm" gives "/help/a".
    // While the current entry is empty, the help folder serves instead.
    const QString current = History.HistoryFile.value(History.HistoryNum);
    const QString base = current.isEmpty() ? HelpFolder : QFileInfo(current).path();
    const QString item = HelpLinks::ResolvePageLink(link, base, HelpFolder);
    if (item.isEmpty())
        return;
    const QString name = QFileInfo(item).fileName();
    // The test looks for the extension anywhere in the name and ignores case, so "Intro.HTML"
    // counts as a page. Other files, such as pictures, are loaded without a history entry and
    // without touching the contents list.
    if (name.contains(QLatin1String(".htm"), Qt::CaseInsensitive) ||
        name.contains(QLatin1String(".txt"), Qt::CaseInsensitive)) {
        visit(item);
        ListTOC(item);
    }
    LoadHelpFile(item);
}

void QuillmapViewer::HelpView_MouseMove(int, int) {
    const QString t = m_helpView->mLinkSource;
    // The view's link source reads "nil", in any case, when no link lies under the pointer.
    const bool none = t.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0;
    if (QuillmapGlobals::Quillmap)
        m_helpView->setCursor(none ? QuillmapGlobals::Quillmap->ShowCursorNormal()
                                   : QuillmapGlobals::Quillmap->ShowCursorLink());
    m_statusLabel->setText(HelpLinks::HoverText(t));
}

// The maximum is the part of the page that does not fit: a height of 1000 in a view of 303 gives
// 697, and a height of 200 gives 0. One page step moves by a full view.
void QuillmapViewer::HelpView_HeightComputed(int height) {
    // Qt would pull the minimum down with a negative maximum; a short page has no range instead.
    m_scrollView->setMaximum(std::max(0, height - m_helpView->height()));
    m_scrollView->setPageStep(m_helpView->height());
    pagemaxheight = height;
}

void QuillmapViewer::ScrollView_ValueChanged() {
    m_helpView->SetScrollPosition(m_scrollView->value());
}

// ---- History and print buttons

void QuillmapViewer::setBackLook() {
    // Keep leaves the present picture alone, so this look can depend on what was shown before.
    // setNextLook has no such case: whatever is not Enabled gets the unlit picture.
    switch (History.BackLook()) {
    case HelpHistory::Look::Disabled:
        m_btnBack->SetPicture(pic("navback"));
        break;
    case HelpHistory::Look::Enabled:
        m_btnBack->SetPicture(pic("navbackcr"));
        break;
    case HelpHistory::Look::Keep:
        break;
    }
}

void QuillmapViewer::setNextLook() {
    m_btnNext->SetPicture(History.NextLook() == HelpHistory::Look::Enabled ? pic("navnextcr") : pic("navnext"));
}

bool QuillmapViewer::HasFrame(const QWidget* button) const {
    return m_framed.contains(button);
}

// A button is listed at most once. The area to repaint must cover the frame paintEvent draws: for
// a 19 x 19 button that frame fills 27 x 25 pixels and the area is 28 x 25.
void QuillmapViewer::drawFrame(QWidget* button) {
    if (!m_framed.contains(button))
        m_framed.append(button);
    update(button->geometry().adjusted(-4, -3, 5, 3));
}

void QuillmapViewer::eraseFrame(QWidget* button) {
    // Taken off the list before the repaint, which then draws the area without the frame.
    m_framed.removeAll(button);
    update(button->geometry().adjusted(-4, -3, 5, 3));
}

void QuillmapViewer::showPage(const QString& page) {
    // The history's first entry is empty, so stepping back to it leaves the displayed page as it
    // is.
    if (page.isEmpty())
        return;
    ListTOC(page);
    LoadHelpFile(page);
}

// A step either way changes what both buttons may do; the two looks are independent.
void QuillmapViewer::followStep(const std::optional<QString>& target) {
    // The looks are refreshed even when no step was possible and target is empty.
    setBackLook();
    setNextLook();
    if (target)
        showPage(*target);
}

// The picture itself tells whether the button is still lit. The press before this release may have
// reached the end of the history and swapped in the unlit picture; the frame then goes as well.
void QuillmapViewer::frameIfLit(HelpPictureButton* button, const char* litPicture) {
    if (HelpPictures::IsSame(button->Picture(), pic(litPicture)))
        drawFrame(button);
    else
        eraseFrame(button);
}

void QuillmapViewer::BtnBack_MouseEnter() {
    if (History.CanBack())
        drawFrame(m_btnBack);
}

void QuillmapViewer::BtnBack_MouseExit() {
    setBackLook();
    eraseFrame(m_btnBack);
}

// The step is taken on the press; the release only settles the frame.
void QuillmapViewer::BtnBack_MouseDown() {
    followStep(History.BackStep());
}

void QuillmapViewer::BtnBack_MouseUp() {
    frameIfLit(m_btnBack, "navbackcr");
}

void QuillmapViewer::BtnNext_MouseEnter() {
    if (History.CanNext())
        drawFrame(m_btnNext);
}

void QuillmapViewer::BtnNext_MouseExit() {
    setNextLook();
    eraseFrame(m_btnNext);
}

void QuillmapViewer::BtnNext_MouseDown() {
    followStep(History.NextStep());
}

void QuillmapViewer::BtnNext_MouseUp() {
    frameIfLit(m_btnNext, "navnextcr");
}

void QuillmapViewer::BtnHome_MouseEnter() {
    drawFrame(m_btnHome);
}

void QuillmapViewer::BtnHome_MouseExit() {
    eraseFrame(m_btnHome);
}

void QuillmapViewer::BtnHome_MouseDown() {
    if (HomePage.isEmpty())
        return;
    // Home is a visit like any link: it gets its own history entry, so Back can return from it.
    visit(HomePage);
    ListTOC(HomePage);
    LoadHelpFile(HomePage);
}

void QuillmapViewer::BtnPrint_MouseEnter() {
    drawFrame(m_btnPrint);
}

void QuillmapViewer::BtnPrint_MouseExit() {
    eraseFrame(m_btnPrint);
}

// Does nothing, but hook in bindCustomControls connects a press handler for each button and so
// needs one here.
void QuillmapViewer::BtnPrint_MouseDown() {}

// Printing starts on release, unlike the other three buttons, which act on the press.
void QuillmapViewer::BtnPrint_MouseUp() {
    eraseFrame(m_btnPrint);
    PrintHelpPage();
}

// ---- Divider drag and the window's own drawing

bool QuillmapViewer::IsCursorGrabbing(int x, int y) const {
    // The zone is given by the list's width and the page view's left edge as they are now, so it
    // moves along when MouseUp lays the panes out.
    return HelpPaneLayout::InGrabZone(x, y, m_helpList->width(), m_helpView->x(), m_helpList->y(), height());
}

// True means the press began a drag; on false mousePressEvent passes it to the base class.
bool QuillmapViewer::MouseDown(int x, int y) {
    if (!IsCursorGrabbing(x, y))
        return false;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    crntMouseX = x;
    // The left edge of the 10-pixel marker strip: a list 241 wide puts it at 243, where the
    // grabber is first placed.
    crntRectX = m_helpList->width() + 2;
    m_dragging = true;
    update(crntRectX, m_helpList->y(), 10, height());
    return true;
}

void QuillmapViewer::MouseDrag(int x, int) {
    // A purely vertical move changes nothing, so it is skipped.
    if (!m_dragging || x == crntMouseX)
        return;
    // The old strip is repainted to wipe its lines, then crntRectX moves to the pointer and the
    // new strip is repainted. The panes keep their sizes during the drag.
    update(crntRectX, m_helpList->y(), 10, m_helpList->height());
    crntRectX = x;
    update(crntRectX, m_helpList->y(), 10, m_helpList->height());
    crntMouseX = x;
}

void QuillmapViewer::MouseUp(int x, int) {
    if (!m_dragging)
        return;
    // Cleared before the repaint so that paintEvent no longer draws the marker.
    m_dragging = false;
    update(crntRectX, m_helpList->y(), 10, height());
    // Read before the lambda below takes the name width and hides the member function.
    const int w = width();
    // Divider turns the pointer's x into a divider position for this window width, and For derives
    // the places of the controls from it. Those of hidden tabs are placed too, so switching tabs
    // needs no new layout.
    const HelpPaneLayout l = HelpPaneLayout::For(HelpPaneLayout::Divider(x, w), w);
    const auto width = [this](QWidget* c, int v) { PlaceControl(c, QRect(c->x(), c->y(), v, c->height())); };
    const auto left = [this](QWidget* c, int v) { PlaceControl(c, QRect(v, c->y(), c->width(), c->height())); };
    const auto span = [this](QWidget* c, int l, int v) { PlaceControl(c, QRect(l, c->y(), v, c->height())); };
    width(m_helpList, l.helpListWidth);
    width(m_searchField, l.searchFieldWidth);
    left(m_searchBtn, l.searchBtnLeft);
    width(m_searchList, l.searchListWidth);
    width(m_indexList, l.indexListWidth);
    width(m_indexField, l.indexFieldWidth);
    width(m_helpTabs, l.helpTabsWidth);
    left(m_vertGrabber, l.vertGrabberLeft);
    width(m_btnContents, l.btnContentsWidth);
    span(m_btnIndex, l.btnIndexLeft, l.btnIndexWidth);
    span(m_btnSearch, l.btnSearchLeft, l.btnSearchWidth);
    span(m_statusLabel, l.statusLabelLeft, l.statusLabelWidth);
    span(m_helpView, l.helpViewLeft, l.helpViewWidth);
    left(m_btnBack, l.btnBackLeft);
    left(m_btnNext, l.btnNextLeft);
    left(m_btnHome, l.btnHomeLeft);
    left(m_btnPrint, l.btnPrintLeft);
}

void QuillmapViewer::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // Only a press that starts no drag goes on to the base class.
    if (!MouseDown(at.x(), at.y()))
        fw::Window::mousePressEvent(e);
}

void QuillmapViewer::mouseMoveEvent(QMouseEvent* e) {
    MouseDrag(e->position().toPoint().x(), e->position().toPoint().y());
}

void QuillmapViewer::mouseReleaseEvent(QMouseEvent* e) {
    MouseUp(e->position().toPoint().x(), e->position().toPoint().y());
}

void QuillmapViewer::paintEvent(QPaintEvent* e) {
    fw::Window::paintEvent(e);
    QPainter p(this);
    p.setPen(QColor(153, 153, 153));
    // The frame lies outside the button, in the window's own area, since child widgets cover what
    // their parent paints. A button at 255, 5 of 19 x 19 gets a rectangle at 251, 2 of 26 x 24.
    for (QWidget* b : std::as_const(m_framed))
        p.drawRect(b->x() - 4, b->y() - 3, b->width() + 7, b->height() + 5);
    if (m_dragging) {
        const int top = m_helpList->y();
        // The two lines are 9 apart, so they are the first and last columns of the 10-pixel strip
        // that the mouse handlers repaint. Changing one width means changing the other.
        p.drawLine(crntRectX, top, crntRectX, height() - 16);
        p.drawLine(crntRectX + 9, top, crntRectX + 9, height() - 16);
    }
}
