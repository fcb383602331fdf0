/*
 * Draws the page off screen, copies the result to the widget and follows clicks on links. Loading
 * fills the item list through the parser, and a redraw runs a fresh layout engine over that list,
 * which reports its pieces back through ItemRendered. Hit testing and click frames read those
 * records, so they reflect the last Render, whatever context it drew on, and not the items loaded
 * since.
 */
#include "help/render/qmCanvas.h"

#include "framework/UiServices.h"
#include "help/render/qmCanvParser.h"
#include "help/render/qmCanvRenderer.h"
#include "help/render/qmPageText.h"
#include "help/render/qmPainterGraphics.h"

#include <QMouseEvent>
#include <QPainter>

const QString qmCanvas::kCannotOpenMessage = QStringLiteral(
    "The requested file is either invalid or could not be found or there is not enough memory to open it.");

qmCanvas::qmCanvas(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt reports moves only while a button is down, and mLinkSource would not
    // follow a hovering pointer.
    setMouseTracking(true);
    // paintEvent covers the whole widget with the surface, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

qmCanvas::~qmCanvas() = default;

void qmCanvas::AddPageItem(std::shared_ptr<qmHTMLItem> item) {
    if (item)
        mPageItems.push_back(std::move(item));
}

std::shared_ptr<qmHTMLItem> qmCanvas::GetLastPageItem() const {
    return mPageItems.empty() ? nullptr : mPageItems.back();
}

void qmCanvas::SetScrollPosition(int y) {
    mCurScrollPosition = y;
    Update();
}

void qmCanvas::Update() {
    RenderToSurface();
    update();
}

void qmCanvas::RenderToSurface() {
    // A HeightComputed handler may redraw from inside this render; the inner, later render wins.
    const quint64 generation = ++m_generation;
    // A widget of zero size would give a null image, which QPainter cannot draw on; hence at least
    // 1 x 1.
    QImage surface(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    surface.fill(mBGColor);
    {
        QPainter painter(&surface);
        qmPainterGraphics g(painter);
        Render(g);
    }
    // If this render is number 1 and the handler's redraw is number 2, the counter now reads 2 and
    // this older image is dropped.
    if (generation == m_generation) {
        m_surface = surface;
        m_fresh = true;
    }
}

void qmCanvas::Render(qmGraphics& g) {
    if (mDirectImage) {
        RenderImage(g);
        return;
    }
    qmCanvRenderer engine(this);
    engine.mDebug = debug;
    engine.mAlignment = mAlignment;
    // Scrolling is a negative start: at offset 100 the layout begins at -100, and a Bottom of 400
    // is reported as a height of 500.
    engine.mCursorY = -mCurScrollPosition;
    mRenderedAreas.clear();
    mRenderedItems.clear();
    DrawBackground(g);
    engine.Render(g, mPageItems);
    // Emitted last, so that a handler that redraws replaces finished records instead of mixing its
    // own with half a layout.
    emit HeightComputed(engine.Bottom() + mCurScrollPosition);
}

void qmCanvas::RenderImage(qmGraphics& g) {
    mRenderedAreas.clear();
    mRenderedItems.clear();
    if (mDPic.isNull()) {
        // Image mode without a picture: show an empty page rather than fail.
        mBGColor = QColor(255, 255, 255);
        DrawBackground(g);
        emit HeightComputed(mCurScrollPosition);
        return;
    }
    double ratio = std::min(double(width()) / mDPic.width(), double(height()) / mDPic.height());
    // Shrinks but never enlarges: in a 200 x 200 control a 400 x 200 picture gets ratio 0.5 and
    // becomes 200 x 100, while a 100 x 50 one keeps its size.
    ratio = std::min(ratio, 1.0);
    const int w = int(mDPic.width() * ratio);
    const int h = int(mDPic.height() * ratio);
    QImage scaled(w, h, QImage::Format_ARGB32_Premultiplied);
    if (scaled.isNull()) {
        fw::Ui().Beep();
        fw::Ui().MsgBox(kCannotOpenMessage);
        return;
    }
    // A new QImage holds undefined pixels; clearing them lets the background show through
    // transparent parts of the picture.
    scaled.fill(Qt::transparent);
    {
        QPainter p(&scaled);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, w, h), mDPic);
    }
    mBGColor = QColor(255, 255, 255);
    DrawBackground(g);
    g.DrawPicture(scaled, 0, 0, w, h);
    emit HeightComputed(h + mCurScrollPosition);
}

void qmCanvas::DrawBackground(qmGraphics& g) {
    g.ForeColor = mBGColor;
    g.FillRect(0, 0, width(), height());
}

void qmCanvas::Reset() {
    mPageItems.clear();
    // Redraws at once, so the mode flag, and in image mode the picture, must be set before Reset
    // is called.
    SetScrollPosition(0);
}

std::shared_ptr<qmHTMLItem> qmCanvas::FindPageItem(int x, int y) const {
    // Searches backwards, so where areas overlap the piece drawn last wins.
    for (qsizetype i = qsizetype(mRenderedAreas.size()) - 1; i >= 0; --i)
        if (mRenderedAreas[i].Contains(x, y))
            return mRenderedItems[i];
    return nullptr;
}

void qmCanvas::ItemRendered(qmHTMLItem& item, const qmRect& area) {
    // The record shares ownership, so it stays valid after the page list is cleared. An item not
    // held by a shared_ptr cannot be recorded.
    std::shared_ptr<qmHTMLItem> held = item.weak_from_this().lock();
    if (!held)
        return;
    // Both lists grow and are cleared together: one index names an area and its item.
    mRenderedAreas.push_back(area);
    mRenderedItems.push_back(std::move(held));
}

