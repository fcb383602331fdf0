/*
 * Reads the index topics into rows, numbering them from 1 in their paths, and finds the first
 * caption with a given beginning.
 */
#include "help/viewer/HelpIndex.h"

QList<HelpRow> HelpIndex::Topics() const {
    QList<HelpRow> rows;
    if (!m_file.IsLoaded())
        return rows;
    int k = 0;
    for (QDomElement t = m_file.Root().firstChildElement(QStringLiteral("topic")); !t.isNull();
         t = t.nextSiblingElement(QStringLiteral("topic")))
        rows.append({t.attribute(QStringLiteral("name")), QStringLiteral("helpindex/topic[%1]").arg(++k),
                     QStringLiteral("topic"), t.attribute(QStringLiteral("source"))});
    return rows;
}

int HelpIndex::FirstPrefixRow(const QStringList& captions, const QString& text) {
    // A caption shorter than the text cannot match; an empty text matches row 0 if there is one.
    for (int i = 0; i < captions.size(); ++i)
        if (captions[i].left(text.size()).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
