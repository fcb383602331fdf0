/*
 * Draws a button's picture above its caption when the height has room for both, and otherwise
 * leaves the painting to QPushButton. The choice is made anew on each paint, so a change of size,
 * font or icon can switch the layout.
 */
#include "BevelButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace fw {
namespace {

constexpr int kGap = 2;    // between the picture and the caption
constexpr int kFrame = 4; // the bevel's edges, top and bottom together
constexpr int kLargest = 32;

} // namespace

bool BevelButton::CaptionBelowPicture() const {
    // With a 16-pixel line and a 32-pixel icon, the button must be at least 16 + 2 + 4 + 32 = 54
    // pixels high.
    return !icon().isNull() && !text().isEmpty() &&
           height() - fontMetrics().height() - kGap - kFrame >= iconSize().height();
}

int BevelButton::PictureSide() const {
    const int room = height() - fontMetrics().height() - kGap - 2 * kFrame;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    return std::clamp(room, iconSize().height(), std::max(kLargest, iconSize().height()));
}

void BevelButton::paintEvent(QPaintEvent* e) {
    if (!CaptionBelowPicture()) {
        QPushButton::paintEvent(e);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // Text and icon are cleared so the style draws the bevel alone; otherwise both would appear
    // twice.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, opt);

    const int side = PictureSide();
    const int lineHeight = fontMetrics().height();
    QPoint shift;
    if (isDown())
        shift = {style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this),
                 style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this)};
    const int top = (height() - side - kGap - lineHeight) / 2;
    const QRect picture = QRect((width() - side) / 2, top, side, side).translated(shift);
    icon().paint(&p, picture, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const QRect caption = QRect(0, top + side + kGap, width(), lineHeight).translated(shift);
    p.drawItemText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(), isEnabled(), text(),
                   QPalette::ButtonText);
}

} // namespace fw
