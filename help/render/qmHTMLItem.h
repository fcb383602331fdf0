#pragma once
#include <QString>
#include <memory>
#include <vector>

class qmGraphics;
class qmLinkTarget;
class qmRenderer;

// Base of every help page item and its layout protocol. The layout never looks inside an item:
// it asks for widths and heights and lets the item draw itself, which moves the renderer's cursor.
// mDone is cleared by Reset before every layout, so one list can be laid out again and again.
class qmHTMLItem : public std::enable_shared_from_this<qmHTMLItem> {
public:
    virtual ~qmHTMLItem() = default;

    bool mDone = false;
    int mSrcStart = 0;
    int mSrcLen = 0;
    std::shared_ptr<qmLinkTarget> mLinkTarget;

    virtual int MinWidth();
    virtual int MaxWidth();
    virtual int Height(int width);
    virtual bool IsLineItem();
    virtual int LineHeight();
    virtual void Render(qmGraphics& g, qmRenderer& r);
    virtual bool BreaksLine();
    virtual void Reset();
    virtual int WidthThatFits(int avail);
    virtual QString Text();
    // The blank the page's source has before the item, in pixels, as the layout puts it between
    // the item and the one before it on its line; never at a line's start.
    virtual int SpaceBefore(qmGraphics& g);
    // The item follows the one before it without white space in the source, so that a line may
    // not end between the two.
    virtual bool JoinsPrevious();
};

using qmItemList = std::vector<std::shared_ptr<qmHTMLItem>>;
