#pragma once

class QProgressBar;
class ReplicaProgress;

// The replica window's bar, showing a create or merge run's progress. Some copy stages ask for a
// redraw at once after every row; the bar is then painted only when what it shows moved on by a
// step (a hundredth of its measure, as the merge steps), so a stage of many rows paints no more
// often than a short one.
class ReplicaProgressBar {
public:
    explicit ReplicaProgressBar(QProgressBar* bar = nullptr) : m_bar(bar) {}

    void Show(const ReplicaProgress& progress, bool redraw);

    // The step a bar of this measure shows for the value: 0 to 100.
    static int ShownStep(int value, int maximum);

private:
    QProgressBar* m_bar; // the window's own, which outlives this
    int m_paintedStep = -1;
};
