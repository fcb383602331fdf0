/*
 * Builds a button's icons, measures the button for a display mode and paints it. MakeIcon derives
 * the pressed, disabled and small icons from NormalIcon, so a new picture has to go through it to
 * keep the four in step. Mode 0 puts the caption under the icon, 1 shows the icon alone, 2 a
 * half-size icon beside the caption, 3 a half-size icon alone and 4 the caption alone. Width and
 * Paint each refresh tw and iw, and the paddings in one must match the offsets in the other.
 */
#include "DWToolBarButton.h"
#include "DWPictureExt.h"
#include "DWToolbar.h"
#include "ToolbarTextMeasurer.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace {

// A whole pixel from a position computed in floating point: the fraction is dropped.
int px(double v) {
    return static_cast<int>(v);
}

// A black layer behind mask grey 136 (about 47 % opaque) over the colours; the transparency stays.
void darken(QImage& p) {
    // Pixels are handled as QRgb, so the image must be 32-bit. A channel of 200 becomes 200 * 136
    // / 255 = 106.
    for (int y = 0; y < p.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(p.scanLine(y));
        for (int x = 0; x < p.width(); ++x)
            line[x] = qRgba(qRed(line[x]) * 136 / 255, qGreen(line[x]) * 136 / 255, qBlue(line[x]) * 136 / 255,
                            qAlpha(line[x]));
    }
}

} // namespace

DWToolBarButton::DWToolBarButton(const QString& caption) : DWToolBarButton(caption, QImage(), QImage()) {}

DWToolBarButton::DWToolBarButton(const QString& caption, const QImage& picture)
    : DWToolBarButton(caption, picture, QImage()) {}

DWToolBarButton::DWToolBarButton(const QString& caption, const QImage& picture, const QImage& mask)
    : DWToolBarItem(NoDefaultIcon{}) {
    Text = caption;
    // With a null picture the mask argument is ignored too: the kit picture takes the mask's
    // place.
    if (picture.isNull())
        MakeIcon(QImage(), DWPictureExt::KitPicture(QStringLiteral("TBUnknowIcon")));
    else
        MakeIcon(picture, mask);
    HasContextualMenu = false;
    pWidth = 4;
    tw = 0;
    iw = 0;
}

QString DWToolBarButton::Caption() const {
    return Text;
}

void DWToolBarButton::SetCaption(const QString& value) {
    Text = value;
}

bool DWToolBarButton::HasMenu() const {
    return HasContextualMenu;
}

void DWToolBarButton::LooseFocus() {
    FocusLost();
}

void DWToolBarButton::MenuAction(const QString& choice) {
    MenuSelection(choice);
}

int DWToolBarButton::Width(int mode) {
    // With tw 40 and iw 32 the modes give 56 (0), 40 (1), 67 (2), 24 (3) and 48 (text). The 11 of
    // mode 2 is 4 on the left, 3 between icon and caption and 4 on the right, as Paint places
    // them.
    tw = SW(Text);
    iw = NormalIcon.isNull() ? 0 : NormalIcon.width();
    switch (mode) {
    case 0:
        pWidth = std::max(tw, iw) + 16;
        break;
    case 1:
        pWidth = iw + 8;
        break;
    case 2:
        pWidth = px(tw + iw / 2.0 + 11);
        break;
    case 3:
        pWidth = px(iw / 2.0 + 8);
        break;
    default: // 4 and anything unknown: text only
        pWidth = tw + 8;
        break;
    }
    return pWidth;
}

int DWToolBarButton::SW(const QString& text) const {
    return ToolbarTextMeasurer::Current().StringWidth(text);
}

