/*
 * Maps a dialog's key press to one of two callbacks and reports whether the key was used.
 */
#include "users/DialogKeys.h"

#include <QKeyEvent>

bool HandleDialogKey(const QKeyEvent* e, const std::function<void()>& confirm, const std::function<void()>& cancel) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        confirm();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    return false;
}
