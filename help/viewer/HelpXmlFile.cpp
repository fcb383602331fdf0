/*
 * Reads an XML file into a document and finds elements in it by path, going down one level for
 * each step.
 */
#include "help/viewer/HelpXmlFile.h"

#include <QFile>
#include <QRegularExpression>

HelpXmlFile::Status HelpXmlFile::Load(const QString& file) {
    // Cleared first and set again only after a full parse, so a failed load leaves no earlier file
    // behind.
    m_doc = QDomDocument();
    QFile f(file);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return Status::Missing;
    QDomDocument doc;
    if (!doc.setContent(&f) || doc.documentElement().isNull())
        return Status::Malformed;
    m_doc = doc;
    return Status::Ok;
}

QDomElement HelpXmlFile::Resolve(const QString& path) const {
    static const QRegularExpression step(QStringLiteral("^([^\\[\\]]+)(?:\\[(\\d+)\\])?$"));
    const QStringList steps = path.split(u'/');
    QDomElement at = Root();
    if (steps.isEmpty() || at.isNull())
        return QDomElement();
    for (int i = 0; i < steps.size(); ++i) {
        const QRegularExpressionMatch m = step.match(steps[i]);
        if (!m.hasMatch())
            return QDomElement();
        const QString name = m.captured(1);
        // Counting starts at 1 and a step without brackets means the first, so "page" equals
        // "page[1]" and "page[0]" finds nothing.
        const int k = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
        if (i == 0) {
            // The first step names the root itself, so it is checked but nothing is descended.
            if (at.tagName() != name || k != 1)
                return QDomElement();
            continue;
        }
        QDomElement found;
        int seen = 0;
        // Only children with this name are counted: for "page[2]", a chapter between two pages
        // does not matter.
        for (QDomElement c = at.firstChildElement(name); !c.isNull(); c = c.nextSiblingElement(name))
            if (++seen == k) {
                found = c;
                break;
            }
        if (found.isNull())
            return QDomElement();
        at = found;
    }
    return at;
}
