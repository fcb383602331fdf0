#pragma once
#include <QContextMenuEvent>
#include <QKeyEvent>

// The keyboard's way to a contextual menu: the Menu key or Shift+F10, as a key press or as the
// context-menu event the platform makes of it. The menus open for the selected task or tab.
inline bool IsContextMenuKey(const QEvent* e) {
    if (e->type() == QEvent::ContextMenu)
        return static_cast<const QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Keyboard;
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<const QKeyEvent*>(e);
    return k->key() == Qt::Key_Menu || (k->key() == Qt::Key_F10 && k->modifiers() == Qt::ShiftModifier);
}
