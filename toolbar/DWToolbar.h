#pragma once
#include "DWToolBarItem.h"
#include "DWToolbarSupportMenu.h"
#include "MenuActionAcceptor.h"

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

// A customizable toolbar across the top of a window: a row of items from left to right in one of
// five display modes (0 icons and text, 1 icons, 2 small icons and text, 3 small icons, 4 text only)
// or hidden (-1). Items that do not fit go behind a chevron at the right end; Command-drag reorders
// them; a contextual click opens the mode menu. A mode change moves the window's other controls by
// the toolbar's change of height and resizes the window by the same amount.
//
// The owner connects to Open before the window is shown, adds its items there (or before calling
// OpenControl itself) and acts on Action. The index that Action passes is the item's position at
// that moment; follow the item by its Name, since the user may have reordered the bar.
class DWToolbar : public QWidget, public MenuActionAcceptor {
    Q_OBJECT
public:
    explicit DWToolbar(QWidget* parent = nullptr);
    ~DWToolbar() override;

    // The owner's settings, read by OpenControl and the drawing.
    bool Customizable = true;
    bool UseWindowToolbarButton = true;
    bool DragReorder = true;
    bool UseAquaSkin = true;
    int StartDisplayMode = 0;
    QColor BackColor = QColor(0xFF, 0xFF, 0xFF);
    bool HasBackColor = false;
    bool TileSkin = false;
    QImage Skin;
    QColor TextColor = QColor(0, 0, 0);
    QString TextFont = QStringLiteral("System");
    int TextSize = 11;
    bool TextBold = false;

    // The font that captions are drawn with, from TextFont, TextSize and TextBold.
    QFont CaptionFont() const;

    // The control's open handler: start mode, skin, the Open signal, the title-bar button, the start
    // mode again. Runs once; the first show runs it when the owner has not.
    void OpenControl();
    bool IsOpen() const { return m_opened; }

    // The item list; the toolbar shares ownership with whoever else keeps an item.
    void AddItem(std::shared_ptr<DWToolBarItem> item);
    // index from 0 to Count; others are refused.
    void InsertItem(int index, std::shared_ptr<DWToolBarItem> item);
    void RemoveItem(int index);
    void RemoveItem(const DWToolBarItem* item);
    void DeleteAllItems();
    DWToolBarItem* Item(int index) const;
    int Count() const { return static_cast<int>(Items.size()); }
    int IndexOf(const DWToolBarItem* item) const;
    // The first item whose Caption equals caption (letter case ignored).
    int IndexOf(const QString& caption) const;
    // The first item with that Name; -1 when none.
    int IndexOfName(const QString& name) const;
    DWToolBarItem* ItemNamed(const QString& name) const;
    // Moves one item (no exchange): from outside the list does nothing; to is held to the list.
    // Marks the order as changed; does not redraw.
    void SwapItemPositions(int from, int to);
    void ClearFocusFromItems();
    // Redraws at once.
    void Update();

    // Layout, in control pixels; the first item starts at x = 13.
    int BarWidth() const;
    int LastVisibleItem() const;
    int ItemAtX(int x) const;
    bool isChevronClick(int x, int y) const;

    int Mode() const { return pMode; }
    // Refused unless Customizable or let through by the toolbar itself (start mode, Hide, Show, menu).
    void SetMode(int value);
    void Hide();
    void Show();
    void Toggle();
    // The mode that Hide saved; -1 when none.
    int LastMode() const { return pSavedMode; }

    // Menus; each returns after the choice has been handled.
    void ShowModeMenu();
    void OpenMenuFor(DWToolBarItem* item, const QString& rows);
    // The keyboard's press of an enabled item, as a click on it; its menu opens under the item.
    // False when there is no such item.
    bool Press(int index);
    void MenuAction(const QString& choice, DWToolbarSupportMenu* menu) override;

    void DrawTo(QPainter& g);
    void SetAquaSkin();

    // The framework's mouse events of the control.
    void MouseDown(int x, int y, bool contextual);
    void MouseDrag(int x, int y);
    void MouseUp(int x, int y);

    // Keeps the window's top-left corner for anchor 0; see DWWindowResize.
    static void SmoothResizeWindow(QWidget* w, int newWidth, int newHeight, int anchor);

    // Working state, for observers.
    int PressedItem() const { return ItemPressed; }
    int DraggedItem() const { return DragElement; }
    bool IsReordering() const { return Reordering; }
    bool ReorderPending() const { return TriggerReorderEvent; }
    const QStringList& HiddenItemCaptions() const { return HiddenMenuStrings; }
    const QImage& Chevron() const { return chev; }
    const DWToolbarSupportMenu* ContextMenu() const { return contextMenu.get(); }
    const DWToolbarSupportMenu* HiddenItemsMenu() const { return HiddenItemsListMenu.get(); }
    int UpdateCount() const { return m_updates; }

signals:
    void Action(int index, DWToolBarItem* item);
    void Open();
    void Reordered();
    // A key typed while the toolbar has the focus.
    void KeyDown(const QString& key);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void ShowHiddenItemsMenu();
    void MoveAllControlsTop(int delta);
    void setOwnHeight(int h);

    std::vector<std::shared_ptr<DWToolBarItem>> Items;
    int ItemPressed = -1;
    int pMode = 0;
    int DragElement = -1;
    int SwappedTemp = -1;
    std::unique_ptr<DWToolbarSupportMenu> contextMenu;
    DWToolBarItem* MenuChoiceTarget = nullptr;
    int AntiBounce = 0;
    bool SkipUpdate = false;
    int DragX = 0;
    int DragY = 0;
    int ClickX = 0;
    int ClickY = 0;
    bool Reordering = false;
    bool draglock = false;
    int elex = -1;
    QImage chev;
    std::unique_ptr<DWToolbarSupportMenu> HiddenItemsListMenu;
    QStringList HiddenMenuStrings;
    std::vector<DWToolbarSupportMenu::RowLook> HiddenMenuLooks;
    bool TriggerReorderEvent = false;
    int pSavedMode = -1;
    bool internalModeChange = true;

    bool m_opened = false;
    int m_updates = 0;
};
