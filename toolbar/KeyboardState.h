#pragma once
#include <Qt>
#include <functional>

// The modifier keys as the toolbar's handlers read them, at the moment they ask rather than from the
// event: Command is Ctrl and Option is Alt. Tests replace the source to hold keys down.
class KeyboardState {
public:
    using Source = std::function<Qt::KeyboardModifiers()>;

    static bool CommandKey();
    static bool OptionKey();
    // An empty source goes back to the live keyboard; returns the previous source.
    static Source SetSource(Source source);
};
