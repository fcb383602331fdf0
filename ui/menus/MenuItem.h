#pragma once
#include <QKeySequence>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

// A menu, an item or a separator of a menu bar's definition. A bar is itself an item whose
// children are the menus; a menu's children are its items and separators.
class MenuItem {
public:
    // The framework's item classes: the preferences and quit items are placed and run by the
    // framework itself.
    enum class Kind { Plain, Preferences, Quit };

    explicit MenuItem(Kind kind = Kind::Plain) : m_kind(kind) {}
    virtual ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    Kind ItemKind() const { return m_kind; }
    QString ClassName() const; // "MenuItem", "PrefsMenuItem" or "QuitMenuItem"

    QString Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    QString Text() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }
    bool IsSeparator() const { return m_text == u"-"; }
    // The framework's shortcut text, "Cmd+P" or "Cmd+Shift+S"; empty for none.
    QString KeyboardShortcut() const { return m_shortcut; }
    void SetKeyboardShortcut(const QString& shortcut) { m_shortcut = shortcut; }
    // Cmd becomes Ctrl and Option Alt; Qt shows Ctrl as the command key on the Mac.
    QKeySequence KeySequence() const;
    bool AutoEnable() const { return m_autoEnable; }
    void SetAutoEnable(bool on) { m_autoEnable = on; }

    void Append(std::unique_ptr<MenuItem> child);
    int Count() const { return static_cast<int>(m_children.size()); }
    MenuItem* Item(int index) const;
    // Names compare without regard to letter case, as the framework's do.
    // The first direct child of that name, else null.
    MenuItem* Child(const QString& name) const;
    // The first object of that name anywhere below this one, depth first, else null.
    MenuItem* Lookup(const QString& name) const;

private:
    Kind m_kind;
    QString m_name;
    QString m_text;
    QString m_shortcut;
    bool m_autoEnable = false;
    std::vector<std::unique_ptr<MenuItem>> m_children;
};
