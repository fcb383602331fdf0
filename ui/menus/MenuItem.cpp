/*
 * Implements the tree that menus are made of: an item owns its children, hands out plain pointers
 * to them and searches them by name. It also turns the kind into a class name and the shortcut
 * text into a Qt key sequence.
 */
#include "MenuItem.h"

MenuItem::~MenuItem() = default;

QString MenuItem::ClassName() const {
    switch (m_kind) {
    case Kind::Preferences:
        return QStringLiteral("PrefsMenuItem");
    case Kind::Quit:
        return QStringLiteral("QuitMenuItem");
    case Kind::Plain:
        break;
    }
    return QStringLiteral("MenuItem");
}

// "Cmd+Shift+S" is split at the plus signs and joined again as "Ctrl+Shift+S"; parts other than
// Cmd and Option pass through unchanged.
QKeySequence MenuItem::KeySequence() const {
    if (m_shortcut.isEmpty())
        return {};
    QStringList keys = m_shortcut.split(u'+');
    for (QString& key : keys) {
        if (key.compare(u"Cmd", Qt::CaseInsensitive) == 0)
            key = QStringLiteral("Ctrl");
        else if (key.compare(u"Option", Qt::CaseInsensitive) == 0)
            key = QStringLiteral("Alt");
    }
    return QKeySequence::fromString(keys.join(u'+'), QKeySequence::PortableText);
}

void MenuItem::Append(std::unique_ptr<MenuItem> child) {
    m_children.push_back(std::move(child));
}

// The item keeps ownership of the child it returns. An index outside 0 to Count() - 1 gives null.
MenuItem* MenuItem::Item(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return m_children[static_cast<size_t>(index)].get();
}

MenuItem* MenuItem::Child(const QString& name) const {
    for (const auto& c : m_children)
        if (c->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

MenuItem* MenuItem::Lookup(const QString& name) const {
    for (const auto& c : m_children) {
        if (c->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
        // A child's whole subtree is searched before its next sibling, so an item inside the first
        // menu wins over a later menu of the same name.
        if (MenuItem* below = c->Lookup(name))
            return below;
    }
    return nullptr;
}
