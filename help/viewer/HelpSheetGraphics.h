#pragma once
#include "framework/GlyphOccurrences.h"
#include "framework/GlyphReadings.h"
#include "help/render/qmGraphics.h"
#include "help/viewer/HelpPrintPlan.h"

class qmPainterGraphics;

// The printer's context for one help page. A first pass draws nothing and notes where each line of
// text stands and what it holds; then each sheet draws only the text whose top lies on it. The clip
// alone hid the next sheet's first line at a sheet's foot, but the PDF's text layer still held it.
class HelpSheetGraphics : public qmGraphics {
public:
    explicit HelpSheetGraphics(qmPainterGraphics& printer) : m_printer(printer) {}

    // Noting lines, drawing nothing.
    void Measure() { m_measuring = true; }
    // Drawing the text whose top lies in [0, height) of the canvas, and everything else as it falls.
    void Sheet(int height) {
        m_measuring = false;
        m_sheetHeight = height;
    }
    const QList<HelpPrintPlan::Span>& Lines() const { return m_lines; }
    const fw::GlyphReadings& Readings() const { return m_readings; }
    // The text drawn on the sheets, in the order drawn.
    const fw::GlyphOccurrences& Occurrences() const { return m_occurrences; }

    int StringWidth(const QString& s) override;
    int TextHeight() override;
    int TextAscent() override;
    void DrawString(const QString& s, int x, int y) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawRect(int x, int y, int width, int height) override;
    void FillRect(int x, int y, int width, int height) override;
    void DrawPicture(const QImage& pic, int x, int y, int width, int height) override;

private:
    qmPainterGraphics& sync();

    qmPainterGraphics& m_printer;
    bool m_measuring = true;
    int m_sheetHeight = 0;
    QList<HelpPrintPlan::Span> m_lines;
    fw::GlyphReadings m_readings;
    fw::GlyphOccurrences m_occurrences;
};
