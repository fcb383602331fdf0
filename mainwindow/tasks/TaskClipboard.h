#pragma once
#include <QString>

// The announcement of a copied task on the system clipboard: raw data of type "tvnode" holding the
// node's caption. Paste needs it and a task copied in the same window; the data itself is not read.
class TaskClipboard {
public:
    static QString DataType() { return QStringLiteral("tvnode"); }
    static void Put(const QString& caption);
    static bool HasTask();
};
