/*
 * Each setter stores its value unclamped before notifying, so a listener that reads the progress
 * back sees the new state.
 */
#include "replica/ReplicaProgress.h"

void ReplicaProgress::SetMaximum(int maximum) {
    m_maximum = maximum;
    changed(false);
}

void ReplicaProgress::SetValue(int value) {
    m_value = value;
    changed(false);
}

void ReplicaProgress::SetEnabled(bool enabled) {
    m_enabled = enabled;
    changed(false);
}

void ReplicaProgress::Refresh() {
    changed(true);
}

void ReplicaProgress::changed(bool redraw) {
    // Calling an empty std::function would throw, so a run without a listener passes silently.
    if (m_changed)
        m_changed(redraw);
}
