/*
 * Sizes a stretching gap by walking the toolbar's items and dividing the room they leave among the
 * dynamic spaces. Width stores its result through SetWidth, and Paint outlines that stored width,
 * so Width has to run before Paint for the outline to fit.
 */
#include "DWToolBarDynamicSpace.h"
#include "DWToolbar.h"
#include "DWToolbarLocalization.h"
#include "ToolbarItemPreview.h"

#include <QPainter>

DWToolBarDynamicSpace::DWToolBarDynamicSpace() : DWToolBarItem(NoDefaultIcon{}) {
    picon = ToolbarItemPreview::Lines(
        {{{3, 8}, {13, 8}}, {{3, 8}, {6, 5}}, {{3, 8}, {6, 11}}, {{10, 5}, {13, 8}}, {{10, 11}, {13, 8}}});
}

QString DWToolBarDynamicSpace::Caption() const {
    return QStringLiteral("(") + DWToolbarLocalization::lang_DynamicSpace() + QStringLiteral(")");
}

int DWToolBarDynamicSpace::Height() const {
    return Parent() ? Parent()->height() : 0;
}

int DWToolBarDynamicSpace::Width(int) {
    DWToolbar* tb = Parent();
    const int k = tb ? tb->IndexOf(this) : -1;
    int width = 0;
    if (k != -1) {
        const int n = tb->Count();
        const int m = tb->Mode();
        // Earlier dynamic spaces are asked, which ends because they only count this one. With a
        // bar of 300 and a button of 100, the first of two spaces gets 200 / 2 = 100 and the
        // second 300 - 200 = 100.
        int before = 0;
        for (int i = 0; i < k; ++i)
            before += tb->Item(i)->Width(m);
        int after = 0;
        int shares = 1;
        // Later dynamic spaces are counted, not asked: asking would recurse back here.
        for (int i = k + 1; i < n; ++i) {
            DWToolBarItem* it = tb->Item(i);
            if (dynamic_cast<DWToolBarDynamicSpace*>(it))
                ++shares;
            else
                after += it->Width(m);
        }
        // An overfull bar gives 0, not a negative width. Fractions are dropped: 101 over two
        // spaces gives 50, then 51.
        width = static_cast<int>(std::max(0, tb->BarWidth() - before - after) / static_cast<double>(shares));
    }
    SetWidth(width);
    return width;
}

QImage DWToolBarDynamicSpace::PreviewIcon(bool) {
    return picon;
}

bool DWToolBarDynamicSpace::Action() {
    return true;
}

void DWToolBarDynamicSpace::Paint(QPainter& g, int x, int y, bool, int, bool reordering) {
    if (reordering && Parent())
        ToolbarItemPreview::SpaceOutline(g, x, y, pWidth, Parent()->height());
}
