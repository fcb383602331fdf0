/*
 * Lays out, draws and operates a row of shared items. No item positions are stored: drawing and
 * hit testing both add up the items' current widths from the same left margin, so the two must
 * stay in step. A press only records an index; the release runs the item, while a Command-drag
 * moves it through the list. A mode change sets the height and shifts the window's other controls
 * along with it. Painting also rebuilds the rows of the menu for the items that do not fit.
 */
#include "DWToolbar.h"
#include "DWPictureExt.h"
#include "DWToolBarDynamicSpace.h"
#include "DWToolBarFixedSpace.h"
#include "DWToolBarItem.h"
#include "DWToolBarSeparator.h"
#include "DWToolbarLocalization.h"
#include "DWToolbarSupportCustomizeWindow.h"
#include "DWToolbarSupportMenu.h"
#include "DWWindowResize.h"
#include "KeyboardState.h"
#include "TitleBarToolbarButton.h"
#include "WindowToolbarButton.h"

#include "framework/Text.h"
#include "framework/UiFont.h"
#include "framework/Window.h"

#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Item height per display mode; the toolbar is one pixel higher for its bottom line.
int itemHeightFor(int mode) {
    switch (mode) {
    case -1:
        // The callers add one pixel for the bottom line, so -1 makes a hidden toolbar exactly 0
        // high.
        return -1;
    case 1:
        return 36;
    case 2:
    case 3:
        return 30;
    case 4:
        return 20;
    default:
        return 55;
    }
}

// Places a control of the window so that an fw::Window records the new place for its anchors.
void place(QWidget* window, QWidget* control, const QRect& r) {
    if (auto* fwWindow = qobject_cast<fw::Window*>(window); fwWindow && control->parentWidget() == window)
        fwWindow->PlaceControl(control, r);
    else
        control->setGeometry(r);
}

} // namespace

DWToolbar::DWToolbar(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::ClickFocus);
    pMode = 0;
    chev = DWPictureExt::CompositePictureAndMaskImage(DWPictureExt::KitPicture(QStringLiteral("TBChevron")));
    contextMenu = std::make_unique<DWToolbarSupportMenu>(this);
    HiddenItemsListMenu = std::make_unique<DWToolbarSupportMenu>(this);
}

DWToolbar::~DWToolbar() = default;

QFont DWToolbar::CaptionFont() const {
    return fw::StoredFont(TextFont, TextSize, TextBold);
}

void DWToolbar::OpenControl() {
    if (m_opened)
        return;
    // Set before anything else, so that a show event arriving while the steps below run does not
    // start them again.
    m_opened = true;
    // Held to 0 to 4, so a toolbar cannot start hidden: a StartDisplayMode of -1 becomes 0.
    pMode = std::max(0, std::min(StartDisplayMode, 4));
    internalModeChange = true;
    SetMode(pMode);
    if (UseAquaSkin)
        SetAquaSkin();
    emit Open();
    ItemPressed = pSavedMode = AntiBounce = SwappedTemp = DragElement = -1;
    Reordering = draglock = false;
    if (UseWindowToolbarButton)
        WindowToolbarButton::InitWindowToolbrButton(window(), this);
    // Again, so that the items added in Open get the height of the mode now in force.
    internalModeChange = true;
    SetMode(pMode);
    Update();
}

void DWToolbar::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    OpenControl();
}

// ---- the item list ----

void DWToolbar::AddItem(std::shared_ptr<DWToolBarItem> item) {
    if (!item)
        return;
    item->m_parent = this;
    Items.push_back(std::move(item));
    Update();
}

void DWToolbar::InsertItem(int index, std::shared_ptr<DWToolBarItem> item) {
    if (!item || index < 0 || index > Count())
        return;
    item->m_parent = this;
    Items.insert(Items.begin() + index, std::move(item));
    Update();
}

void DWToolbar::RemoveItem(int index) {
    if (index < 0 || index >= Count())
        return;
    Items.erase(Items.begin() + index);
    Update();
}

void DWToolbar::RemoveItem(const DWToolBarItem* item) {
    if (!item)
        return;
    if (const int i = IndexOf(item); i != -1)
        Items.erase(Items.begin() + i);
    Update();
}

void DWToolbar::DeleteAllItems() {
    Items.clear();
    Update();
}

DWToolBarItem* DWToolbar::Item(int index) const {
    return index >= 0 && index < Count() ? Items[static_cast<size_t>(index)].get() : nullptr;
}