void DWToolBarButton::MakeIcon(const QImage& picture, const QImage& mask) {
    if (!picture.isNull()) {
        // Without a mask only a 32-bit picture brings its own transparency; any other depth gives
        // opaque icons, even when its colour table or pixels carry alpha.
        if (!mask.isNull())
            NormalIcon = DWPictureExt::WithMask(picture, mask);
        else if (picture.depth() == 32)
            NormalIcon = picture.convertToFormat(QImage::Format_ARGB32);
        else
            NormalIcon = picture.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
    } else {
        // The placeholder: a black silhouette wherever the mask picture is dark.
        QImage black(mask.size(), QImage::Format_ARGB32);
        // A new QImage has uninitialised pixels, so the colours must be filled before WithMask
        // sets the alpha.
        black.fill(QColor(0, 0, 0));
        NormalIcon = DWPictureExt::WithMask(black, mask);
    }
    // darken works in place, so it gets its own copy and NormalIcon keeps its colours.
    PressedIcon = NormalIcon.copy();
    darken(PressedIcon);
    DisabledIcon = DWPictureExt::Ghost(NormalIcon);
    // The proportion is kept: a 32 x 24 icon gives a 16 x 12 one.
    smallIcon = DWPictureExt::ResizeTo(NormalIcon, 16, 16);
}

void DWToolBarButton::MenuSelection(const QString&) {}

void DWToolBarButton::FocusLost() {}

QImage DWToolBarButton::PreviewIcon(bool small) {
    return small ? smallIcon : NormalIcon;
}

void DWToolBarButton::drawCaption(QPainter& g, int x, int y, bool down) const {
    // The grey copy, one pixel right and down, is drawn first so that the caption proper lies on
    // top of it.
    if (down) {
        g.setPen(QColor(0x99, 0x99, 0x99));
        g.drawText(QPoint(x + 1, y + 1), Text);
    }
    const DWToolbar* tb = Parent();
    g.setPen(pEnabled ? (tb ? tb->TextColor : QColor(Qt::black))
                      : QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    g.drawText(QPoint(x, y), Text);
}

void DWToolBarButton::Paint(QPainter& g, int x, int y, bool pressed, int mode, bool) {
    if (const DWToolbar* tb = Parent())
        g.setFont(tb->CaptionFont());
    // A disabled button never looks pressed.
    const bool down = pressed && pEnabled;
    if (mode == -1)
        return;
    // This is the height of the whole paint device, not of the item; modes 1 to 4 centre
    // vertically by it.
    const int gh = g.device() ? g.device()->height() : 0;
    // The metrics depend on the painter's font, so they are taken after the toolbar's font is set.
    // The very large rectangle keeps an ordinary caption from wrapping.
    const QFontMetrics fm = g.fontMetrics();
    const int sh = std::max(fm.height(), fm.boundingRect(QRect(0, 0, 10000, 100000), Qt::TextWordWrap, Text).height());
    // The y given to drawCaption is a text baseline: with y 0, gh 20 and sh 15 it is 2 + 8 + 5 =
    // 15.
    if (mode == 4) {
        tw = SW(Text);
        drawCaption(g, x + 4, px(y + 2 + (gh - 4) / 2.0 + sh / 3.0), down);
        return;
    }
    const QImage& icon = down ? PressedIcon : NormalIcon;
    // Modes 2 and 3 scale the full icon to half its size when drawing; smallIcon serves previews
    // instead.
    const bool small = mode == 2 || mode == 3;
    const int W = icon.width(), H = icon.height();
    const int ih = icon.isNull() ? 0 : (small ? px(H / 2.0) : H);
    iw = icon.isNull() ? 0 : (small ? px(W / 2.0) : W);
    tw = SW(Text);
    // Caption and icon are centred on the wider of the two: with tw 40 and iw 32 the caption
    // starts at x + 8 and the icon at x + 12.
    if (mode == 0)
        drawCaption(g, px(x + 8 + std::max(tw, iw) / 2.0 - tw / 2.0), px(pHeight - 8 + sh / 3.0), down);
    else if (mode == 2)
        drawCaption(g, x + 4 + iw + 3, px(y + 2 + (gh - 4) / 2.0 + sh / 3.0), down);
    if (icon.isNull())
        return;
    // The size measured above still holds, since Ghost keeps the dimensions of NormalIcon.
    const QImage& shown = pEnabled ? icon : DisabledIcon;
    QPoint at;
    if (mode == 1 || small)
        at = QPoint(x + 4, px(y + (gh - 1) / 2.0 - ih / 2.0));
    else
        at = QPoint(px(x + 8 + std::max(iw, tw) / 2.0 - iw / 2.0), y + 4);
    // Saving and restoring keeps the smoothing hint from staying on the caller's painter.
    g.save();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRect(at, QSize(iw, ih)), shown);
    g.restore();
}
