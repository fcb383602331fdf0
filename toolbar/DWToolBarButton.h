#pragma once
#include "DWToolBarItem.h"

// A toolbar item with a caption and an icon. Its width follows the display mode; it keeps four icons
// (normal, pressed, disabled, and a 16 x 16 preview for lists) made from the picture it was given.
class DWToolBarButton : public DWToolBarItem {
public:
    // Without a picture the button shows the kit's placeholder icon.
    explicit DWToolBarButton(const QString& caption);
    DWToolBarButton(const QString& caption, const QImage& picture);
    // A given mask replaces the picture's own transparency.
    DWToolBarButton(const QString& caption, const QImage& picture, const QImage& mask);

    QString Caption() const override;
    // Does not redraw; the owner updates the toolbar.
    void SetCaption(const QString& value) override;
    bool HasMenu() const override;
    void LooseFocus() override;
    void MenuAction(const QString& choice) override;
    int Width(int mode) override;

    // Replaces all four icons; needs a picture or a mask.
    void MakeIcon(const QImage& picture, const QImage& mask);
    // Caption width in "System" 11, whatever the toolbar draws with.
    int SW(const QString& text) const;

    const QImage& IconNormal() const { return NormalIcon; }
    const QImage& IconPressed() const { return PressedIcon; }
    const QImage& IconDisabled() const { return DisabledIcon; }
    const QImage& IconSmall() const { return smallIcon; }

protected:
    // Events of the button, answered by a subclass.
    virtual void MenuSelection(const QString& choice);
    virtual void FocusLost();

    QImage PreviewIcon(bool small) override;
    void Paint(QPainter& g, int x, int y, bool pressed, int mode, bool reordering) override;

    QString Text;
    QImage NormalIcon;
    QImage PressedIcon;
    int tw = 0;
    int iw = 0;
    bool HasContextualMenu = false;
    QImage smallIcon;
    QImage DisabledIcon;

private:
    void drawCaption(QPainter& g, int x, int y, bool down) const;
};
