/*
 * Sorts links by kind and turns those that name files into paths below the help folder. List links
 * and page links are both decoded, split at "/" and walked one step at a time through child, and
 * the end point is handed out only if IsInside accepts it. ConvertIMG works on text alone: it
 * rewrites picture sources without checking that the files exist.
 */
#include "help/viewer/HelpLinks.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <optional>

namespace {

constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;

// One step's result: no reference at all, or a reference that may name nothing.
struct Ref {
    QString path;
    bool exists = false;
};

// Takes one step down. Stepping on from something missing or from a plain file gives no reference
// at all, while a name not found in a real folder gives a Ref with exists false, so the walk fails
// only at the next step.
std::optional<Ref> child(const Ref& in, const QString& name) {
    if (!in.exists || !QFileInfo(in.path).isDir())
        return std::nullopt;
    // Such names never reach the file system: they would leave the folder.
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'\\'))
        return Ref{QString(), false};
    const QString path = in.path + u'/' + name;
    return Ref{path, QFileInfo::exists(path)};
}

// Only the blank and "&" are decoded. Neither can form a "/" or "..", so decoding before the split
// adds no path steps.
QString decode(QString s) {
    s.replace(QLatin1String("%20"), QLatin1String(" "), CI);
    s.replace(QLatin1String("%26"), QLatin1String("&"), CI);
    return s;
}

} // namespace

HelpLinks::Kind HelpLinks::Classify(const QString& link) {
    if (link.startsWith(u'#'))
        return Kind::Fragment;
    // The order of the tests matters: a script link that contains "://" counts as Outside unless
    // it also holds a blank, which lets it through to the Script test.
    if ((link.contains(QLatin1String("://")) || link.startsWith(QLatin1String("mailto:"), CI)) && !link.contains(u' '))
        return Kind::Outside;
    if (link.contains(QLatin1String("QMScript:"), CI))
        return Kind::Script;
    return Kind::File;
}

QString HelpLinks::ScriptText(const QString& link) {
    QString s = link;
    // The prefix goes first, then the escapes, then the quotes: "QMScript:Go%20'a'" becomes Go
    // "a".
    s.remove(QLatin1String("QMScript:"), CI);
    s = decode(s);
    s.replace(u'\'', u'"');
    return s;
}

// Canonical paths have symbolic links and ".." resolved and are empty for what does not exist, so
// a missing file is never inside. The added "/" keeps "/help2" from passing as part of "/help".
bool HelpLinks::IsInside(const QString& path, const QString& folder) {
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString target = QFileInfo(path).canonicalFilePath();
    return !root.isEmpty() && !target.isEmpty() && (target == root || target.startsWith(root + u'/'));
}

HelpLinks::Resolved HelpLinks::ResolveListLink(const QString& link, const QString& helpFolder) {
    if (helpFolder.isEmpty())
        return {Walk::MissingStep, QString()};
    std::optional<Ref> at = Ref{QDir::cleanPath(helpFolder), QFileInfo(helpFolder).isDir()};
    for (const QString& part : decode(link).split(u'/')) {
        // MissingStep needs a further part after the failed step. With x absent, "x/p" ends as
        // NotFound, while "x/p/q" stops here.
        if (!at)
            return {Walk::MissingStep, QString()};
        at = child(*at, part);
    }
    if (!at || !at->exists || !IsInside(at->path, helpFolder))
        return {Walk::NotFound, QString()};
    return {Walk::Found, at->path};
}

