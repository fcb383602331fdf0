/*
 * Converts pictures to ARGB32 and moves transparency between the alpha channel and a separate grey
 * mask. The two run opposite ways: alpha 255 is grey 0. MaskOf reads a mask out and WithMask
 * writes one in; splitting a double-width picture and ghosting are built on them. Tint alone
 * changes its argument in place, the others return a new picture.
 */
#include "DWPictureExt.h"

#include "framework/Resources.h"

#include <QPainter>

// Outside any namespace, as the resource initialiser requires.
static void initToolbarPictures() {
    Q_INIT_RESOURCE(toolbar_pictures);
}

namespace DWPictureExt {
namespace {

QImage argb(const QImage& p) {
    return p.convertToFormat(QImage::Format_ARGB32);
}

// Grey level of a mask pixel as it shows over white.
int maskGrey(QRgb px) {
    const int a = qAlpha(px);
    // Black at alpha 128 gives (0 + 255 * 127) / 255 = 127, which WithMask turns into alpha 128; a
    // fully transparent pixel gives 255, hence alpha 0.
    return (qGray(px) * a + 255 * (255 - a)) / 255;
}

} // namespace

QImage MaskOf(const QImage& p) {
    if (p.isNull())
        return QImage();
    const QImage src = argb(p);
    QImage m(src.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < src.height(); ++y) {
        // Rows are fetched one by one because 8-bit rows are padded to a multiple of four bytes.
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uchar* out = m.scanLine(y);
        for (int x = 0; x < src.width(); ++x)
            out[x] = static_cast<uchar>(255 - qAlpha(in[x]));
    }
    return m;
}

QImage WithMask(const QImage& p, const QImage& mask) {
    QImage r = argb(p);
    if (mask.isNull())
        return r;
    const QImage m = argb(mask);
    // Only the overlap is rewritten, so pixels beyond a smaller mask keep their own alpha.
    const int w = std::min(r.width(), m.width()), h = std::min(r.height(), m.height());
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(r.scanLine(y));
        const auto* ml = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255 - maskGrey(ml[x]));
    }
    return r;
}

QImage CompositePictureAndMaskImage(const QImage& p) {
    if (p.isNull())
        return QImage();
    // Width 65 gives hw 32: columns 0 to 31 are colours, 32 to 63 the mask, and 64 is left out.
    const int hw = static_cast<int>(p.width() / 2.0);
    const int h = p.height();
    return WithMask(argb(p.copy(0, 0, hw, h)), p.copy(hw, 0, hw, h));
}

QImage ResizeTo(const QImage& p, int w, int h) {
    const QImage s = argb(p);
    const int sw = s.width(), sh = s.height();
    // For 16 x 16, a 32 x 16 picture gives rh = 16 * 16 / 32 = 8. A square picture takes w and h
    // as given, and a very thin one can round down to 0, which returns null below.
    int rw = w, rh = h;
    if (sh < sw)
        rh = static_cast<int>(static_cast<double>(h * sh) / sw);
    else if (sw < sh)
        rw = static_cast<int>(static_cast<double>(w * sw) / sh);
    if (rw <= 0 || rh <= 0)
        return QImage();
    return argb(s.scaled(rw, rh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void Tint(QImage& p, const QColor& c, float amount) {
    // The blend goes through a one-pixel grey mask level, hence the whole-number opacity.
    const int v = static_cast<int>((1.0 - amount) * 255.0);
    const int o = 255 - v;
    // The loop reads each pixel as a 32-bit QRgb, so other formats must be converted first.
    if (p.format() != QImage::Format_ARGB32 && p.format() != QImage::Format_RGB32)
        p = argb(p);
    for (int y = 0; y < p.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(p.scanLine(y));
        for (int x = 0; x < p.width(); ++x) {
            const QRgb px = line[x];
            line[x] = qRgba((qRed(px) * v + c.red() * o) / 255, (qGreen(px) * v + c.green() * o) / 255,
                            (qBlue(px) * v + c.blue() * o) / 255, qAlpha(px));
        }
    }
}

QImage Ghost(const QImage& p) {
    if (p.isNull())
        return QImage();
    const QImage r = argb(p);
    // Opaque pixels have mask 0. At 0.75, Tint computes v = 63 and o = 192, so 0 becomes 192 and
    // the final alpha is 63; fully transparent pixels stay at 255.
    QImage m = MaskOf(r).convertToFormat(QImage::Format_RGB32);
    Tint(m, Qt::white, 0.75f);
    return WithMask(r, m);
}

QImage KitPicture(const QString& name) {
    // The static makes the resource registration run once, on the first call and before the
    // picture is looked up.
    static const bool initialised = (initToolbarPictures(), true);
    Q_UNUSED(initialised);
    return argb(fw::Picture(name).toImage());
}

} // namespace DWPictureExt
