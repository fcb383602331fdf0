#pragma once
#include <QColor>
#include <QImage>
#include <QString>

// Picture operations of the toolbar kit. A picture is a QImage in ARGB32; its mask is the grey
// picture 255 - alpha (black opaque, white fully transparent), so colours survive full transparency.
namespace DWPictureExt {

// The mask of a picture as a grey picture of the same size.
QImage MaskOf(const QImage& p);
// p with mask drawn into its mask at (0, 0): where the mask covers p, its grey (over white, so that
// transparent parts of the mask picture count as transparent) becomes p's transparency.
QImage WithMask(const QImage& p, const QImage& mask);
// Left half the image, right half the mask; an odd last column is dropped. Null gives null.
QImage CompositePictureAndMaskImage(const QImage& p);
// Scaled so that the longer side takes its requested length and the other keeps the proportion.
QImage ResizeTo(const QImage& p, int w, int h);
// Blends c over the whole image at opacity amount; the mask is left as it was.
void Tint(QImage& p, const QColor& c, float amount);
// The same image with its mask moved three quarters of the way towards white. Null gives null.
QImage Ghost(const QImage& p);

// A picture of the kit's own resources (":/pictures/<name>").
QImage KitPicture(const QString& name);

} // namespace DWPictureExt
