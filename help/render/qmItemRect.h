#pragma once
#include "help/render/qmHTMLItem.h"

class qmRect;

// A fixed box: inline in the line like a word, or floating at the left (mAlign 0) or right margin.
class qmItemRect : public qmHTMLItem {
public:
    qmItemRect(int width, int height);

    int mWidth = 0;
    int mHeight = 0;
    int mAlign = 0;
    bool mInline = false;
    QString mAltText;

    int MinWidth() override;
    int MaxWidth() override;
    int Height(int width) override;
    bool IsLineItem() override;
    int LineHeight() override;
    void Render(qmGraphics& g, qmRenderer& r) override;
    QString Text() override;

    virtual void DrawContent(qmGraphics& g, const qmRect& rect, qmRenderer& r);
};
