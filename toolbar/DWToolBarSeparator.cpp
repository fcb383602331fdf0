/*
 * Draws a dotted vertical rule into a toolbar slot of fixed width, taking its height from the
 * toolbar, or 0 while it has no parent.
 */
#include "DWToolBarSeparator.h"
#include "DWToolbar.h"
#include "DWToolbarLocalization.h"
#include "ToolbarItemPreview.h"

#include <QPainter>

DWToolBarSeparator::DWToolBarSeparator() : DWToolBarItem(NoDefaultIcon{}) {
    picon = ToolbarItemPreview::Dots();
}

QString DWToolBarSeparator::Caption() const {
    return DWToolbarLocalization::lang_Separator();
}

int DWToolBarSeparator::Height() const {
    return Parent() ? Parent()->height() : 0;
}

int DWToolBarSeparator::Width(int) {
    return 9;
}

QImage DWToolBarSeparator::PreviewIcon(bool) {
    return picon;
}

bool DWToolBarSeparator::Action() {
    return true;
}

void DWToolBarSeparator::Paint(QPainter& g, int x, int y, bool, int mode, bool) {
    const int c = x + static_cast<int>(Width(mode) / 2.0);
    const int gh = g.device() ? g.device()->height() : 0;
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    // On a device 56 pixels high with y at 0, the dark dots run from 2 to 52 in steps of two, each
    // with a grey one diagonally below it.
    for (int i = y + 2; i <= gh - 4; i += 2) {
        g.setPen(QColor(0, 0, 0));
        g.drawPoint(c, i);
        g.setPen(QColor(0xB0, 0xB0, 0xB0));
        g.drawPoint(c + 1, i + 1);
    }
    g.restore();
}
