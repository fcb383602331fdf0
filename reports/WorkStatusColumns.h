#pragma once
#include <QString>

class QPaintDevice;
class QTextDocument;

// The Work Status report's task lines in two columns, as a reader expects them: the reference on the
// left, and beside it the task's name, wrapped within its column, with the assignment on a line of its
// own under the name. Tabs alone pushed the assignment wherever the name happened to end.
namespace WorkStatusColumns {

// Lays out every task line of the document; a device gives the measures of a print. In the document
// the tab that ends the name is a line separator; Text gives it back.
void LayOut(QTextDocument& document, const QPaintDevice* device = nullptr);

// The report's text of a task line laid out: the separator before the assignment a tab again.
QString Text(const QString& paragraph);

// Whether a paragraph of the report text is a task line, and where its name ends: the first of the
// two tabs before "Assigned to: " (-1 when it is no task line).
qsizetype NameEnd(const QString& paragraph);

} // namespace WorkStatusColumns
