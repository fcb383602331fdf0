#pragma once
#include "help/render/qmHTMLItem.h"
#include "help/render/qmItemHolder.h"
#include "help/render/qmLinkTarget.h"
#include "help/render/qmRect.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

class qmGraphics;

// The control that shows one help page. In mark-up mode it lays its page items out afresh on
// every redraw, from the scroll offset on, and records where each piece was drawn so that it can
// find the item under the pointer; in image mode it shows one picture, shrunk to fit.
//
// Drawing goes to a surface image that paint requests copy to the screen, so Update and the click
// frame can draw outside a paint request. The host follows a page with SetHTML then Update, scrolls
// with SetScrollPosition, and prints by calling Render on a printer's context.
class qmCanvas : public QWidget, public qmItemHolder {
    Q_OBJECT
public:
    explicit qmCanvas(QWidget* parent = nullptr);
    ~qmCanvas() override;

    qmItemList mPageItems;
    int mCurScrollPosition = 0;
    int mAlignment = 0;
    bool debug = false;
    qmItemList mRenderedItems;
    std::vector<qmRect> mRenderedAreas;
    std::shared_ptr<qmHTMLItem> mTrackedItem;
    bool mTrackGood = false;
    QString mLinkSource;
    QString mHelpFolder; // empty: none
    bool mUseVV = false;
    bool mDirectImage = false;
    QImage mDPic;
    QColor mBGColor = QColor(0, 0, 0);
    QString mTextFont;
    int mSizeH1 = 0;
    int mSizeH2 = 0;
    int mSizeH3 = 0;
    int mSizeNormal = 0;
    int mSizeSmall = 0;
    int mSizeLeast = 0; // no text smaller, in pixels; 0: none

    void AddPageItem(std::shared_ptr<qmHTMLItem> item) override;
    std::shared_ptr<qmHTMLItem> GetLastPageItem() const override;
    void SetScrollPosition(int y);
    void Update();
    void Render(qmGraphics& g);
    void DrawBackground(qmGraphics& g);
    void Reset();
    std::shared_ptr<qmHTMLItem> FindPageItem(int x, int y) const;
    void ItemRendered(qmHTMLItem& item, const qmRect& area);
    void DrawClickFeedback(qmGraphics& g, const qmHTMLItem* item);
    void SetHTML(const QString& html);
    void SetImage(const QImage& pic);
    void ParseBodyPage(const QString& text);
    QString ConvertEntities(const QString& text) const;
    bool FontCheck() const;

    // The pointer reports, as the Qt mouse events deliver them. MouseDown answers whether the
    // canvas takes the press.
    bool MouseDown(int x, int y);
    void MouseDrag(int x, int y);
    void MouseUp(int x, int y);
    void MouseMoved(int x, int y);

    // What the control shows: the surface of the last redraw, with any click frame on it.
    const QImage& Surface() const { return m_surface; }

    static const QString kCannotOpenMessage;

signals:
    void HeightComputed(int height);
    void LinkClicked(std::shared_ptr<qmLinkTarget> target);
    void MouseMove(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void RenderToSurface();
    void RenderImage(qmGraphics& g);
    void DrawClickFrame();

    QImage m_surface;
    bool m_fresh = false;
    quint64 m_generation = 0;
};
