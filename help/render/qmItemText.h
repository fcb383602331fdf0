#pragma once
#include "help/render/qmItemFlow.h"

#include <QColor>

// A run of text in one style. It measures on the scratch context while lines are gathered and on
// the context it draws on while drawing.
class qmItemText : public qmItemFlow {
public:
    explicit qmItemText(const QString& text);

    QString mText;
    int mRenderTextPos = 1;
    int textSize = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor textColor = QColor(0, 0, 0);
    QString textFont = QStringLiteral("System");
    // The source has white space between this run and the one before it. The run itself is
    // trimmed, so the layout puts the blank back.
    bool mSpaceBefore = false;
    // It follows another run without white space between them.
    bool mJoinsPrevious = false;

    int MinWidth() override;
    int LineHeight() override;
    void Reset() override;
    int WidthThatFits(int avail) override;
    QString Text() override;
    void DrawContentLine(qmGraphics& g, const qmRect& box) override;
    void PrepareToRender(qmGraphics& g) override;
    int SpaceBefore(qmGraphics& g) override;
    bool JoinsPrevious() override { return mJoinsPrevious; }

    // wholeWidth: the width of s on g when the caller has measured it already.
    int WrapChars(qmGraphics& g, const QString& s, int width, int wholeWidth = -1);
    void SetupGraphics(qmGraphics& g);

private:
    QString Rest() const;
    int RestWidth(qmGraphics& g) const;

    // Where mRenderWidthLeft was last measured on a drawing context, so that drawing a line does
    // not measure the same rest twice.
    const qmGraphics* mMeasuredOn = nullptr;
    int mMeasuredAt = 0;
    int mMinWidth = -1;
    const qmGraphics* mSpaceMeasuredOn = nullptr;
    int mSpaceWidth = 0;
    // The whole text's width on the scratch context, for every layout after the first.
    unsigned mWholeMeasuredOn = 0;
    int mWholeWidth = 0;
};