void qmCanvas::DrawClickFeedback(qmGraphics& g, const qmHTMLItem* item) {
    // An item that flowed over two lines has two records, and each gets a frame one pixel outside
    // its area.
    for (qsizetype i = qsizetype(mRenderedItems.size()) - 1; i >= 0; --i) {
        if (mRenderedItems[i].get() != item)
            continue;
        const qmRect& a = mRenderedAreas[i];
        g.DrawRect(a.left - 1, a.top - 1, a.width + 2, a.height + 2);
    }
}

void qmCanvas::DrawClickFrame() {
    // After a resize, or before the first paint, the surface does not match the control and is
    // rendered before the frame goes on it.
    if (m_surface.size() != size().expandedTo(QSize(1, 1)))
        RenderToSurface();
    {
        QPainter painter(&m_surface);
        qmPainterGraphics g(painter);
        g.ForeColor = QColor(200, 200, 255);
        DrawClickFeedback(g, mTrackedItem.get());
    }
    // Makes the next paint copy this surface; a new render would wipe the frame.
    m_fresh = true;
    update();
}

void qmCanvas::SetHTML(const QString& html) {
    mDirectImage = false;
    Reset();
    // Must precede the parser setup below, which copies mBGColor.
    ParseBodyPage(html);
    const QString text = ConvertEntities(html);
    qmCanvParser parser(this);
    parser.mHelpFolder = mHelpFolder;
    parser.mUseVV = mUseVV;
    // mTextFont itself is kept, so the check is repeated for the next page.
    const QString font = FontCheck() ? mTextFont : QStringLiteral("System");
    parser.mTextFont = font;
    parser.mBodyTextFont = font;
    parser.mSizeH1 = mSizeH1;
    parser.mSizeH2 = mSizeH2;
    parser.mSizeH3 = mSizeH3;
    parser.mSizeNormal = mSizeNormal;
    parser.mSizeSmall = mSizeSmall;
    parser.mSizeLeast = mSizeLeast;
    parser.mBGColor = mBGColor;
    parser.mNotice = [](const QString& message) {
        fw::Ui().Beep();
        fw::Ui().MsgBox(message);
    };
    parser.ParseHTML(text, true, this);
}

void qmCanvas::SetImage(const QImage& pic) {
    mDirectImage = true;
    mDPic = pic;
    Reset();
}

void qmCanvas::ParseBodyPage(const QString& text) {
    mBGColor = qmPageText::ParseBodyPage(text);
}

QString qmCanvas::ConvertEntities(const QString& text) const {
    return qmPageText::ConvertEntities(text);
}

bool qmCanvas::FontCheck() const {
    return qmPageText::FontCheck(mTextFont);
}

bool qmCanvas::MouseDown(int x, int y) {
    std::shared_ptr<qmHTMLItem> item = FindPageItem(x, y);
    if (!item || !item->mLinkTarget)
        return false;
    mTrackedItem = item;
    // mTrackGood can still be true from the previous click, and then MouseDrag draws nothing, so
    // the frame is drawn here.
    DrawClickFrame();
    // Qt sends no move report for a click that does not move, so the press counts as the first
    // drag report; otherwise a plain click on a link would never follow it.
    MouseDrag(x, y);
    return true;
}

void qmCanvas::MouseDrag(int x, int y) {
    std::shared_ptr<qmHTMLItem> item = FindPageItem(x, y);
    if (item == mTrackedItem && !mTrackGood) {
        DrawClickFrame();
        mTrackGood = true;
    } else if (item != mTrackedItem && mTrackGood) {
        // Leaving the link redraws the page without the frame; coming back draws it again.
        Update();
        mTrackGood = false;
    }
}

void qmCanvas::MouseUp(int, int) {
    if (mTrackGood && mTrackedItem) {
        // A handler may load another page, so the target is held separately during the signal.
        std::shared_ptr<qmLinkTarget> target = mTrackedItem->mLinkTarget;
        emit LinkClicked(target);
    }
    mTrackedItem.reset();
    Update();
}

void qmCanvas::MouseMoved(int x, int y) {
    std::shared_ptr<qmHTMLItem> item = FindPageItem(x, y);
    // Set before the signal, so that its handler can read the link under the pointer; "nil" stands
    // for none.
    mLinkSource = item && item->mLinkTarget ? item->mLinkTarget->URL : QStringLiteral("nil");
    emit MouseMove(x, y);
}

void qmCanvas::paintEvent(QPaintEvent*) {
    if (!m_fresh || m_surface.size() != size().expandedTo(QSize(1, 1)))
        RenderToSurface();
    // A surface serves one paint; the next renders again unless Update or a click frame has
    // renewed it.
    m_fresh = false;
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface);
}

void qmCanvas::resizeEvent(QResizeEvent*) {
    m_fresh = false;
}

void qmCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && MouseDown(at.x(), at.y()))
        event->accept();
    else
        event->ignore();
}

void qmCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Without a tracked link, a move with the button down still counts as hovering.
    if (mTrackedItem && (event->buttons() & Qt::LeftButton))
        MouseDrag(at.x(), at.y());
    else
        MouseMoved(at.x(), at.y());
}

void qmCanvas::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (mTrackedItem && event->button() == Qt::LeftButton)
        MouseUp(at.x(), at.y());
    else
        event->ignore();
}
