#pragma once
#include <functional>

class QKeyEvent;

// The keys of the user dialogs: Return or Enter runs confirm, Escape runs cancel. False for any
// other key, which the window then handles as usual.
bool HandleDialogKey(const QKeyEvent* e, const std::function<void()>& confirm, const std::function<void()>& cancel);
