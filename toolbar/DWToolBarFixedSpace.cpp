/*
 * Provides a narrow gap of set width that names its size in its caption and answers clicks itself,
 * so the toolbar does not report them.
 */
#include "DWToolBarFixedSpace.h"
#include "DWToolbar.h"
#include "DWToolbarLocalization.h"
#include "ToolbarItemPreview.h"

#include <QPainter>

DWToolBarFixedSpace::DWToolBarFixedSpace(int width) : DWToolBarItem(NoDefaultIcon{}) {
    // Going through SetWidth applies the cap at construction too: 20 becomes 8.
    SetWidth(width);
    picon = ToolbarItemPreview::Lines({{{3, 8}, {13, 8}}, {{3, 5}, {3, 11}}, {{13, 5}, {13, 11}}});
}

QString DWToolBarFixedSpace::Caption() const {
    return QStringLiteral("(") + DWToolbarLocalization::lang_FixedSpace() + QStringLiteral(" : ") +
           QString::number(pWidth) + QStringLiteral(" px)");
}

int DWToolBarFixedSpace::Height() const {
    // Zero height makes the base class's DragImage return a null picture.
    return 0;
}

void DWToolBarFixedSpace::SetWidth(int value) {
    pWidth = std::min(value, 8);
}

QImage DWToolBarFixedSpace::PreviewIcon(bool) {
    return picon;
}

bool DWToolBarFixedSpace::Action() {
    return true;
}

void DWToolBarFixedSpace::Paint(QPainter& g, int x, int y, bool, int, bool reordering) {
    if (reordering && Parent())
        ToolbarItemPreview::SpaceOutline(g, x, y, pWidth, Parent()->height());
}
