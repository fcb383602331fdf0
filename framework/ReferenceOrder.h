#pragma once
#include <QString>

namespace fw {

// The one order of task references: segment by segment, digits by their value, so 2 comes
// before 10 and 1.2 before 1.10, and a task directly before its own subtasks (9, 9.1, 9.9.9, 10).
// A segment that is not a number sorts after the numbers of its level, by text ignoring case.
// Texts that differ only in leading zeros ("01" and "1") fall back to text order, so the order is
// total and stable for every stored value.
int ReferenceCompare(const QString& a, const QString& b); // <0, 0, >0
bool ReferenceLess(const QString& a, const QString& b);

// The reference of the level above ("" for a top-level reference), and the number of levels.
QString ParentReference(const QString& reference);
int ReferenceDepth(const QString& reference);

} // namespace fw
