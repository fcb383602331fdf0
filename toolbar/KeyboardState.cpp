/*
 * Reads the modifier keys through one replaceable source, which both key queries share.
 */
#include "KeyboardState.h"

#include <QGuiApplication>

namespace {
KeyboardState::Source& source() {
    static KeyboardState::Source s;
    return s;
}

Qt::KeyboardModifiers current() {
    // queryKeyboardModifiers asks the window system for the state now, while keyboardModifiers
    // would give the state as of the last event received.
    return source() ? source()() : QGuiApplication::queryKeyboardModifiers();
}
} // namespace

bool KeyboardState::CommandKey() {
    return current().testFlag(Qt::ControlModifier);
}

bool KeyboardState::OptionKey() {
    return current().testFlag(Qt::AltModifier);
}

KeyboardState::Source KeyboardState::SetSource(Source s) {
    Source previous = std::move(source());
    source() = std::move(s);
    return previous;
}