QString HelpLinks::ResolvePageLink(const QString& link, const QString& baseFolder, const QString& helpFolder) {
    if (baseFolder.isEmpty() || helpFolder.isEmpty())
        return QString();
    // The climbs are counted and made first, then the rest is walked down: from "/h/a/b",
    // "../c/p.htm" starts at "/h/a" and goes on to "c" and "p.htm".
    const int ups = link.count(QLatin1String("../"));
    QString p = decode(link);
    p.remove(QLatin1String("../"));
    QString folder = QDir::cleanPath(baseFolder);
    for (int i = 0; i < ups; ++i)
        folder = QFileInfo(folder).path();
    // The start folder is checked before anything below it is looked up. The check after the walk
    // is still needed, because a symbolic link on the way down can lead out again.
    if (!IsInside(folder, helpFolder))
        return QString();
    std::optional<Ref> at = Ref{folder, QFileInfo(folder).isDir()};
    for (const QString& part : p.split(u'/')) {
        if (!at)
            return QString();
        at = child(*at, part);
    }
    if (!at || !at->exists || !IsInside(at->path, helpFolder))
        return QString();
    return at->path;
}

QString HelpLinks::RelativePath(const QString& path, const QString& helpFolder) {
    return QDir(helpFolder).relativeFilePath(path);
}

QString HelpLinks::HoverText(const QString& linkSource) {
    if (linkSource.compare(QLatin1String("nil"), CI) == 0)
        return QString();
    if (linkSource.contains(QLatin1String("://")))
        return linkSource;
    // 7 is the length of "mailto:"; text before and after it stays as it is.
    if (const int at = linkSource.indexOf(QLatin1String("mailto:"), 0, CI); at >= 0)
        return QString(linkSource).replace(at, 7, QStringLiteral("E-mail: "));
    if (linkSource.contains(QLatin1String("QMScript:"), CI))
        return QStringLiteral("Click to Run Script");
    return QString();
}

QString HelpLinks::ConvertIMG(const QString& html, const QString& currentPage, const QString& helpFolder,
                              bool* failed) {
    *failed = false;
    QString out = html;
    int from = 0;
    while ((from = out.indexOf(QLatin1String("<img"), from, CI)) >= 0) {
        const int close = out.indexOf(u'>', from);
        // A tag that never closes ends the rewriting.
        if (close < 0)
            break;
        const QString tag = out.mid(from, close - from + 1);
        const int src = tag.indexOf(QLatin1String("src=\""), 0, CI);
        const int valueEnd = src < 0 ? -1 : tag.indexOf(u'"', src + 5);
        // A tag without a complete quoted src is left alone, and the search goes on behind it.
        if (src < 0 || valueEnd < 0) {
            from = close + 1;
            continue;
        }
        // Tested only once a source needs rewriting, so a page without pictures succeeds even with
        // no page or folder given. Each failure returns the original html, never a half-rewritten
        // one.
        if (currentPage.isEmpty() || helpFolder.isEmpty()) {
            *failed = true;
            return html;
        }
        QString value = tag.mid(src + 5, valueEnd - src - 5);
        const int ups = value.count(QLatin1String("../"));
        // With help folder "/h" and page "/h/a/p.htm", "i.png" becomes "a/i.png", and "../img/x
        // y.png" climbs to "/h" and becomes "img/x%20y.png".
        QString at = QDir::cleanPath(QFileInfo(currentPage).absolutePath());
        for (int i = 0; i < ups; ++i) {
            if (at == u"/") {
                *failed = true;
                return html;
            }
            at = QFileInfo(at).path();
        }
        value.replace(QLatin1String("%26"), QLatin1String("&"), CI);
        value.remove(QLatin1String("../"));
        const QString root = QDir::cleanPath(QFileInfo(helpFolder).absoluteFilePath());
        QString result;
        if (at == root)
            result = value;
        else if (at.startsWith(root + u'/'))
            result = at.mid(root.size() + 1) + u'/' + value;
        else
            // Outside the help folder: a full path, which the canvas looks for below the help
            // folder and does not find.
            result = at.mid(1) + u'/' + value;
        result.replace(u' ', QLatin1String("%20"));
        const QString rewritten = tag.left(src + 5) + result + tag.mid(valueEnd);
        out.replace(from, tag.size(), rewritten);
        // Continuing behind the new text keeps a rewritten tag from being found and prefixed
        // again.
        from += rewritten.size();
    }
    return out;
}
