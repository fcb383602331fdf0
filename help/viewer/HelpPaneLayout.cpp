/*
 * Computes control positions from the divider position p and window width w by plain arithmetic,
 * touching no widgets.
 */
#include "help/viewer/HelpPaneLayout.h"

int HelpPaneLayout::Divider(int x, int w) {
    // In a window 1000 wide, 500 stays, 100 becomes 240 and 900 becomes 800.
    if (240 < x && x < w - 200)
        return x;
    if (x <= 240)
        return 240;
    return w - 200;
}

HelpPaneLayout HelpPaneLayout::For(int p, int w) {
    HelpPaneLayout l{};
    l.helpListWidth = p + 1;
    l.searchFieldWidth = p - 90;
    l.searchBtnLeft = p - 80;
    l.searchListWidth = p + 1;
    l.indexListWidth = p + 1;
    l.indexFieldWidth = p - 5;
    l.helpTabsWidth = p + 2;
    l.vertGrabberLeft = p + 3;
    l.btnContentsWidth = p / 3;
    l.btnIndexLeft = l.btnContentsWidth;
    l.btnIndexWidth = l.btnContentsWidth;
    l.btnSearchLeft = l.btnContentsWidth + l.btnIndexWidth;
    // The last button takes the remainder of the division: p = 250 gives widths 83, 83 and 84.
    l.btnSearchWidth = p - (l.btnContentsWidth + l.btnIndexWidth);
    l.statusLabelLeft = p + 13;
    l.statusLabelWidth = w - (p + 29);
    l.helpViewLeft = p + 9;
    l.helpViewWidth = w - (p + 25);
    l.btnBackLeft = p + 15;
    l.btnNextLeft = p + 45;
    l.btnHomeLeft = p + 75;
    l.btnPrintLeft = p + 106;
    return l;
}

bool HelpPaneLayout::InGrabZone(int x, int y, int helpListWidth, int helpViewLeft, int helpListTop, int windowHeight) {
    // With the values from For, this is the strip from p + 1 to p + 8.
    return x > helpListWidth - 1 && x < helpViewLeft && y > helpListTop && y < windowHeight;
}
