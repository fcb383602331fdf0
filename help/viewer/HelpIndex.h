#pragma once
#include "help/viewer/HelpRow.h"
#include "help/viewer/HelpXmlFile.h"

#include <QList>
#include <QStringList>

// The index file "qmindex.xml": one row per "topic" child of its root, in file order.
class HelpIndex {
public:
    HelpXmlFile::Status Load(const QString& file) { return m_file.Load(file); }
    QList<HelpRow> Topics() const;
    // The first caption that begins with the text, letter case ignored; -1 when none does.
    static int FirstPrefixRow(const QStringList& captions, const QString& text);

    static constexpr const char* kFileName = "qmindex.xml";

private:
    HelpXmlFile m_file;
};