int DWToolbar::IndexOf(const DWToolBarItem* item) const {
    for (int i = 0; i < Count(); ++i)
        if (Item(i) == item)
            return i;
    return -1;
}

int DWToolbar::IndexOf(const QString& caption) const {
    for (int i = 0; i < Count(); ++i)
        if (fw::TextEquals(Item(i)->Caption(), caption))
            return i;
    return -1;
}

int DWToolbar::IndexOfName(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->Name() == name)
            return i;
    return -1;
}

DWToolBarItem* DWToolbar::ItemNamed(const QString& name) const {
    // IndexOfName gives -1 when nothing matches and Item turns that into null, so callers must
    // test the result.
    return Item(IndexOfName(name));
}

void DWToolbar::SwapItemPositions(int from, int to) {
    if (from < 0 || from >= Count())
        return;
    // The target counts positions after the removal: in A B C D, moving 0 to 2 gives B C A D. The
    // upper limit, Count() - 1, is the length of the shortened list, so the insertion can still
    // append.
    to = std::max(0, std::min(to, Count() - 1));
    std::shared_ptr<DWToolBarItem> moving = Items[static_cast<size_t>(from)];
    Items.erase(Items.begin() + from);
    Items.insert(Items.begin() + to, std::move(moving));
    TriggerReorderEvent = true;
}

void DWToolbar::ClearFocusFromItems() {
    for (const auto& item : Items)
        item->LooseFocus();
}

void DWToolbar::Update() {
    ++m_updates;
    // Cleared first, because paintEvent returns without drawing while the flag is set.
    SkipUpdate = false;
    repaint();
}

// ---- layout ----

int DWToolbar::BarWidth() const {
    return width() - 26;
}

// Adds widths until they exceed the room between the margins. With a width of 200 the room is 174,
// so of three 60-pixel items the sums 60 and 120 fit, 180 does not, and the result is 1. It is -1
// for an empty list or when even the first item is too wide.
int DWToolbar::LastVisibleItem() const {
    if (Items.empty())
        return -1;
    int sum = 0;
    for (int i = 0; i < Count(); ++i) {
        sum += Items[static_cast<size_t>(i)]->Width(pMode);
        if (sum > width() - 26)
            return i - 1;
    }
    return Count() - 1;
}

int DWToolbar::ItemAtX(int x) const {
    const int last = LastVisibleItem();
    int sum = 0;
    for (int i = 0; i <= last; ++i) {
        sum += Items[static_cast<size_t>(i)]->Width(pMode);
        // The left margin counts as part of the first item: with 60-pixel items, x up to 73 gives
        // 0 and 74 to 133 gives 1. Beyond the last visible item the result is -1.
        if (x <= sum + 13)
            return i;
    }
    return -1;
}

bool DWToolbar::isChevronClick(int x, int) const {
    // The same strip in which DrawTo puts the chevron, two pixels from the right edge; change both
    // together.
    return width() - 2 - chev.width() <= x && x <= width() - 2;
}

// ---- display modes ----

void DWToolbar::SetMode(int value) {
    if (!internalModeChange && !Customizable)
        return;
    // The permission holds for one call, so internal callers set the flag again before each
    // SetMode.
    internalModeChange = false;
    pMode = value;
    const int h = itemHeightFor(value);
    for (const auto& item : Items)
        item->SetHeight(h);
    // Must come before setOwnHeight, since the shift is measured against the old height. From mode
    // 0, 56 pixels high, to mode 4, the delta is 20 + 1 - 56 = -35, and the controls move up by
    // 35.
    MoveAllControlsTop(h + 1 - height());
    setOwnHeight(h + 1);
    Update();
}

void DWToolbar::Hide() {
    pSavedMode = pMode;
    internalModeChange = true;
    SetMode(-1);
}

void DWToolbar::Show() {
    if (pSavedMode != -1) {
        internalModeChange = true;
        SetMode(pSavedMode);
    }
    pSavedMode = -1;
}

void DWToolbar::Toggle() {
    // Goes by the saved mode rather than by pMode: -1 means that no mode is waiting for Show to
    // restore it.
    if (pSavedMode == -1)
        Hide();
    else
        Show();
}

void DWToolbar::setOwnHeight(int h) {
    QWidget* w = window();
    if (w == this)
        resize(width(), h);
    else
        place(w, this, QRect(pos(), QSize(width(), h)));
}

