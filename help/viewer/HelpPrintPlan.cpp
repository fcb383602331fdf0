#include "help/viewer/HelpPrintPlan.h"

QList<int> HelpPrintPlan::Offsets(int pageHeight, int printableHeight) {
    QList<int> offsets;
    if (printableHeight <= 0)
        return offsets;
    int remaining = pageHeight;
    int offset = 0;
    for (;;) {
        offsets.append(offset);
        if (printableHeight < remaining) {
            remaining -= printableHeight;
            offset += printableHeight;
        } else
            break;
    }
    return offsets;
}
