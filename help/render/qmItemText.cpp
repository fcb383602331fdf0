#include "help/render/qmItemText.h"

#include "help/render/qmGraphics.h"
#include "help/render/qmRect.h"
#include "help/render/qmScratchGraphics.h"
#include "help/render/qmTextOps.h"

#include <algorithm>

qmItemText::qmItemText(const QString& text) : mText(text) {
    // The ampersand comes last so that a decoded one never starts another entity.
    static const char* const kDecode[][2] = {{"&#160;", " "}, {"&nbsp;", " "}, {"&gt;", ">"},  {"&#62;", ">"},
                                             {"&lt;", "<"},   {"&#60;", "<"},  {"&#38;", "&"}, {"&amp;", "&"}};
    for (const auto& row : kDecode)
        mText = qmTextOps::ReplaceAll(mText, QLatin1String(row[0]), QLatin1String(row[1]));
    textSize = 12;
    textFont = QStringLiteral("System");
}

QString qmItemText::Rest() const {
    return qmTextOps::Mid(mText, mRenderTextPos);
}

QString qmItemText::Text() {
    return mText;
}

void qmItemText::SetupGraphics(qmGraphics& g) {
    g.TextFont = textFont;
    g.TextSize = textSize;
    g.Bold = bold;
    g.Italic = italic;
    g.Underline = underline;
    g.ForeColor = textColor;
}

void qmItemText::PrepareToRender(qmGraphics& g) {
    SetupGraphics(g);
    mRenderWidthLeft = g.StringWidth(Rest());
}

void qmItemText::DrawContentLine(qmGraphics& g, const qmRect& box) {
    const QString rest = Rest();
    int n = WrapChars(g, rest, box.width);
    if (n < 1)
        n = 1;
    g.DrawString(rest.left(n), box.left, box.Bottom() - (g.TextHeight() - g.TextAscent()));
    mRenderTextPos += n;
    mRenderWidthLeft = mRenderTextPos > mText.size() ? 0 : g.StringWidth(Rest());
}

int qmItemText::WrapChars(qmGraphics& g, const QString& s, int width) {
    const int len = int(s.size());
    if (g.StringWidth(s) <= width)
        return len;
    int p = 0;
    for (;;) {
        const int k = qmTextOps::InStr(p + 1, s, QStringLiteral(" "));
        if (k == 0 || g.StringWidth(s.left(k)) > width)
            break;
        p = k;
    }
    if (p > 0)
        return p;
    p = 1;
    while (p + 1 <= len && g.StringWidth(s.left(p + 1)) <= width)
        ++p;
    return std::min(p, std::max(len, 0));
}

int qmItemText::MinWidth() {
    qmGraphics& g = qmScratchGraphics::Context();
    SetupGraphics(g);
    const int k = qmTextOps::InStr(1, mText, QStringLiteral(" "));
    const int w = k > 0 ? g.StringWidth(mText.left(k)) : g.StringWidth(mText);
    return w + textSize / 2;
}

int qmItemText::WidthThatFits(int avail) {
    qmGraphics& g = qmScratchGraphics::Context();
    SetupGraphics(g);
    const QString rest = Rest();
    const int n = WrapChars(g, rest, avail);
    return g.StringWidth(rest.left(n));
}

int qmItemText::LineHeight() {
    qmGraphics& g = qmScratchGraphics::Context();
    g.TextFont = textFont;
    g.TextSize = textSize;
    return g.TextHeight();
}

void qmItemText::Reset() {
    qmItemFlow::Reset();
    mRenderTextPos = 1;
    qmGraphics& g = qmScratchGraphics::Context();
    SetupGraphics(g);
    mRenderWidthLeft = g.StringWidth(mText);
}
