#pragma once

// Where the viewer's controls go for a divider position: the release of a divider drag.
struct HelpPaneLayout {
    int helpListWidth, searchFieldWidth, searchBtnLeft, searchListWidth, indexListWidth, indexFieldWidth;
    int helpTabsWidth, vertGrabberLeft, btnContentsWidth, btnIndexLeft, btnIndexWidth, btnSearchLeft;
    int btnSearchWidth, statusLabelLeft, statusLabelWidth, helpViewLeft, helpViewWidth;
    int btnBackLeft, btnNextLeft, btnHomeLeft, btnPrintLeft;

    // The divider for a release at x in a window w wide.
    static int Divider(int x, int w);
    static HelpPaneLayout For(int p, int w);
    static bool InGrabZone(int x, int y, int helpListWidth, int helpViewLeft, int helpListTop, int windowHeight);
};
