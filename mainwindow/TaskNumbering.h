#pragma once
#include <QString>
#include <QStringList>

// Dotted references and node captions of the task tree, and the rows of the toolbar's Size menu.
class TaskNumbering {
public:
    // The reference of the root at position (from 0): "1", "2", ...
    static QString RootReference(int position);
    // The reference of the child at position (from 0) under a parent: "2.1", "2.10", ...
    static QString ChildReference(const QString& parentReference, int position);
    // A node's caption: the reference, one blank and the name, also when the name is empty.
    static QString Caption(const QString& reference, const QString& name);

    // True when a stored text is the styled-text XML rather than a legacy text with a style field.
    static bool IsStyledTextXML(const QString& text);

    // "9", "10", "12", "14", "18", "24", "36".
    static const QStringList& SizeMenuRows();
    // The row of a size in the Size menu; a size the menu does not offer gives row 0.
    static int SizeMenuRow(int size);
};