void DWToolbar::MoveAllControlsTop(int delta) {
    QWidget* w = window();
    if (w == this)
        return;
    const auto* fwWindow = qobject_cast<fw::Window*>(w);
    QWidget* menuBar = fwWindow ? fwWindow->MenuBarWidget() : nullptr;
    // Guarded pointers, because placing controls and resizing the window can run other code that
    // deletes a control before the second pass reaches it.
    QList<QPair<QPointer<QWidget>, QRect>> moved;
    for (QObject* child : w->children()) {
        auto* c = qobject_cast<QWidget*>(child);
        // Controls inside a container move with it; other windows, the title-bar button and a menu
        // bar drawn inside the window are no controls of its design and stay.
        if (!c || c == this || c->isWindow() || qobject_cast<TitleBarToolbarButton*>(c) || c == menuBar ||
            qobject_cast<QMenuBar*>(c))
            continue;
        const QRect r = c->geometry().translated(0, delta);
        place(w, c, r);
        moved.append({c, r});
    }
    SmoothResizeWindow(w, w->width(), w->height() + delta, 0);
    // A control anchored to the bottom edge would follow the resize on top of its move; the room
    // below the toolbar keeps its size only when every control ends where it was moved to.
    for (const auto& [c, r] : moved)
        if (c)
            place(w, c, r);
    w->repaint();
}

void DWToolbar::SmoothResizeWindow(QWidget* w, int newWidth, int newHeight, int anchor) {
    DWWindowResize::SmoothResizeWindow(w, newWidth, newHeight, anchor);
}

// ---- menus ----

void DWToolbar::ShowModeMenu() {
    using namespace DWToolbarLocalization;
    // A target left by OpenMenuFor would make MenuAction pass the chosen row to that item instead
    // of treating it as a mode.
    MenuChoiceTarget = nullptr;
    // The rows' modes, in the menu's order; only the mode in force carries a tick (none while
    // hidden), so the other rows show no empty boxes.
    std::vector<DWToolbarSupportMenu::RowLook> looks;
    // The order differs from the mode numbers, as small icons with text (2) stand before big icons
    // (1). It must match the captions passed below and the arrays in MenuAction.
    for (const int mode : {0, 2, 1, 3, 4}) {
        DWToolbarSupportMenu::RowLook look;
        look.checkable = look.checked = mode == pMode;
        looks.push_back(look);
    }
    contextMenu->OpenFromString(lang_BigIconsAndText() + ';' + lang_SmallIconsAndText() + ';' + lang_BigIcons() + ';' +
                                    lang_SmallIcons() + ';' + lang_TextOnly() + ';' + QStringLiteral("-;") +
                                    lang_Customize(),
                                std::move(looks));
}

void DWToolbar::ShowHiddenItemsMenu() {
    MenuChoiceTarget = nullptr;
    // Uses the rows collected by the latest DrawTo, so the menu shows what was behind the chevron
    // at that paint.
    HiddenItemsListMenu->OpenFromString(HiddenMenuStrings.join(QLatin1Char(';')), HiddenMenuLooks);
}

void DWToolbar::OpenMenuFor(DWToolBarItem* item, const QString& rows) {
    MenuChoiceTarget = item;
    contextMenu->OpenFromString(rows);
}

void DWToolbar::MenuAction(const QString& choice, DWToolbarSupportMenu* menu) {
    using namespace DWToolbarLocalization;
    if (menu == contextMenu.get()) {
        if (!MenuChoiceTarget) {
            internalModeChange = true;
            const QString modeTexts[] = {lang_BigIconsAndText(), lang_SmallIconsAndText(), lang_BigIcons(),
                                         lang_SmallIcons(), lang_TextOnly()};
            const int modes[] = {0, 2, 1, 3, 4};
            // The choice arrives as text, so it is compared with the captions, and the two arrays
            // are read in parallel: the small icons and text caption, at index 1, gives mode 2.
            for (int i = 0; i < 5; ++i) {
                if (fw::TextEquals(choice, modeTexts[i])) {
                    SetMode(modes[i]);
                    return;
                }
            }
            if (fw::TextEquals(choice, lang_Customize())) {
                DWToolbarSupportCustomizeWindow::ShowFor(this);
                // Rows dragged in the customize window go through SwapItemPositions, which sets
                // this flag without telling the owner.
                if (TriggerReorderEvent)
                    emit Reordered();
            }
        } else {
            MenuChoiceTarget->MenuAction(choice);
            MenuChoiceTarget = nullptr;
            Update();
        }
    } else if (menu == HiddenItemsListMenu.get()) {
        // The row is traced back to its item by caption, and the index is taken from the list as
        // it is now. No match or a disabled item sends no signal.
        const int i = IndexOf(choice);
        if (i != -1 && Item(i)->Enabled())
            emit Action(i, Item(i));
    }
}

