/*
 * Keeps one replaceable drawing context for the whole process, which Context makes on first use
 * over a small image.
 */
#include "help/render/qmScratchGraphics.h"

#include "help/render/qmPainterGraphics.h"

#include <QImage>
#include <QPainter>

namespace {

class ImageGraphics : public qmPainterGraphics {
public:
    ImageGraphics() : qmPainterGraphics(Painter()) {}

private:
    static QPainter& Painter() {
        // Declared before the painter that draws on it, so it is destroyed after it.
        static QImage pic(32, 32, QImage::Format_ARGB32_Premultiplied);
        static QPainter painter(&pic);
        return painter;
    }
};

std::unique_ptr<qmGraphics>& Slot() {
    static std::unique_ptr<qmGraphics> slot;
    return slot;
}

unsigned& InstalledGeneration() {
    static unsigned generation = 1;
    return generation;
}

} // namespace

unsigned qmScratchGraphics::Generation() {
    return InstalledGeneration();
}

qmGraphics& qmScratchGraphics::Context() {
    if (!Slot())
        Slot() = std::make_unique<ImageGraphics>();
    return *Slot();
}

// The caller receives the old context, or null if none was made yet; references taken from Context
// earlier live only as long as it does. After installing null, the next Context call makes the
// default again.
std::unique_ptr<qmGraphics> qmScratchGraphics::Install(std::unique_ptr<qmGraphics> context) {
    std::unique_ptr<qmGraphics> previous = std::move(Slot());
    Slot() = std::move(context);
    ++InstalledGeneration();
    return previous;
}
