/*
 * Turns positions counted from 0 into dotted references counted from 1, joins them with names, and
 * answers small questions about text format and font sizes. The functions depend on their
 * arguments alone.
 */
#include "mainwindow/TaskNumbering.h"

QString TaskNumbering::RootReference(int position) {
    return QString::number(position + 1);
}

// Levels nest by repeated calls: under "2.10", position 0 gives "2.10.1".
QString TaskNumbering::ChildReference(const QString& parentReference, int position) {
    return parentReference + QLatin1Char('.') + QString::number(position + 1);
}

QString TaskNumbering::Caption(const QString& reference, const QString& name) {
    // Made once per task when a project opens: one allocation, not one per part.
    QString caption;
    // For "2.1" and "Plan" this reserves 3 + 1 + 4 = 8 characters.
    caption.reserve(reference.size() + 1 + name.size());
    return caption.append(reference).append(QLatin1Char(' ')).append(name);
}

// The declaration must be the very first characters, in lower case; a leading blank makes the
// answer false.
bool TaskNumbering::IsStyledTextXML(const QString& text) {
    return text.startsWith(QLatin1String("<?xml"));
}

const QStringList& TaskNumbering::SizeMenuRows() {
    static const QStringList rows{QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("12"),
                                  QStringLiteral("14"), QStringLiteral("18"), QStringLiteral("24"),
                                  QStringLiteral("36")};
    return rows;
}

// 12 is found as "12" at row 2. 11 is not found, and the -1 becomes row 0, the same as for 9.
int TaskNumbering::SizeMenuRow(int size) {
    const int row = int(SizeMenuRows().indexOf(QString::number(size)));
    return row < 0 ? 0 : row;
}
