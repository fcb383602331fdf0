#pragma once
#include <QString>
#include <functional>

// What the tools palette's buttons may do for whom, and the windows they open. The windows belong
// to other parts of the program, which register how theirs is opened; a button whose window is not
// registered yet does nothing.
class PaletteTools {
public:
    enum class Tool { Replicas, Archive, Manage, Assign, Schedule, Password };

    // Replicas, Archive, Manage, Assign and Schedule need an empty role (nobody logged in) or
    // "Administrator"; Password needs a logged-in user.
    static bool MayUse(Tool tool, const QString& role, const QString& user);
    // What a refused button says.
    static QString RefusalMessage(Tool tool);

    using Opener = std::function<void()>;
    // An empty opener removes the registration.
    static void SetOpener(Tool tool, Opener opener);
    // False when nothing is registered for the tool.
    static bool Open(Tool tool);

    // The public web search site of the WWW button, a setting of the installation.
    static QString SearchSiteUrl();
    static void SetSearchSiteUrl(const QString& url);
};
