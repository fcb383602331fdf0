/*
 * Builds a window's QMenuBar from a shared definition and routes chosen items back to that window.
 * Install copies names, captions, shortcuts and the auto-enable flags from the definition into Qt
 * actions, and later lookups go by those names. A chosen item reaches the window's own slot first
 * and the framework's command second. UpdateItems runs before a menu opens and, through BarKeeper,
 * before a shortcut is matched, so both ways see the same enabled state.
 */
#include "MenuBar.h"
#include "StandardCommands.h"

#include "framework/Window.h"
#include "ui/texts/Strings.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>

namespace {

// Holds the address of the definition a bar was built from. Its mere presence tells InstalledBar
// that the bar came from Install.
constexpr char kDefinitionProperty[] = "ardvelsMenuBar";
constexpr char kAutoEnableProperty[] = "ardvelsAutoEnable";

const MenuBar*& applicationBar() {
    static const MenuBar* bar = nullptr;
    return bar;
}

// Goes one level deep: each title, then the entries of its menu. A title therefore comes before
// its own items when Action searches by name.
QList<QAction*> allActions(const QMenuBar* bar) {
    QList<QAction*> out;
    for (QAction* title : bar->actions()) {
        out.append(title);
        if (QMenu* menu = title->menu())
            out.append(menu->actions());
    }
    return out;
}

QAction::MenuRole roleOf(MenuItem::Kind kind) {
    switch (kind) {
    case MenuItem::Kind::Preferences:
        return QAction::PreferencesRole;
    case MenuItem::Kind::Quit:
        return QAction::QuitRole;
    case MenuItem::Kind::Plain:
        break;
    }
    // Plain items stay where the bar puts them, whatever their captions say.
    return QAction::NoRole;
}

// Runs the window's "_<name>_Action" slot; false when the window has none.
bool runHandler(fw::Window* window, const QString& name) {
    // The name must match the slot's exactly, including case: "FilePrint" looks for
    // "_FilePrint_Action()". The slot must take no arguments and be known to the meta-object;
    // slots inherited from a base class are found too.
    const QByteArray signature = '_' + name.toLatin1() + "_Action()";
    const QMetaObject* mo = window->metaObject();
    const int index = mo->indexOfMethod(signature.constData());
    if (index < 0)
        return false;
    const QMetaMethod method = mo->method(index);
    // The return argument has to match the slot's real type, or Qt refuses the call. The value
    // itself is not passed on: a slot that returns false still counts as the handler, and the
    // framework's command does not run.
    if (method.returnType() == QMetaType::Bool) {
        bool handled = false;
        method.invoke(window, Qt::DirectConnection, Q_RETURN_ARG(bool, handled));
    } else {
        method.invoke(window, Qt::DirectConnection);
    }
    return true;
}

// What choosing an item does in window: its handler, else the framework's command.
void choose(fw::Window* window, const QString& name, MenuItem::Kind kind) {
    if (runHandler(window, name))
        return;
    if (kind == MenuItem::Kind::Quit)
        StandardCommands::Quit();
    else if (StandardCommands::IsEditItem(name))
        StandardCommands::RunEdit(window->focusWidget(), name);
}

// Keeps a bar that is drawn inside its window across the window's top edge, and brings the
// items up to date before one of the bar's shortcuts is looked for.
class BarKeeper : public QObject {
public:
    BarKeeper(QMenuBar* bar, fw::Window* window) : QObject(bar), m_bar(bar), m_window(window) {
        window->installEventFilter(this);
        fit();
    }
    // Nothing to undo: a window holds its filters weakly and skips one that is gone. The keeper dies
    // with the bar, most often while the window is inside its own destructor and no Window any more.

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // m_window is a guarded pointer that may already be null, so it is compared before it is
        // used. Every path returns false, since the keeper only watches and the window must still
        // receive its events.
        if (watched != m_window)
            return false;
        if (e->type() == QEvent::Resize)
            fit();
        else if (e->type() == QEvent::ShortcutOverride && isOurShortcut(static_cast<QKeyEvent*>(e)))
            MenuBar::UpdateItems(m_window);
        return false;
    }

private:
    void fit() {
        // A native bar lies outside the window, and a window with a layout is left to that layout;
        // only otherwise is the bar placed by hand.
        if (m_bar->isNativeMenuBar() || m_window->layout())
            return;
        m_bar->setGeometry(0, 0, m_window->width(), m_bar->sizeHint().height());
        m_bar->raise();
    }
    bool isOurShortcut(const QKeyEvent* k) const {
        // Key and modifiers are compared as a whole, so Ctrl+Shift+A does not match an item with
        // Ctrl+A.
        const QKeySequence pressed(k->keyCombination());
        for (const QAction* a : allActions(m_bar))
            if (!a->shortcut().isEmpty() && a->shortcut() == pressed)
                return true;
        return false;
    }
    QMenuBar* m_bar;
    QPointer<fw::Window> m_window;
};

} // namespace

MenuBar::MenuBar() {
    SetAutoEnable(true);
}

void MenuBar::AppendMenu(const QString& name, const QString& title) {
    auto menu = std::make_unique<MenuItem>();
    menu->SetName(name);
    menu->SetAutoEnable(true);
    menu->SetText(title);
    menu->SetKeyboardShortcut(QString());
    Append(std::move(menu));
}