// ---- drawing ----

void DWToolbar::paintEvent(QPaintEvent*) {
    if (SkipUpdate)
        return;
    // Keeps a paint event that arrives while the items are being drawn from starting a second pass
    // inside this one.
    SkipUpdate = true;
    QPainter g(this);
    DrawTo(g);
    SkipUpdate = false;
}

// The background comes from the first that applies: the back colour, the tiled skin, the stretched
// skin, the palette. The item loop then draws what fits and collects the rest as menu rows, and a
// dragged item is drawn after it so that it lies on top.
void DWToolbar::DrawTo(QPainter& g) {
    const int W = g.device()->width(), H = g.device()->height();
    if (HasBackColor) {
        g.fillRect(0, 0, W, H, BackColor);
    } else if (!Skin.isNull() && TileSkin) {
        for (int y = 0; y <= height(); y += Skin.height())
            for (int x = 0; x <= width(); x += Skin.width())
                g.drawImage(x, y, Skin);
    } else if (!Skin.isNull()) {
        // The skin's two halves keep their width and its middle column is stretched between them.
        // For a skin 20 wide on a bar of 300, the left half covers 0 to 10, the column fills the
        // 280 pixels up to 290, and the right half takes the last 10.
        const int sw = Skin.width(), sh = Skin.height();
        const int hw = static_cast<int>(sw / 2.0);
        g.drawImage(QRect(0, 0, hw, H), Skin, QRect(0, 0, hw, sh));
        if (W - sw > 0)
            g.drawImage(QRect(hw, 0, W - sw, H), Skin, QRect(hw, 0, 1, sh));
        g.drawImage(QRect(static_cast<int>(W - sw / 2.0), 0, hw, H), Skin, QRect(hw, 0, hw, sh));
    } else {
        g.fillRect(0, 0, W, H, palette().color(QPalette::Window));
    }
    g.setPen(QColor(0x88, 0x88, 0x88));
    g.drawLine(0, H - 1, W, H - 1);

    int x = 13;
    const int last = LastVisibleItem();
    // The two lists run in parallel, one look for each string, which is why a separator adds an
    // empty look too.
    HiddenMenuStrings.clear();
    HiddenMenuLooks.clear();
    for (int i = 0; i < Count(); ++i) {
        DWToolBarItem* item = Item(i);
        if (Reordering && i == DragElement) {
            // Notes the slot's left edge at the first paint of a drag only. Later swaps change the
            // slot, but the picture must go on following the pointer from where it started.
            if (!draglock) {
                elex = x;
                draglock = true;
            }
        } else if (i > last) {
            if (dynamic_cast<DWToolBarFixedSpace*>(item) || dynamic_cast<DWToolBarDynamicSpace*>(item)) {
                // spaces give no row
            } else if (dynamic_cast<DWToolBarSeparator*>(item)) {
                HiddenMenuStrings.append(QStringLiteral("-"));
                HiddenMenuLooks.emplace_back();
            } else {
                HiddenMenuStrings.append(item->Caption());
                // The row shows the item as the bar would: its picture, and greyed when disabled.
                DWToolbarSupportMenu::RowLook look;
                look.icon = item->Icon(true);
                look.enabled = item->Enabled();
                HiddenMenuLooks.push_back(look);
                item->Draw(g, x, 0, i == ItemPressed, -1, Reordering);
            }
        } else {
            item->Draw(g, x, 0, i == ItemPressed, pMode, Reordering);
        }
        // Also runs for the dragged item, which leaves a gap of its width where it would land.
        x += item->Width(pMode);
    }
    if (Reordering && DragElement != -1)
        if (DWToolBarItem* dragged = Item(DragElement))
            dragged->Draw(g, elex - ClickX + DragX, 0, true, pMode, Reordering);
    if (last < Count() - 1)
        g.drawImage(W - 2 - chev.width(), static_cast<int>(H / 2.0 - chev.height() / 2.0), chev);
}

