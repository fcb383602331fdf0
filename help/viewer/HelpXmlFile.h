#pragma once
#include <QDomDocument>
#include <QDomElement>
#include <QString>

// A contents or index file read into a document, and the element paths its list rows keep.
class HelpXmlFile {
public:
    enum class Status { Ok, Missing, Malformed };

    Status Load(const QString& file);
    bool IsLoaded() const { return !m_doc.isNull() && !m_doc.documentElement().isNull(); }
    QDomElement Root() const { return m_doc.documentElement(); }
    // The element at a path of the form "root/name[k]/name[k]"; null when none is there.
    QDomElement Resolve(const QString& path) const;

private:
    QDomDocument m_doc;
};
