#pragma once
#include <QString>

// The rules by which a link text is followed, and the path walks below the help folder. No
// path that leaves the help folder is ever handed out.
class HelpLinks {
public:
    enum class Kind { Fragment, Outside, Script, File };
    static Kind Classify(const QString& link);
    // The script a "QMScript:" link runs.
    static QString ScriptText(const QString& link);

    enum class Walk { Found, NotFound, MissingStep };
    struct Resolved {
        Walk walk = Walk::NotFound;
        QString path;
    };
    // A list row's target: from the help folder down, "../" being no more than an unknown name.
    static Resolved ResolveListLink(const QString& link, const QString& helpFolder);
    // A link in a page: relative to the page's folder, one folder up for each "../". Empty when it
    // names nothing inside the help folder.
    static QString ResolvePageLink(const QString& link, const QString& baseFolder, const QString& helpFolder);

    static bool IsInside(const QString& path, const QString& folder);
    // "chapter/page.htm" for a page of the help folder.
    static QString RelativePath(const QString& path, const QString& helpFolder);
    // The status line's text for the link under the pointer ("nil": none).
    static QString HoverText(const QString& linkSource);

    // The page with its picture sources rewritten relative to the help folder; failed is set when
    // there is no page or help folder to work from, or a source climbs past the top.
    static QString ConvertIMG(const QString& html, const QString& currentPage, const QString& helpFolder, bool* failed);
};
