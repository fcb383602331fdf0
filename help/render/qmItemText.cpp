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
    // A view of the text, not a copy: a long paragraph is wrapped over many lines, and copying its
    // rest for every one of them made the layout quadratic.
    const qsizetype from = std::clamp<qsizetype>(mRenderTextPos - 1, 0, mText.size());
    return QString::fromRawData(mText.constData() + from, mText.size() - from);
}

namespace {
// The first n characters of s, without copying them.
QString Head(const QString& s, qsizetype n) {
    return QString::fromRawData(s.constData(), std::clamp<qsizetype>(n, 0, s.size()));
}
} // namespace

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
    if (mMeasuredOn == &g && mMeasuredAt == mRenderTextPos)
        return;
    mRenderWidthLeft = RestWidth(g);
    mMeasuredOn = &g;
    mMeasuredAt = mRenderTextPos;
}

int qmItemText::RestWidth(qmGraphics& g) const {
    const QString rest = Rest();
    // Past the widest line the rest could be drawn on, its exact width changes nothing: it wraps.
    // Measuring growing prefixes up to there keeps a long text in a narrow column from measuring
    // the whole of its rest on every line.
    if (!mWidthLimitKnown)
        return g.StringWidth(rest);
    // The first prefix is about a line's worth, so a narrow column measures a character or two.
    const qsizetype first = std::clamp<qsizetype>(mWidthLimit / std::max(1, textSize / 2), 1, 16);
    for (qsizetype n = first; n < rest.size(); n *= 2) {
        if (const int w = g.StringWidth(Head(rest, n)); w > mWidthLimit)
            return w;
        // Thousands of characters narrower than a line are mostly characters without a width
        // (control characters): the rest counts as wider than the line, and wrapping finds its end.
        if (n >= 4096)
            return mWidthLimit + 1;
    }
    return g.StringWidth(rest);
}

void qmItemText::DrawContentLine(qmGraphics& g, const qmRect& box) {
    const QString rest = Rest();
    const int known = mMeasuredOn == &g && mMeasuredAt == mRenderTextPos ? mRenderWidthLeft : -1;
    int n = WrapChars(g, rest, box.width, known);
    if (n < 1)
        n = 1;
    g.DrawString(Head(rest, n), box.left, box.Bottom() - (g.TextHeight() - g.TextAscent()));
    mRenderTextPos += n;
    mRenderWidthLeft = mRenderTextPos > mText.size() ? 0 : RestWidth(g);
    mMeasuredOn = &g;
    mMeasuredAt = mRenderTextPos;
}

int qmItemText::WrapChars(qmGraphics& g, const QString& s, int width, int wholeWidth) {
    const int len = int(s.size());
    // A long rest is not measured whole: in a centred paragraph that happened on every line.
    if (wholeWidth < 0 && len <= 256)
        wholeWidth = g.StringWidth(s);
    if (wholeWidth >= 0 && wholeWidth <= width)
        return len;
    // A prefix only grows wider as it grows longer, so the longest one that fits is found by
    // doubling, then halving: a line costs a few measures of about its own length, however long
    // the rest of the paragraph is. A break after a space fits exactly when it lies within that
    // prefix, so the line ends at the last space in it, or, with none, after the prefix.
    const auto fits = [&](int n) { return g.StringWidth(Head(s, n)) <= width; };
    int good = 0, bad = len + 1; // fits(good), and nothing from bad on does
    for (int step = 1; good + step < bad; step *= 2) {
        if (!fits(good + step)) {
            bad = good + step;
            break;
        }
        good += step;
    }
    while (bad - good > 1) {
        const int mid = good + (bad - good) / 2;
        (fits(mid) ? good : bad) = mid;
    }
    if (good >= len)
        return len;
    if (const qsizetype space = good > 0 ? s.lastIndexOf(u' ', good - 1) : -1; space >= 0)
        return int(space) + 1;
    // No word fits: as many characters as fit, at least one.
    return std::min(std::max(good, 1), std::max(len, 0));
}

int qmItemText::MinWidth() {
    // The first word's width, asked for on every line the text is packed into.
    if (mMinWidth >= 0)
        return mMinWidth;
    qmGraphics& g = qmScratchGraphics::Context();
    SetupGraphics(g);
    const int k = qmTextOps::InStr(1, mText, QStringLiteral(" "));
    const int w = k > 0 ? g.StringWidth(Head(mText, k)) : g.StringWidth(mText);
    mMinWidth = w + textSize / 2;
    return mMinWidth;
}

int qmItemText::WidthThatFits(int avail) {
    qmGraphics& g = qmScratchGraphics::Context();
    SetupGraphics(g);
    const QString rest = Rest();
    const int n = WrapChars(g, rest, avail);
    return g.StringWidth(Head(rest, n));
}

int qmItemText::SpaceBefore(qmGraphics& g) {
    // Only before the run's start: where it wraps, the rest starts a line of its own.
    if (!mSpaceBefore || mRenderTextPos > 1)
        return 0;
    if (mSpaceMeasuredOn != &g) {
        SetupGraphics(g);
        mSpaceWidth = g.StringWidth(QStringLiteral(" "));
        mSpaceMeasuredOn = &g;
    }
    return mSpaceWidth;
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
    mMeasuredOn = nullptr;
    mMinWidth = -1;
    mSpaceMeasuredOn = nullptr;
    // A page is laid out again at every scroll and resize, and a table lays its cells out twice.
    if (mWholeMeasuredOn != qmScratchGraphics::Generation()) {
        qmGraphics& g = qmScratchGraphics::Context();
        SetupGraphics(g);
        mWholeWidth = g.StringWidth(mText);
        mWholeMeasuredOn = qmScratchGraphics::Generation();
    }
    mRenderWidthLeft = mWholeWidth;
}
