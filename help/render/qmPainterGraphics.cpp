#include "help/render/qmPainterGraphics.h"

#include "framework/PaperFonts.h"
#include "framework/UiFont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

namespace {
// Beyond this a mark-up size only costs time; nothing on a help page needs more.
constexpr int kMaxTextSize = 500;
constexpr size_t kMaxCachedFonts = 32;
} // namespace

qmPainterGraphics::qmPainterGraphics(QPainter& painter) : m_painter(painter) {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
}

QString qmPainterGraphics::SystemFamily() {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

qmPainterGraphics::FontState qmPainterGraphics::State() const {
    return {TextFont, TextSize > 0 ? qMin(TextSize, kMaxTextSize) : kDefaultTextSize, Bold, Italic, Underline};
}

QFont qmPainterGraphics::CurrentFont() const {
    const FontState state = State();
    QFont f(state.family.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 ? SystemFamily() : state.family);
    f.setPixelSize(state.size);
    f.setBold(state.bold);
    f.setItalic(state.italic);
    f.setUnderline(state.underline);
    // On paper the program's fonts come before the system's fallbacks, so a page prints the same anywhere.
    return m_painter.device() && m_painter.device()->devType() == QInternal::Printer
               ? fw::WithoutLigatures(fw::WithPaperFallbacks(f))
               : f;
}

const QFontMetrics& qmPainterGraphics::CurrentMetrics() {
    const FontState state = State();
    if (m_current && m_current->state == state)
        return m_current->metrics;
    for (const CachedFont& c : m_fonts)
        if (c.state == state) {
            m_current = &c;
            return c.metrics;
        }
    // Pages that ask for many sizes start afresh now and then rather than grow without bound.
    if (m_fonts.size() >= kMaxCachedFonts) {
        m_fonts.clear();
        m_current = nullptr;
    }
    m_fonts.reserve(kMaxCachedFonts);
    const QFont font = CurrentFont();
    m_fonts.push_back({state, font, QFontMetrics(font, m_painter.device())});
    m_current = &m_fonts.back();
    return m_current->metrics;
}

int qmPainterGraphics::StringWidth(const QString& s) {
    // One character needs no shaping; wrapping a narrow column measures thousands of them.
    if (s.size() == 1 && !s.front().isSurrogate() &&
        (s.front().script() == QChar::Script_Common || s.front().script() == QChar::Script_Latin))
        return CurrentMetrics().horizontalAdvance(s.front());
    return CurrentMetrics().horizontalAdvance(s);
}

int qmPainterGraphics::TextHeight() {
    return CurrentMetrics().height();
}

int qmPainterGraphics::TextAscent() {
    return CurrentMetrics().ascent();
}

void qmPainterGraphics::DrawString(const QString& s, int x, int y) {
    CurrentMetrics();
    m_painter.setFont(m_current->font);
    UsePen();
    // A deep copy: a paint device may record the text past this call.
    m_painter.drawText(QPoint(x, y), QString(s.constData(), s.size()));
}

void qmPainterGraphics::UsePen() {
    m_painter.setPen(QPen(ForeColor, 0));
}

void qmPainterGraphics::DrawLine(int x1, int y1, int x2, int y2) {
    UsePen();
    m_painter.drawLine(QPoint(x1, y1), QPoint(x2, y2));
}

void qmPainterGraphics::DrawRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    UsePen();
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(x, y, width - 1, height - 1);
}

void qmPainterGraphics::FillRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    m_painter.fillRect(x, y, width, height, ForeColor);
}

void qmPainterGraphics::DrawPicture(const QImage& pic, int x, int y, int width, int height) {
    if (pic.isNull() || width <= 0 || height <= 0)
        return;
    m_painter.drawImage(QRect(x, y, width, height), pic);
}
