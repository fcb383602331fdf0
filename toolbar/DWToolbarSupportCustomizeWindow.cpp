/*
 * Shows a sheet in which the user reorders a toolbar's items and picks its display mode. ShowFor
 * builds the sheet, fills it from the toolbar and waits until it is done. Changes act on the
 * toolbar at once, so the button merely closes the sheet and there is nothing to apply or undo.
 * List rows stand for item positions and popup rows for mode numbers, and both must keep matching
 * the toolbar.
 */
#include "DWToolbarSupportCustomizeWindow.h"
#include "DWToolBarItem.h"
#include "DWToolbar.h"
#include "DWToolbarLocalization.h"

#include "framework/ModalWait.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

DWToolbarSupportCustomizeWindow::Presenter& presenter() {
    static DWToolbarSupportCustomizeWindow::Presenter p;
    return p;
}

} // namespace

DWToolbarSupportCustomizeWindow::DWToolbarSupportCustomizeWindow(QWidget* parentWindow)
    : fw::Window(parentWindow, Qt::Sheet) {
    using namespace DWToolbarLocalization;
    setWindowTitle(QStringLiteral("Customize Toolbar"));
    setFixedSize(506, 331);
    const QString sys = QStringLiteral("System");
    AddControls({
        {"StaticText1", "StaticText", 9, 11, 477, 20, lang_CustomizeToolbarTitle(), sys, 0, true},
        {"ToolList", "ListBox", 21, 37, 465, 230, {}, sys, 15},
        {"ModePopup", "PopupMenu", 156, 289, 165, 20, {}, sys},
        {"StaticText2", "StaticText", 21, 290, 123, 20, lang_DisplayMode(), sys},
        {"SaveButton", "PushButton", 406, 291, 80, 20, QStringLiteral("Ok"), sys, 0, false, {}, {{"default", true}}},
    });
    Control<QLabel>("StaticText2")->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* list = Control<QListWidget>("ToolList");
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setDefaultDropAction(Qt::MoveAction);
    list->setIconSize(QSize(16, 16));
    connect(list->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int destination) {
                // The model names the row before which the moved row was put.
                ToolList_DragReorderRows(start, destination > start ? destination - 1 : destination);
            });
    // activated, not currentIndexChanged: choosing the row already shown must still apply it.
    connect(Control<QComboBox>("ModePopup"), &QComboBox::activated, this, [this] { ModePopup_Change(); });
    connect(Control<QPushButton>("SaveButton"), &QPushButton::clicked, this, [this] { SaveButton_Action(); });
    // Both need the controls to exist, so they run after AddControls.
    ToolList_Open();
    ModePopup_Open();
}

void DWToolbarSupportCustomizeWindow::ShowFor(DWToolbar* tb) {
    if (!tb)
        return;
    // A guarded pointer, because the sheet may be deleted while it is shown; the test after the
    // wait depends on it.
    QPointer<DWToolbarSupportCustomizeWindow> sheet = new DWToolbarSupportCustomizeWindow(tb->window());
    sheet->hide();
    sheet->LoadToolbar(tb);
    if (presenter())
        presenter()(*sheet);
    else
        sheet->showAsSheet();
    // A presenter may return with the sheet still open, so it is closed here.
    if (sheet && !sheet->IsClosing())
        sheet->close();
}

void DWToolbarSupportCustomizeWindow::showAsSheet() {
    setWindowModality(Qt::WindowModal);
    if (QWidget* w = parentWidget())
        move(w->geometry().center().x() - width() / 2, w->geometry().top());
    fw::ShowModalAndWait(this);
}

void DWToolbarSupportCustomizeWindow::LoadToolbar(DWToolbar* tb) {
    toolbar = tb;
    auto* popup = Control<QComboBox>("ModePopup");
    // A hidden toolbar has mode -1, which no row stands for, so the mode saved by Hide is used
    // instead.
    const int row = tb->Mode() == -1 ? tb->LastMode() : tb->Mode();
    popup->blockSignals(true);
    popup->setCurrentIndex(row >= 0 && row < popup->count() ? row : -1);
    popup->blockSignals(false);
    // Selecting a row counts as choosing it, also when the popup already showed that row.
    if (popup->currentIndex() >= 0)
        ModePopup_Change();

    auto* list = Control<QListWidget>("ToolList");
    list->clear();
    // One row for each item, spaces and separators included, since a row number is passed to
    // SwapItemPositions as the item's index.
    for (int i = 0; i < tb->Count(); ++i) {
        DWToolBarItem* item = tb->Item(i);
        list->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(item->Icon(true))), item->Caption()));
    }
}

void DWToolbarSupportCustomizeWindow::ToolList_Open() {
    Control<QListWidget>("ToolList")->setStyleSheet(QStringLiteral("QListWidget::item { padding-left: 5px; }"));
}

void DWToolbarSupportCustomizeWindow::ToolList_DragReorderRows(int from, int newPosition) {
    if (!toolbar)
        return;
    toolbar->SwapItemPositions(from, newPosition);
    toolbar->Update();
}

void DWToolbarSupportCustomizeWindow::ModePopup_Open() {
    using namespace DWToolbarLocalization;
    auto* popup = Control<QComboBox>("ModePopup");
    // In the order of the mode numbers 0 to 4, unlike the toolbar's mode menu, because
    // ModePopup_Change passes the row straight to SetMode.
    popup->addItems(
        {lang_BigIconsAndText(), lang_BigIcons(), lang_SmallIconsAndText(), lang_SmallIcons(), lang_TextOnly()});
    // Filling an empty combo box selects its first row; this clears it until LoadToolbar knows the
    // mode.
    popup->setCurrentIndex(-1);
}

void DWToolbarSupportCustomizeWindow::ModePopup_Change() {
    const int row = Control<QComboBox>("ModePopup")->currentIndex();
    // Row -1 means no selection; passed on as a mode it would hide the toolbar.
    if (toolbar && row >= 0)
        toolbar->SetMode(row);
}

void DWToolbarSupportCustomizeWindow::SaveButton_Action() {
    close();
}

void DWToolbarSupportCustomizeWindow::Close() {
    if (toolbar)
        toolbar->Update();
}

// An empty presenter makes ShowFor use showAsSheet again. The previous one is returned so that the
// caller can restore it.
DWToolbarSupportCustomizeWindow::Presenter DWToolbarSupportCustomizeWindow::SetPresenter(Presenter p) {
    Presenter previous = std::move(presenter());
    presenter() = std::move(p);
    return previous;
}
