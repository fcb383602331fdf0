/*
 * Default answers of the layout protocol: an item without overrides draws nothing and is done at
 * its first Render.
 */
#include "help/render/qmHTMLItem.h"

#include <algorithm>

int qmHTMLItem::MinWidth() {
    return 32;
}

int qmHTMLItem::MaxWidth() {
    return 512;
}

int qmHTMLItem::Height(int) {
    return 16;
}

bool qmHTMLItem::IsLineItem() {
    return true;
}

int qmHTMLItem::LineHeight() {
    return 16;
}

void qmHTMLItem::Render(qmGraphics&, qmRenderer&) {
    mDone = true;
}

bool qmHTMLItem::BreaksLine() {
    return false;
}

void qmHTMLItem::Reset() {
    mDone = false;
}

int qmHTMLItem::WidthThatFits(int avail) {
    // Asks the virtual MaxWidth, so overriding that changes this too; by default 800 available
    // gives 512.
    return std::min(avail, MaxWidth());
}

QString qmHTMLItem::Text() {
    return QString();
}

int qmHTMLItem::SpaceBefore(qmGraphics&) {
    return 0;
}

bool qmHTMLItem::JoinsPrevious() {
    return false;
}
