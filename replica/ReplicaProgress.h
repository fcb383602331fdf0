#pragma once
#include <functional>

// The replica window's progress bar as the create and merge runs drive it, kept apart from the
// widget so the runs stay below the window. The window mirrors every change into its bar.
class ReplicaProgress {
public:
    int Maximum() const { return m_maximum; }
    int Value() const { return m_value; }
    bool Enabled() const { return m_enabled; }

    void SetMaximum(int maximum);
    void SetValue(int value);
    void SetEnabled(bool enabled);
    // Asks for an immediate redraw of the bar.
    void Refresh();

    // Runs after every change; redraw tells a Refresh from a plain change.
    void OnChange(std::function<void(bool redraw)> changed) { m_changed = std::move(changed); }

private:
    void changed(bool redraw);

    int m_maximum = 100;
    int m_value = 0;
    bool m_enabled = true;
    std::function<void(bool)> m_changed;
};
