#pragma once
#include "help/viewer/HelpRow.h"
#include "help/viewer/HelpXmlFile.h"

#include <QList>
#include <QStringList>
#include <optional>

// The contents file "qmtoc.xml": the rows of its top level and of each chapter, the chain of
// names down to a page, and the search over its pages.
class HelpContents {
public:
    HelpXmlFile::Status Load(const QString& file) { return m_file.Load(file); }
    bool IsLoaded() const { return m_file.IsLoaded(); }

    QList<HelpRow> TopLevel() const;
    // Nothing when the path finds no element.
    std::optional<QList<HelpRow>> Children(const QString& path) const;
    // The "name"s from the top-level chapter down to the first page whose "source" is the path
    // relative to the help folder; empty when no page has it.
    QStringList ChainFor(const QString& source) const;
    // Pages at any depth whose "name", "key" or "desc" holds the text, letter case ignored.
    QList<HelpRow> Search(const QString& text) const;

    static constexpr const char* kFileName = "qmtoc.xml";

private:
    static QList<HelpRow> rowsOf(const QDomElement& parent, const QString& path);
    HelpXmlFile m_file;
};
