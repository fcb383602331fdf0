#pragma once
#include <QString>
#include <memory>

// Measures button captions. Captions are always measured in "System" at 11 points, plain, whatever
// font the toolbar draws with; tests install a fake to get widths independent of the installed fonts.
class ToolbarTextMeasurer {
public:
    virtual ~ToolbarTextMeasurer() = default;
    virtual int StringWidth(const QString& text) const = 0;

    static const ToolbarTextMeasurer& Current();
    // Null goes back to the font measurer; returns the previous one (null for the built-in one).
    static std::unique_ptr<ToolbarTextMeasurer> Set(std::unique_ptr<ToolbarTextMeasurer> measurer);
};
