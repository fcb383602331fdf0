#include "framework/TabOrder.h"

#include <QWidget>
#include <algorithm>

namespace fw {
namespace {

// A control's extent along one axis, a few pixels in from each edge so that neighbours that touch or
// overlap by a hair still leave a gap between them.
struct Span {
    int start, end;
};

Span spanOf(const QRect& r, bool vertical) {
    const int start = vertical ? r.top() : r.left();
    const int length = vertical ? r.height() : r.width();
    const int inset = std::min(3, length / 4);
    return {start + inset, start + length - inset};
}

void cut(const QList<QRect>& rects, QList<int> group, QList<int>& out) {
    if (group.size() > 1) {
        for (const bool vertical : {true, false}) {
            std::stable_sort(group.begin(), group.end(), [&](int a, int b) {
                return spanOf(rects[a], vertical).start < spanOf(rects[b], vertical).start;
            });
            QList<QList<int>> bands;
            int bandEnd = 0;
            for (int i : std::as_const(group)) {
                const Span s = spanOf(rects[i], vertical);
                if (bands.isEmpty() || s.start >= bandEnd) {
                    bands.append(QList<int>());
                    bandEnd = s.end;
                }
                bands.last().append(i);
                bandEnd = std::max(bandEnd, s.end);
            }
            if (bands.size() > 1) {
                for (const QList<int>& band : std::as_const(bands))
                    cut(rects, band, out);
                return;
            }
        }
        std::stable_sort(group.begin(), group.end(), [&](int a, int b) {
            return std::pair(rects[a].top(), rects[a].left()) < std::pair(rects[b].top(), rects[b].left());
        });
    }
    out << group;
}

} // namespace

QList<int> ReadingOrder(const QList<QRect>& rects) {
    QList<int> all;
    for (int i = 0; i < rects.size(); ++i)
        all << i;
    QList<int> out;
    cut(rects, all, out);
    return out;
}

namespace {

// A control that hands its focus to a part of its own (a date field its inner edit) moves in the Tab
// order together with its parts.
bool passesFocusInward(const QWidget* w) {
    return w->focusProxy() && w->isAncestorOf(w->focusProxy());
}

bool isTabStop(const QWidget* w, const QWidget* window) {
    if (w->window() != window || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
        return false;
    if (w->focusProxy() && !passesFocusInward(w))
        return false; // a part of a combo box or a spin box: the box is the stop
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (passesFocusInward(p))
            return false;
    return true;
}

} // namespace

void OrderTabsByReading(QWidget* window) {
    // The stops in their present order, so that a group no gap divides keeps it.
    QList<QWidget*> stops;
    QList<QRect> rects;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!isTabStop(w, window))
            continue;
        stops << w;
        rects << QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    }
    const QList<int> order = ReadingOrder(rects);
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(stops[order[i - 1]], stops[order[i]]);
}

} // namespace fw