// Overwrites the owner's Skin, TileSkin, TextColor and TextBold. OpenControl calls it before
// emitting Open, so values set in that handler last. A back colour, when switched on, still covers
// the skin.
void DWToolbar::SetAquaSkin() {
    Skin = DWPictureExt::KitPicture(QStringLiteral("TBBaseAquaSkin"));
    TileSkin = false;
    TextColor = QColor(0, 0, 0);
    TextBold = false;
}

// ---- mouse ----

void DWToolbar::MouseDown(int x, int y, bool contextual) {
    draglock = false;
    // Tested before the contextual click, so either kind of click on this strip opens the list of
    // hidden items.
    if (isChevronClick(x, y)) {
        ShowHiddenItemsMenu();
        return;
    }
    if (contextual) {
        if (Customizable)
            ShowModeMenu();
        return;
    }
    ItemPressed = ItemAtX(x);
    ClickX = x;
    ClickY = y;
    TriggerReorderEvent = false;
    if (KeyboardState::CommandKey() && DragReorder) {
        DragElement = ItemPressed;
        // Without a pressed item, MouseUp runs no action when the drag ends.
        ItemPressed = -1;
        AntiBounce = -1;
    }
    Update();
}

void DWToolbar::MouseDrag(int x, int y) {
    if (!DragReorder || !KeyboardState::CommandKey())
        return;
    Reordering = true;
    DragX = x;
    DragY = y;
    int t = ItemAtX(x);
    // Past the last visible item the drag aims at the end of the whole list, hidden items
    // included.
    if (t == -1)
        t = Count() - 1;
    // AntiBounce is the slot just left and SwappedTemp the one just entered; both are barred to
    // stop items of unequal width from swapping back and forth. With widths 30, 30 and 90,
    // dragging item 1 to x = 80 hits item 2. After the swap the wide item lies under the pointer
    // as item 1, and without the bar the next move would undo the swap.
    if (x != 0 && t != DragElement && t != SwappedTemp && t != AntiBounce) {
        SwapItemPositions(DragElement, t);
        TriggerReorderEvent = true;
        AntiBounce = DragElement;
        SwappedTemp = t;
        DragElement = t;
    }
    Update();
}

bool DWToolbar::Press(int index) {
    if (index < 0 || index > LastVisibleItem() || !Item(index)->Enabled())
        return false;
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += Items[static_cast<size_t>(i)]->Width(pMode);
    contextMenu->SetPosition(mapToGlobal(QPoint(left, height())));
    const std::shared_ptr<DWToolBarItem> item = Items[static_cast<size_t>(index)];
    // The owner hears of the press only when ItemAction returns false; true means that the item
    // has dealt with it.
    if (!item->ItemAction())
        emit Action(index, item.get());
    // The position is meant for this press alone; left set, it would also apply to menus opened
    // later by a click.
    contextMenu->SetPosition(std::nullopt);
    Update();
    return true;
}

void DWToolbar::MouseUp(int x, int) {
    // Copied so that the press and drag state is already reset when the item's action runs, which
    // may open a menu or redraw the bar.
    const int p = ItemPressed;
    ItemPressed = AntiBounce = SwappedTemp = DragElement = -1;
    Reordering = draglock = false;
    // The release must be over the item that was pressed, so sliding off it cancels the click.
    if (p != -1 && ItemAtX(x) == p && Item(p)->Enabled()) {
        ClearFocusFromItems();
        // Held here: a menu opened by the item may let the owner change the list meanwhile.
        const std::shared_ptr<DWToolBarItem> item = Items[static_cast<size_t>(p)];
        if (!item->ItemAction())
            emit Action(p, item.get());
    }
    DragX = 0;
    DragY = 0;
    // Sent at the release rather than for each swap, so one drag across several items is reported
    // once.
    if (TriggerReorderEvent)
        emit Reordered();
    Update();
}

void DWToolbar::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    MouseDown(p.x(), p.y(), e->button() == Qt::RightButton);
}

void DWToolbar::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() != Qt::NoButton) {
        const QPoint p = e->position().toPoint();
        MouseDrag(p.x(), p.y());
    }
}

void DWToolbar::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    MouseUp(p.x(), p.y());
}

void DWToolbar::keyPressEvent(QKeyEvent* e) {
    // Keys that produce no text, such as the arrows, send no signal; the base class still gets
    // every key and lets it pass on to the parent.
    if (!e->text().isEmpty())
        emit KeyDown(e->text());
    QWidget::keyPressEvent(e);
}
