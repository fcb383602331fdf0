#pragma once
#include <QList>

// The sheets a page of the given height is printed on. A sheet ends where the next sheet's first line
// starts, so each line of text prints whole on one sheet; a line taller than a sheet is cut.
class HelpPrintPlan {
public:
    struct Span {
        int top = 0, bottom = 0; // page pixels, bottom outside
        bool operator==(const Span&) const = default;
    };
    // Empty for a printable height of zero or less, which would never end. lines: the page's lines of
    // text, in any order.
    static QList<Span> Sheets(int pageHeight, int printableHeight, const QList<Span>& lines = {});
};
