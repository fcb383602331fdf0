/*
 * Turns the XML tree of the contents file into rows for a list, one level at a time. Each chapter
 * or page row carries a path that Children can resolve again, so a caller descends by handing back
 * the path of a row it was given. ChainFor and Search instead run over the pages of the whole
 * document, in document order, and give nothing while no file is loaded.
 */
#include "help/viewer/HelpContents.h"

// Chapters and pages are counted separately, from 1, so a number is the position among siblings of
// the same tag. Under "helpbook", the children chapter, page, chapter become
// "helpbook/chapter[1]", "helpbook/page[1]" and "helpbook/chapter[2]". Elements with other tags
// give no row and use up no number.
QList<HelpRow> HelpContents::rowsOf(const QDomElement& parent, const QString& path) {
    QList<HelpRow> rows;
    int chapters = 0;
    int pages = 0;
    for (QDomElement c = parent.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (c.tagName() == u"chapter")
            rows.append({c.attribute(QStringLiteral("name")), path + QStringLiteral("/chapter[%1]").arg(++chapters),
                         QStringLiteral("chapter"), QString()});
        else if (c.tagName() == u"page")
            rows.append({c.attribute(QStringLiteral("name")), path + QStringLiteral("/page[%1]").arg(++pages),
                         QStringLiteral("page"), c.attribute(QStringLiteral("source"))});
    }
    return rows;
}

QList<HelpRow> HelpContents::TopLevel() const {
    if (!IsLoaded())
        return {};
    // The rows' paths name the root "helpbook", as the file's format has it.
    return rowsOf(m_file.Root(), QStringLiteral("helpbook"));
}

std::optional<QList<HelpRow>> HelpContents::Children(const QString& path) const {
    const QDomElement e = m_file.Resolve(path);
    // An element without chapters or pages gives an empty list instead, so callers can tell the
    // two cases apart.
    if (e.isNull())
        return std::nullopt;
    return rowsOf(e, path);
}

QStringList HelpContents::ChainFor(const QString& source) const {
    if (!IsLoaded())
        return {};
    const QDomNodeList pages = m_file.Root().ownerDocument().elementsByTagName(QStringLiteral("page"));
    for (int i = 0; i < pages.size(); ++i) {
        QDomElement e = pages.at(i).toElement();
        if (e.attribute(QStringLiteral("source")) != source)
            continue;
        QStringList chain;
        // Climbs from the page to the root, prepending each name, so the outermost chapter ends up
        // first. The root's own name is left out.
        for (; !e.isNull() && e != m_file.Root(); e = e.parentNode().toElement())
            chain.prepend(e.attribute(QStringLiteral("name")));
        return chain;
    }
    return {};
}

QList<HelpRow> HelpContents::Search(const QString& text) const {
    QList<HelpRow> rows;
    if (!IsLoaded())
        return rows;
    const QDomNodeList pages = m_file.Root().ownerDocument().elementsByTagName(QStringLiteral("page"));
    for (int i = 0; i < pages.size(); ++i) {
        const QDomElement e = pages.at(i).toElement();
        const auto holds = [&](const char* attr) {
            return e.attribute(QLatin1String(attr)).contains(text, Qt::CaseInsensitive);
        };
        // An empty text is contained in every attribute, so it lists all pages. The path stays
        // empty: these rows lead to their page by source alone.
        if (holds("name") || holds("key") || holds("desc"))
            rows.append({e.attribute(QStringLiteral("name")), QString(), QStringLiteral("page"),
                         e.attribute(QStringLiteral("source"))});
    }
    return rows;
}
