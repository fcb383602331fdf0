#pragma once
#include <QObject>
#include <QString>

class MenuItem;

// What a help page's script sees of the Help menu item: its public properties and read-only
// operations. Nothing here changes the menus or reaches the rest of the program.
class HelpScriptContext : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name CONSTANT)
    Q_PROPERTY(QString Text READ Text CONSTANT)
    Q_PROPERTY(QString KeyboardShortcut READ KeyboardShortcut CONSTANT)
    Q_PROPERTY(bool AutoEnable READ AutoEnable CONSTANT)
public:
    // The item must outlive the context: menu bars live as long as the program.
    explicit HelpScriptContext(const MenuItem& item, QObject* parent = nullptr);

    QString Name() const;
    QString Text() const;
    QString KeyboardShortcut() const;
    bool AutoEnable() const;

    Q_INVOKABLE QString ClassName() const;
    Q_INVOKABLE bool IsSeparator() const;
    Q_INVOKABLE int Count() const;
    // The child at index, by name, or anywhere below by name; null when there is none.
    Q_INVOKABLE QObject* Item(int index) const;
    Q_INVOKABLE QObject* Child(const QString& name) const;
    Q_INVOKABLE QObject* Lookup(const QString& name) const;

private:
    QObject* wrap(const MenuItem* item) const;
    const MenuItem& m_item;
};
