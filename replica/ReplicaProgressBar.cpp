#include "replica/ReplicaProgressBar.h"

#include "replica/ReplicaProgress.h"

#include <QProgressBar>
#include <algorithm>

int ReplicaProgressBar::ShownStep(int value, int maximum) {
    if (maximum <= 0)
        return value > 0 ? 100 : 0;
    return int(qint64(std::clamp(value, 0, maximum)) * 100 / maximum);
}

void ReplicaProgressBar::Show(const ReplicaProgress& progress, bool redraw) {
    if (!m_bar)
        return;
    m_bar->setMaximum(std::max(0, progress.Maximum()));
    // A value past the maximum shows as a full bar rather than an empty one.
    m_bar->setValue(std::clamp(progress.Value(), 0, m_bar->maximum()));
    m_bar->setEnabled(progress.Enabled());
    if (!redraw)
        return;
    // A repaint at every row of a long stage took most of the run with the window on the screen.
    const int step = ShownStep(m_bar->value(), m_bar->maximum());
    if (step == m_paintedStep)
        return;
    m_paintedStep = step;
    m_bar->repaint();
}