void MenuBar::AppendItem(const QString& menu, const QString& name, const QString& text, const QString& shortcut,
                         Kind kind) {
    auto item = std::make_unique<MenuItem>(kind);
    item->SetName(name);
    item->SetAutoEnable(true);
    item->SetText(text);
    item->SetKeyboardShortcut(shortcut);
    // The menu is found by name among those already appended, so AppendMenu for it has to come
    // first.
    Child(menu)->Append(std::move(item));
}

void MenuBar::AppendSeparator(const QString& menu, const QString& name) {
    auto item = std::make_unique<MenuItem>();
    item->SetName(name);
    item->SetAutoEnable(true);
    item->SetText(QStringLiteral("-"));
    Child(menu)->Append(std::move(item));
}

void MenuBar::AppendHelpMenu() {
    const QString help = QStringLiteral("HelpMenu");
    AppendMenu(help, Strings::HelpStr());
    AppendItem(help, QStringLiteral("HelpOnlineHelp"), Strings::HelpOnlineHelpStr());
    AppendItem(help, QStringLiteral("HelpCobbleworthWebSite"), Strings::HelpCobbleworthWebSiteStr());
    AppendItem(help, QStringLiteral("HelpEmailSupport"), Strings::HelpEmailSupportStr());
    AppendItem(help, QStringLiteral("HelpAbout"), Strings::HelpAboutStr());
}

QMenuBar* MenuBar::Install(fw::Window* window) const {
    // The address serves only as an identity and is never turned back into a pointer. A definition
    // should therefore stay one shared object: an equal copy at another address would replace the
    // bar.
    const auto self = reinterpret_cast<quintptr>(this);
    if (QMenuBar* existing = InstalledBar(window)) {
        if (existing->property(kDefinitionProperty).value<quintptr>() == self)
            return existing;
        // Deleting the bar also deletes its menus, their actions and its BarKeeper, so pointers
        // obtained earlier from Action or Menu become invalid.
        delete existing;
    }
    auto* bar = new QMenuBar(window);
    bar->setObjectName(Name());
    bar->setProperty(kDefinitionProperty, QVariant::fromValue(self));
    for (int m = 0; m < Count(); ++m) {
        const MenuItem* def = Item(m);
        QMenu* menu = bar->addMenu(def->Text());
        menu->setObjectName(def->Name());
        // Action searches the names of actions, so the title's action needs the name as well as
        // the menu.
        menu->menuAction()->setObjectName(def->Name());
        menu->menuAction()->setProperty(kAutoEnableProperty, def->AutoEnable());
        for (int i = 0; i < def->Count(); ++i) {
            const MenuItem* entry = def->Item(i);
            QAction* a = entry->IsSeparator() ? menu->addSeparator() : menu->addAction(entry->Text());
            a->setObjectName(entry->Name());
            a->setProperty(kAutoEnableProperty, entry->AutoEnable());
            if (entry->IsSeparator())
                continue;
            a->setShortcut(entry->KeySequence());
            a->setMenuRole(roleOf(entry->ItemKind()));
            // The window is the context: its connections go when it does.
            QObject::connect(a, &QAction::triggered, window,
                             [window, name = entry->Name(), kind = entry->ItemKind()] { choose(window, name, kind); });
        }
        QObject::connect(menu, &QMenu::aboutToShow, window, [window] { UpdateItems(window); });
    }
    if (!bar->isNativeMenuBar())
        window->SetMenuBar(bar);
    // The bar is the keeper's parent and deletes it. It is made after SetMenuBar, and its
    // constructor fits the bar at once, without waiting for a resize.
    new BarKeeper(bar, window);
    bar->show();
    return bar;
}

QMenuBar* MenuBar::InstalledBar(const fw::Window* window) {
    if (!window)
        return nullptr;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly))
        if (bar->property(kDefinitionProperty).isValid())
            return bar;
    return nullptr;
}

QAction* MenuBar::Action(const fw::Window* window, const QString& name) {
    if (QMenuBar* bar = InstalledBar(window))
        for (QAction* a : allActions(bar))
            if (a->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return a;
    return nullptr;
}

QMenu* MenuBar::Menu(const fw::Window* window, const QString& name) {
    if (QMenuBar* bar = InstalledBar(window))
        for (QAction* title : bar->actions())
            if (title->menu() && title->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return title->menu();
    return nullptr;
}

void MenuBar::UpdateItems(fw::Window* window) {
    QMenuBar* bar = InstalledBar(window);
    if (!bar)
        return;
    // Enabling comes first because the window then only has to disable what does not apply; in the
    // other order its decisions would be undone. Only the enabled state is reset here: visibility
    // and check marks stay as they were until EnableMenuItems changes them.
    for (QAction* a : allActions(bar))
        if (a->property(kAutoEnableProperty).toBool())
            a->setEnabled(true);
    window->EnableMenuItems();
}

void MenuBar::SetApplicationBar(const MenuBar* bar) {
    // The pointer is not owned, so the bar must outlive its use here.
    applicationBar() = bar;
}

const MenuBar* MenuBar::ApplicationBar() {
    return applicationBar();
}

MenuItem* HelpOnlineHelp() {
    const MenuBar* bar = MenuBar::ApplicationBar();
    return bar ? bar->Lookup(QStringLiteral("HelpOnlineHelp")) : nullptr;
}
