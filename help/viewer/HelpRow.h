#pragma once
#include <QString>

// One row of the contents, index or search list: the shown text and its hidden cells.
struct HelpRow {
    QString text;   // cell 0, shown
    QString path;   // cell 1: the element's path in its file ("helpbook/chapter[1]/page[2]")
    QString kind;   // cell 2: "chapter", "page" or "topic"
    QString source; // cell 3: the link target
    bool operator==(const HelpRow&) const = default;
};
