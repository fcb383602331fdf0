/*
 * Orders dotted references such as 1.10.2 and takes them apart at their dots. ReferenceCompare
 * walks both texts in step, lets compareSegments decide each pair, and compares the whole texts
 * only when every segment ties.
 */
#include "ReferenceOrder.h"

#include "Text.h"

namespace fw {

namespace {

// Only ASCII digits count, and an empty segment is no number, so it sorts with the texts.
bool allDigits(QStringView s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Numbers of any length compare by value: without leading zeros, the longer one is larger.
int compareNumbers(QStringView a, QStringView b) {
    // Stopping at one character keeps a zero: "000" becomes "0", not an empty text.
    while (a.size() > 1 && a.front() == u'0')
        a = a.mid(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.mid(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int compareSegments(QStringView a, QStringView b) {
    const bool na = allDigits(a), nb = allDigits(b);
    if (na && nb)
        return compareNumbers(a, b);
    if (na != nb)
        return na ? -1 : 1;
    return a.compare(b, Qt::CaseInsensitive);
}

} // namespace

// For "1.2" and "1.10" the first segments tie, then 2 has fewer digits than 10, so the result is
// -1.
int ReferenceCompare(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    for (;;) {
        qsizetype ei = a.indexOf(u'.', i), ej = b.indexOf(u'.', j);
        if (ei < 0)
            ei = a.size();
        if (ej < 0)
            ej = b.size();
        const int c = compareSegments(QStringView(a).mid(i, ei - i), QStringView(b).mid(j, ej - j));
        if (c != 0)
            return c;
        const bool endA = ei == a.size(), endB = ej == b.size();
        if (endA || endB) {
            if (endA && endB)
                break;
            return endA ? -1 : 1; // a task before its subtasks
        }
        i = ei + 1;
        j = ej + 1;
    }
    // "01" and "1" tie segment by segment and are decided here. The last comparison is exact, so 0
    // comes back only for identical texts.
    const int c = TextCompare(a, b);
    return c != 0 ? c : a.compare(b);
}

bool ReferenceLess(const QString& a, const QString& b) {
    return ReferenceCompare(a, b) < 0;
}

QString ParentReference(const QString& reference) {
    const qsizetype dot = reference.lastIndexOf(u'.');
    return dot < 0 ? QString() : reference.left(dot);
}

// Counts dots, so "1.2.3" gives 3 and an empty reference gives 1.
int ReferenceDepth(const QString& reference) {
    return int(reference.count(u'.')) + 1;
}

} // namespace fw
