/*
 * Turns markup into page items without a canvas and writes them as text lines that tests can
 * compare. ParsePage sets up a parser with known fonts and sizes and lets it fill a ListHolder;
 * Describe then walks the items and goes down into table cells. Its output leaves out values equal
 * to the defaults set here, so changing a default changes the expected lines of many tests.
 */
#pragma once
#include "help/render/qmItemAlign.h"
#include "help/render/qmItemBreak.h"
#include "help/render/qmItemHolder.h"
#include "help/render/qmItemImage.h"
#include "help/render/qmItemSeparator.h"
#include "help/render/qmItemTable.h"
#include "help/render/qmItemText.h"
#include "help/render/qmLinkTarget.h"
#include "help/render/qmParser.h"

#include <QStringList>
#include <ostream>

// A holder that keeps what the parser hands it.
class ListHolder : public qmItemHolder {
public:
    // Shared pointers, so the items outlive the holder and the parser once ParsePage returns the
    // list.
    qmItemList items;
    void AddPageItem(std::shared_ptr<qmHTMLItem> item) override { items.push_back(std::move(item)); }
    std::shared_ptr<qmHTMLItem> GetLastPageItem() const override { return items.empty() ? nullptr : items.back(); }
};

// One line per item, cells indented under their table.
inline void Describe(const qmItemList& items, QStringList& out, const QString& indent = QString()) {
    for (const auto& item : items) {
        QString d;
        if (auto* t = dynamic_cast<qmItemText*>(item.get())) {
            d = QStringLiteral("text '%1' s%2").arg(t->mText).arg(t->textSize);
            if (t->bold)
                d += " b";
            if (t->italic)
                d += " i";
            if (t->underline)
                d += " u";
            // Body is the font ParsePage sets, so a font is printed just where the markup changed
            // it. Black text is left out in the same way.
            if (t->textFont != "Body")
                d += " f=" + t->textFont;
            if (t->textColor != QColor(0, 0, 0))
                d += " c=" + t->textColor.name();
        } else if (auto* s = dynamic_cast<qmItemSeparator*>(item.get())) {
            d = "rule";
            (void)s;
        } else if (auto* b = dynamic_cast<qmItemBreak*>(item.get())) {
            d = QStringLiteral("break %1").arg(b->mBreakSize);
        } else if (auto* a = dynamic_cast<qmItemAlign*>(item.get())) {
            d = QStringLiteral("align %1").arg(a->mAlignment);
        } else if (auto* p = dynamic_cast<qmItemImage*>(item.get())) {
            // The alignment is looked at only for a picture that is not inline; there 0 means left
            // and any other value right.
            d = QStringLiteral("image %1x%2 %3 '%4'")
                    .arg(p->mWidth)
                    .arg(p->mHeight)
                    .arg(p->mInline       ? "inline"
                         : p->mAlign == 0 ? "left"
                                          : "right")
                    .arg(p->mAltText);
        } else if (auto* tb = dynamic_cast<qmItemTable*>(item.get())) {
            // The order is border, width, padding, spacing, then rows x columns: "table 1 100% 0 0
            // 1x2" has one row and two columns.
            d = QStringLiteral("table %1 %2 %3 %4 %5x%6")
                    .arg(tb->mBorder, tb->mTableWidth, tb->mCellPadding, tb->mCellSpacing)
                    .arg(tb->mRows)
                    .arg(tb->mCols);
        }
        if (item->mLinkTarget)
            d += " link=" + item->mLinkTarget->URL;
        // An item of a kind not handled above still gives a line, blank but for indent and link,
        // so it cannot go unnoticed.
        out << indent + d;
        // The cells follow the table's own line, row by row, and positions without a cell are
        // skipped.
        if (auto* tb = dynamic_cast<qmItemTable*>(item.get())) {
            for (int r = 0; r < tb->mRows; ++r)
                for (int c = 0; c < tb->mCols; ++c)
                    if (auto cell = tb->Cell(r, c)) {
                        out << indent + QStringLiteral("  cell %1,%2 w=%3 a=%4 bg=%5")
                                            .arg(r)
                                            .arg(c)
                                            .arg(cell->mWidth)
                                            .arg(cell->mAlignment)
                                            .arg(cell->mBGColor.name());
                        // Cell lines are indented by two and their items by four, so a nested
                        // table's cells stand six deeper than the outer table.
                        Describe(cell->mPageItems, out, indent + "    ");
                    }
        }
    }
}

// A parser set up as the canvas sets up a page's, with a known body font and sizes.
inline qmItemList ParsePage(const QString& markup, const QString& helpFolder = QString(),
                            qmItemImage::Notice notice = {}) {
    ListHolder holder;
    qmParser parser;
    parser.mTextFont = "Body";
    parser.mBodyTextFont = "Body";
    // The five sizes differ from one another, so the number after s in an expected line shows
    // which one was used. They have to be set before ParseHTML, which makes the items.
    parser.mSizeH1 = 24;
    parser.mSizeH2 = 18;
    parser.mSizeH3 = 14;
    parser.mSizeNormal = 12;
    parser.mSizeSmall = 10;
    parser.mHelpFolder = helpFolder;
    parser.mNotice = std::move(notice);
    parser.ParseHTML(markup, true, &holder);
    return holder.items;
}

inline QStringList DescribePage(const QString& markup) {
    QStringList out;
    Describe(ParsePage(markup), out);
    return out;
}
