#pragma once
#include <QList>

// The scroll offsets of the sheets a page of the given height is printed on.
class HelpPrintPlan {
public:
    // Empty for a printable height of zero or less, which would never end.
    static QList<int> Offsets(int pageHeight, int printableHeight);
};
