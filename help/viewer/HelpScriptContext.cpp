/*
 * Forwards each question to the wrapped menu item and keeps nothing but a reference to it, so an
 * answer is read from the item at the time of the call. Child items come back wrapped in turn, so
 * a script can walk the menu tree without holding a menu item itself.
 */
#include "help/viewer/HelpScriptContext.h"

#include "ui/menus/MenuItem.h"

HelpScriptContext::HelpScriptContext(const MenuItem& item, QObject* parent) : QObject(parent), m_item(item) {}

QString HelpScriptContext::Name() const {
    return m_item.Name();
}

QString HelpScriptContext::Text() const {
    return m_item.Text();
}

QString HelpScriptContext::KeyboardShortcut() const {
    return m_item.KeyboardShortcut();
}

bool HelpScriptContext::AutoEnable() const {
    return m_item.AutoEnable();
}

QString HelpScriptContext::ClassName() const {
    return m_item.ClassName();
}

bool HelpScriptContext::IsSeparator() const {
    return m_item.IsSeparator();
}

int HelpScriptContext::Count() const {
    return m_item.Count();
}

QObject* HelpScriptContext::Item(int index) const {
    return wrap(m_item.Item(index));
}

QObject* HelpScriptContext::Child(const QString& name) const {
    return wrap(m_item.Child(name));
}

QObject* HelpScriptContext::Lookup(const QString& name) const {
    return wrap(m_item.Lookup(name));
}

// Parentless, so the script engine owns and frees it.
QObject* HelpScriptContext::wrap(const MenuItem* item) const {
    // Each call makes a new wrapper, so two lookups of one item give different objects.
    return item ? new HelpScriptContext(*item) : nullptr;
}
