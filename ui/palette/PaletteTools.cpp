/*
 * Decides who may use a palette tool, supplies the text for a refusal and keeps a table of
 * functions that open the tools' windows. Other code fills the table through SetOpener(), and
 * Open() calls the function it finds there. Open() does not look at the role, so its caller has to
 * ask MayUse() first.
 */
#include "ui/palette/PaletteTools.h"

#include "framework/Text.h"
#include "ui/texts/RoleRefusals.h"

#include <QHash>

namespace {

QHash<int, PaletteTools::Opener>& openers() {
    static QHash<int, PaletteTools::Opener> o;
    return o;
}

QString& searchSite() {
    static QString s = QStringLiteral("https://duckduckgo.com/");
    return s;
}

} // namespace

// Password depends on the user alone, the other tools on the role alone: a logged-in user with the
// role "Editor" may use Password but not Schedule.
bool PaletteTools::MayUse(Tool tool, const QString& role, const QString& user) {
    if (tool == Tool::Password)
        return !user.isEmpty();
    return role.isEmpty() || fw::TextEquals(role, QStringLiteral("Administrator"));
}

QString PaletteTools::RefusalMessage(Tool tool) {
    switch (tool) {
    case Tool::Replicas:
        return RoleRefusals::Replicas();
    case Tool::Archive:
        return RoleRefusals::Archive();
    case Tool::Manage:
        return RoleRefusals::UserManager();
    case Tool::Assign:
        return RoleRefusals::AssignTasks();
    case Tool::Schedule:
        return RoleRefusals::Schedule();
    case Tool::Password:
        return RoleRefusals::ChangePassword();
    }
    // Reached only by a value outside the enumerators. Without a default case, a compiler can warn
    // when a new tool has no text.
    return {};
}

void PaletteTools::SetOpener(Tool tool, Opener opener) {
    // An empty function is never stored, because calling it in Open() would throw
    // std::bad_function_call.
    if (opener)
        openers()[int(tool)] = std::move(opener);
    else
        openers().remove(int(tool));
}

bool PaletteTools::Open(Tool tool) {
    const auto it = openers().constFind(int(tool));
    if (it == openers().constEnd())
        return false;
    // A copy: the window it opens may register openers of its own meanwhile.
    const Opener opener = *it;
    opener();
    return true;
}

QString PaletteTools::SearchSiteUrl() {
    return searchSite();
}
void PaletteTools::SetSearchSiteUrl(const QString& url) {
    searchSite() = url;
}
