/*
 * Passes a page's drawing on to the printer's context in two modes: measuring notes the text
 * alone, and a sheet drops text whose top lies outside it. Sizes come from the printer in both, so
 * the measured lines match the printed ones.
 */
#include "help/viewer/HelpSheetGraphics.h"

#include "help/render/qmPainterGraphics.h"

qmPainterGraphics& HelpSheetGraphics::sync() {
    // Callers set font and colour on this object, so both are copied across before each use of the
    // printer.
    CopyTextStateTo(m_printer);
    m_printer.ForeColor = ForeColor;
    return m_printer;
}

int HelpSheetGraphics::StringWidth(const QString& s) {
    return sync().StringWidth(s);
}

int HelpSheetGraphics::TextHeight() {
    return sync().TextHeight();
}

int HelpSheetGraphics::TextAscent() {
    return sync().TextAscent();
}

void HelpSheetGraphics::DrawString(const QString& s, int x, int y) {
    qmPainterGraphics& g = sync();
    // y is the baseline: with y 100 and an ascent of 12 the top is 88.
    const int top = y - g.TextAscent();
    if (m_measuring) {
        m_lines.append({top, top + g.TextHeight()});
        m_readings.Add(s, g.CurrentFont());
    } else if (top >= 0 && top < m_sheetHeight) {
        m_occurrences.Add(s, g.CurrentFont());
        g.DrawString(s, x, y);
    }
}

void HelpSheetGraphics::DrawLine(int x1, int y1, int x2, int y2) {
    if (!m_measuring)
        sync().DrawLine(x1, y1, x2, y2);
}

void HelpSheetGraphics::DrawRect(int x, int y, int width, int height) {
    if (!m_measuring)
        sync().DrawRect(x, y, width, height);
}

void HelpSheetGraphics::FillRect(int x, int y, int width, int height) {
    if (!m_measuring)
        sync().FillRect(x, y, width, height);
}

void HelpSheetGraphics::DrawPicture(const QImage& pic, int x, int y, int width, int height) {
    if (!m_measuring)
        sync().DrawPicture(pic, x, y, width, height);
}
