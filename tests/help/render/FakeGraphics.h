/*
 * Stands in for a drawing surface in layout tests: text gets predictable widths, and drawing calls
 * become a list that can be inspected. ScopedFakeScratch puts such a fake in the place of the
 * shared scratch context and gives the earlier one back when it goes out of scope.
 */
#pragma once
#include "help/render/qmGraphics.h"
#include "help/render/qmScratchGraphics.h"

#include <memory>
#include <vector>

// Measures every character as charWidth pixels and records what is drawn.
class FakeGraphics : public qmGraphics {
public:
    struct Op {
        QString kind; // "text", "line", "rect", "fill", "picture"
        // For "text" a and b are the position; for "line" the four are both end points; for the
        // others x, y, width and height.
        int a = 0, b = 0, c = 0, d = 0;
        QString text;
        QColor color;
    };

    int charWidth = 6;
    int height = 16;
    int ascent = 12;
    std::vector<Op> ops;

    int StringWidth(const QString& s) override { return int(s.size()) * charWidth; }
    int TextHeight() override { return height; }
    int TextAscent() override { return ascent; }
    void DrawString(const QString& s, int x, int y) override {
        // Copies the characters, since a plain QString copy could share a buffer that the caller
        // only borrowed.
        ops.push_back({"text", x, y, 0, 0, QString(s.constData(), s.size()), ForeColor});
    }
    void DrawLine(int x1, int y1, int x2, int y2) override { ops.push_back({"line", x1, y1, x2, y2, {}, ForeColor}); }
    void DrawRect(int x, int y, int w, int h) override { ops.push_back({"rect", x, y, w, h, {}, ForeColor}); }
    void FillRect(int x, int y, int w, int h) override { ops.push_back({"fill", x, y, w, h, {}, ForeColor}); }
    void DrawPicture(const QImage&, int x, int y, int w, int h) override {
        ops.push_back({"picture", x, y, w, h, {}, ForeColor});
    }

    std::vector<Op> Of(const QString& kind) const {
        std::vector<Op> out;
        for (const Op& op : ops)
            if (op.kind == kind)
                out.push_back(op);
        return out;
    }
};

// Installs a fake scratch context for the scope of a test.
class ScopedFakeScratch {
public:
    ScopedFakeScratch() {
        auto fake = std::make_unique<FakeGraphics>();
        // Taken before the move, which leaves the unique_ptr empty. The pointer is good only while
        // the fake stays installed.
        scratch = fake.get();
        m_previous = qmScratchGraphics::Install(std::move(fake));
    }
    ~ScopedFakeScratch() { qmScratchGraphics::Install(std::move(m_previous)); }
    FakeGraphics* scratch = nullptr;

private:
    std::unique_ptr<qmGraphics> m_previous;
};
