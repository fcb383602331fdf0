#pragma once
#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariant>

class DWToolbar;
class QPainter;

// Root of everything that stands on a DWToolbar. The toolbar drives it through these operations;
// the kinds of item differ in what they override and in how they answer the three events
// PreviewIcon, Action and Paint (protected virtuals below; unanswered they give their default).
class DWToolBarItem {
public:
    // Makes the default icon: 16 x 16 and wholly transparent.
    DWToolBarItem();
    virtual ~DWToolBarItem();
    DWToolBarItem(const DWToolBarItem&) = delete;
    DWToolBarItem& operator=(const DWToolBarItem&) = delete;

    // The toolbar the item was added to; kept after removal, never owned.
    DWToolbar* Parent() const { return m_parent; }
    // A stable identity for the owner: actions can follow the item by name wherever it was moved.
    QString Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    // A value for the owner; the kit never reads it.
    QVariant Tag;

    virtual QString Caption() const;
    virtual void SetCaption(const QString& value);
    // Raises Paint with the same arguments.
    void Draw(QPainter& g, int x, int y, bool pressed, int mode, bool reordering);
    virtual bool HasMenu() const;
    virtual int Height() const;
    void SetHeight(int value);
    // The click on an enabled item: the item's answer to Action (true: handled, the toolbar stays quiet).
    bool ItemAction();
    virtual void LooseFocus();
    virtual void MenuAction(const QString& choice);
    virtual int Width(int mode);
    virtual void SetWidth(int value);
    // The PreviewIcon answer, else the default icon (which may itself be null).
    QImage Icon(bool small);
    // The item drawn pressed, in its toolbar's mode, on a transparent picture.
    QImage DragImage();
    bool Enabled() const { return pEnabled; }
    // Redraws the toolbar when the flag changes.
    void SetEnabled(bool value);

protected:
    // For subclass constructors, which replace the base constructor: no default icon is made.
    struct NoDefaultIcon {};
    explicit DWToolBarItem(NoDefaultIcon);

    virtual QImage PreviewIcon(bool small);
    virtual bool Action();
    virtual void Paint(QPainter& g, int x, int y, bool pressed, int mode, bool reordering);

    int pWidth = 0;
    // Set by the toolbar at each mode change: 55, 36, 30, 30 or 20, and -1 while hidden.
    int pHeight = 0;
    QString pCaption;
    QImage picon;
    bool pEnabled = true;

private:
    friend class DWToolbar;
    QPointer<DWToolbar> m_parent;
    QString m_name;
};
