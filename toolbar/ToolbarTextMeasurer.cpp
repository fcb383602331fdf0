/*
 * Holds the one text measurer in use: an installed one if there is any, else the built-in font
 * measurer.
 */
#include "ToolbarTextMeasurer.h"
#include "framework/UiFont.h"

#include <QApplication>
#include <QFontMetrics>

namespace {

class FontMeasurer : public ToolbarTextMeasurer {
public:
    int StringWidth(const QString& text) const override {
        return QFontMetrics(fw::StoredFont(QStringLiteral("System"), 11, false)).horizontalAdvance(text);
    }
};

std::unique_ptr<ToolbarTextMeasurer>& installed() {
    static std::unique_ptr<ToolbarTextMeasurer> m;
    return m;
}

} // namespace

// The reference is good only while that measurer lives. After Set, an installed measurer belongs
// to the caller and goes when the returned pointer does, so fetch Current anew for each use.
const ToolbarTextMeasurer& ToolbarTextMeasurer::Current() {
    static const FontMeasurer builtIn;
    return installed() ? *installed() : static_cast<const ToolbarTextMeasurer&>(builtIn);
}

std::unique_ptr<ToolbarTextMeasurer> ToolbarTextMeasurer::Set(std::unique_ptr<ToolbarTextMeasurer> measurer) {
    std::unique_ptr<ToolbarTextMeasurer> previous = std::move(installed());
    installed() = std::move(measurer);
    return previous;
}
