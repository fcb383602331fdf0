/*
 * Cuts a page into sheets from the top down, pulling each break up until it crosses no line of
 * text.
 */
#include "help/viewer/HelpPrintPlan.h"

#include <algorithm>

QList<HelpPrintPlan::Span> HelpPrintPlan::Sheets(int pageHeight, int printableHeight, const QList<Span>& lines) {
    QList<Span> sheets;
    if (printableHeight <= 0)
        return sheets;
    int top = 0;
    for (;;) {
        if (pageHeight - top <= printableHeight) {
            sheets.append({top, top + printableHeight});
            return sheets;
        }
        // Up to the top of every line the break would cut, until it cuts none.
        int end = top + printableHeight;
        for (bool moved = true; moved;) {
            moved = false;
            // Lines starting at top are left alone, so end stays below top and the outer loop
            // advances. With top 0 and height 100, a line from 90 to 110 moves end to 90.
            for (const Span& line : lines)
                if (line.top > top && line.top < end && line.bottom > end) {
                    end = line.top;
                    moved = true;
                }
        }
        sheets.append({top, end});
        top = end;
    }
}
