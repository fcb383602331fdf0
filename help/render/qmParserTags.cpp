// The tag handling of qmParser: dispatch, alignment, fonts, body colours, pictures, table cells,
// and the rewriting of lists and quotations into tables.
#include "help/render/qmParser.h"

#include "help/render/qmItemAlign.h"
#include "help/render/qmItemHolder.h"
#include "help/render/qmItemImage.h"
#include "help/render/qmItemSeparator.h"
#include "help/render/qmItemTable.h"
#include "help/render/qmLinkTarget.h"
#include "help/render/qmPageText.h"
#include "help/render/qmTableCell.h"
#include "help/render/qmTextOps.h"

#include <QHash>
#include <QRegularExpression>

using T = qmTextOps;

namespace {
bool Is(const QString& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace

// Style state is held in plain fields, not on a stack: in "<b>one<b>two</b>three" the last word is
// no longer bold. ParseTag leaves the slash on a closing name, so "/b" is a name of its own. A
// name that no branch knows changes nothing, and the text after it is still read.
void qmParser::HandleTag(const QString& tag) {
    qmTagAttributes attrs;
    ParseTag(tag, attrs);
    const QString name = attrs.Value(QStringLiteral("<>"));
    if (name.isEmpty())
        return;
    auto align = [&](int v) { AddItem(std::make_shared<qmItemAlign>(v)); };

    if (Is(name, {"a"})) {
        // The runs and pictures up to "</a>" share this one object.
        mCurTarget = std::make_shared<qmLinkTarget>();
        mCurTarget->URL = DictVal(attrs, QStringLiteral("HREF"), QString());
    } else if (Is(name, {"/a"})) {
        mCurTarget.reset();
    } else if (Is(name, {"b", "strong"})) {
        mBold = true;
    } else if (Is(name, {"/b", "/strong"})) {
        mBold = false;
    } else if (Is(name, {"i", "em", "address", "cite", "dfn", "var"})) {
        mItalic = true;
    } else if (Is(name, {"/i", "/em", "/address", "/cite", "/dfn", "/var"})) {
        mItalic = false;
    } else if (Is(name, {"u"})) {
        mUnderline = true;
    } else if (Is(name, {"/u"})) {
        mUnderline = false;
    } else if (Is(name, {"br"})) {
        AddLineBreak();
    } else if (Is(name, {"p"})) {
        AddPageBreak();
        HandleTagAlign(attrs);
    } else if (Is(name, {"/p"})) {
        mNewAlign = 0;
        align(0);
        AddPageBreak();
    } else if (Is(name, {"h1", "h2", "h3"})) {
        AddPageBreak();
        HandleTagAlign(attrs);
        // The test above admits only names of two characters, so index 1 exists.
        const QChar level = name.at(1);
        mFontSize = level == u'1' ? mSizeH1 : level == u'2' ? mSizeH2 : mSizeH3;
        mBold = true;
    } else if (Is(name, {"/h1", "/h2", "/h3"})) {
        mFontSize = mSizeNormal;
        mBold = false;
        mNewAlign = 0;
        align(0);
        AddPageBreak();
    } else if (Is(name, {"center"})) {
        align(1);
    } else if (Is(name, {"/center", "/div", "/span"})) {
        align(mLastAlign);
    } else if (Is(name, {"div", "span"})) {
        HandleTagAlign(attrs);
    } else if (Is(name, {"small"})) {
        mFontSize = mSizeSmall;
    } else if (Is(name, {"/small", "/big"})) {
        mFontSize = mSizeNormal;
    } else if (Is(name, {"big"})) {
        mFontSize = mSizeNormal + 2;
    } else if (Is(name, {"font"})) {
        HandleTagFont(attrs);
    } else if (Is(name, {"/font"})) {
        // Size and colour return to the page's normal ones even inside another font tag; the font
        // name comes from what the last face or mono tag saved.
        mFontSize = mSizeNormal;
        mTextColor = mBodyTextColor;
        mTextFont = mBodyTextFont;
    } else if (Is(name, {"code", "kbd", "samp", "tt"})) {
        HandleTagMono();
    } else if (Is(name, {"/code", "/kbd", "/samp", "/tt"})) {
        mTextFont = mBodyTextFont;
    } else if (Is(name, {"img", "image"})) {
        HandleTagIMG(attrs);
    } else if (Is(name, {"hr"})) {
        AddItem(std::make_shared<qmItemSeparator>());
    } else if (Is(name, {"table"})) {
        StartTable(attrs);
    } else if (Is(name, {"tr"})) {
        // StartTable sets the row to -1, so the first "<tr>" makes it 0.
        ++mTableRow;
        mTableCol = 0;
    } else if (Is(name, {"td"})) {
        HandleTagCell(attrs, false);
    } else if (Is(name, {"th"})) {
        HandleTagCell(attrs, true);
    } else if (Is(name, {"head"})) {
        SkipHead();
    }
}

// The table goes to the holder while it is still empty. mTable keeps pointing to the same object,
// and HandleTagCell fills it as the cells are read.
void qmParser::StartTable(const qmTagAttributes& attrs) {
    mTable = std::make_shared<qmItemTable>();
    mTableRow = -1;
    mTableCol = 0;
    mTable->mBorder = DictVal(attrs, QStringLiteral("border"), QStringLiteral("1"));
    mTable->mTableWidth = DictVal(attrs, QStringLiteral("width"), QStringLiteral("100%"));
    mTable->mCellPadding = DictVal(attrs, QStringLiteral("cellpadding"), QStringLiteral("0"));
    mTable->mCellSpacing = DictVal(attrs, QStringLiteral("cellspacing"), QStringLiteral("0"));
    AddItem(mTable);
}

void qmParser::HandleTagAlign(const qmTagAttributes& attrs) {
    const QString a = DictVal(attrs, QStringLiteral("align"), QString());
    // Saved even when the tag names no alignment, because "</div>" goes back to mLastAlign. After
    // '<p align="right">' the fields are 0 and 2; a plain "<div>" makes both 2, so its "</div>"
    // keeps the text on the right instead of returning to 0.
    mLastAlign = mNewAlign;
    int v;
    if (Is(a, {"right"}))
        v = 2;
    else if (Is(a, {"center"}))
        v = 1;
    else if (Is(a, {"left"}))
        v = 0;
    else
        return;
    mNewAlign = v;
    AddItem(std::make_shared<qmItemAlign>(v));
}

void qmParser::HandleTagMono() {
    // Keeps the present font for "</code>" and its like to restore. It also serves as the fallback
    // when neither Courier face is found.
    mBodyTextFont = mTextFont;
    if (FontCheck(QStringLiteral("Courier")))
        mTextFont = QStringLiteral("Courier");
    else if (FontCheck(QStringLiteral("Courier New")))
        mTextFont = QStringLiteral("Courier New");
    else
        mTextFont = mBodyTextFont;
}

bool qmParser::FontCheck(const QString& fontName) {
    return qmPageText::FontCheck(fontName);
}

// Each colour falls back on its own: black or the link blue is used when there is no body tag or
// when its attribute yields no colour. The text colour is stored twice, since "</font>" needs the
// page's own after mTextColor has changed.
void qmParser::ParseBodyStyle(const QString& source) {
    const QColor black(0, 0, 0), link(0, 0, 204);
    const std::optional<QString> tag = qmPageText::BodyTag(source);
    const QColor text = tag ? qmPageText::AttributeColor(*tag, QStringLiteral("text=")).value_or(black) : black;
    mTextColor = text;
    mBodyTextColor = text;
    mLinkColor = tag ? qmPageText::AttributeColor(*tag, QStringLiteral("link=")).value_or(link) : link;
}

void qmParser::HandleTagFont(const qmTagAttributes& attrs) {
    if (attrs.HasKey(QStringLiteral("size"))) {
        QString size = attrs.Value(QStringLiteral("size"));
        // A signed size counts from the current size, so nested tags add up: "+2" inside "+2"
        // takes 12 to 16. The sign is removed first, and the branch decides between adding and
        // subtracting.
        if (size.contains(u'+')) {
            mFontSize += T::IntVal(size.remove(u'+'));
        } else if (size.contains(u'-')) {
            mFontSize -= T::IntVal(size.remove(u'-'));
        } else if (size == u"1") {
            mFontSize = 9;
        } else if (size == u"2") {
            // With a normal size of 11, size 2 becomes 10, so that it still differs from normal
            // text.
            mFontSize = mSizeNormal == 11 ? 10 : 11;
        } else if (size == u"4") {
            // From here on sizes count from mSizeNormal, not from the current size: with a normal
            // of 12, size 4 gives 16 and size 7 gives 28. Size 3 and values not listed give the
            // normal size itself.
            mFontSize = mSizeNormal + 4;
        } else if (size == u"5") {
            mFontSize = mSizeNormal + 8;
        } else if (size == u"6") {
            mFontSize = mSizeNormal + 12;
        } else if (size == u"7") {
            mFontSize = mSizeNormal + 16;
        } else {
            mFontSize = mSizeNormal;
        }
    }
    if (attrs.HasKey(QStringLiteral("color"))) {
        QString c = attrs.Value(QStringLiteral("color"));
        mTextColor = T::ColorValue(c.remove(u'#'));
    }
    if (attrs.HasKey(QStringLiteral("face"))) {
        QString face = attrs.Value(QStringLiteral("face"));
        // Has to be saved before mTextFont changes, or "</font>" would restore the new face.
        mBodyTextFont = mTextFont;
        if (!face.contains(u',')) {
            mTextFont = FontCheck(face) ? face : QStringLiteral("System");
        } else {
            // Only the first two names of a list are tried: for "Verdana,Arial,Helvetica" the
            // third is not looked at, and "System" is used if the first two fail. The blank after
            // a comma has to go, or it would become part of the second name.
            face.replace(QLatin1String(", "), QLatin1String(","));
            const QString first = face.section(u',', 0, 0);
            const QString second = face.section(u',', 1, 1);
            if (FontCheck(first))
                mTextFont = first;
            else
                mTextFont = FontCheck(second) ? second : QStringLiteral("System");
        }
    }
}

void qmParser::HandleTagIMG(const qmTagAttributes& attrs) {
    auto pic = std::make_shared<qmItemImage>(32, 32);
    pic->mAltText = DictVal(attrs, QStringLiteral("alttext"), QStringLiteral("(image)"));
    pic->SetImageSource(DictVal(attrs, QStringLiteral("src"), QString()), mHelpFolder, mUseVV, mNotice);
    pic->mLinkTarget = mCurTarget;
    const QString a = DictVal(attrs, QStringLiteral("align"), QString());
    // These codes differ from those for text: a picture has 0 for left and 1 for right, while text
    // has 1 for centre and 2 for right. With another value or none, the picture stays in the line.
    if (Is(a, {"right"}))
        pic->mAlign = 1;
    else if (Is(a, {"left"}))
        pic->mAlign = 0;
    else
        pic->mInline = true;
    // Read after SetImageSource, so that the tag's own numbers have the last word. Width and
    // height are independent; giving one does not scale the other here.
    if (attrs.HasKey(QStringLiteral("width")))
        pic->mWidth = T::IntVal(attrs.Value(QStringLiteral("width")));
    if (attrs.HasKey(QStringLiteral("height")))
        pic->mHeight = T::IntVal(attrs.Value(QStringLiteral("height")));
    AddItem(std::move(pic));
}

// Reads the cell's content with a parser of its own, so that a table inside it gets its own
// mTable, row and column and leaves these untouched. The cell takes over colours, fonts and the
// size settings, but no bold, italic, underline or open link from outside, and its text starts at
// 12. The nested parser is a plain qmParser, so overrides in a derived class do not reach the
// cell.
void qmParser::HandleTagCell(const qmTagAttributes& attrs, bool isHeader) {
    mCurCell = std::make_shared<qmTableCell>();
    qmParser cellParser;
    cellParser.PrepareToParse();
    cellParser.mSrcOffset = mCurPos;
    if (isHeader) {
        cellParser.mBold = true;
        mCurCell->mAlignment = 1;
    }
    // Comes after the header default, so a "<th>" is centred unless it names another alignment.
    const QString a = DictVal(attrs, QStringLiteral("align"), QString());
    if (Is(a, {"left"}))
        mCurCell->mAlignment = 0;
    else if (Is(a, {"center"}))
        mCurCell->mAlignment = 1;
    else if (Is(a, {"right"}))
        mCurCell->mAlignment = 2;
    mCurCell->mWidth = DictVal(attrs, QStringLiteral("width"), QStringLiteral("0"));
    if (attrs.HasKey(QStringLiteral("bgcolor"))) {
        QString c = attrs.Value(QStringLiteral("bgcolor"));
        mCurCell->mBGColor = T::ColorValue(c.remove(u'#'));
    } else {
        // The default is the parser's colour, not that of a cell around this one.
        mCurCell->mBGColor = mBGColor;
    }
    // Needs mCurPos still on the "<" of the cell tag, and resets mEnclosedSelfClosing, which is
    // therefore copied right after.
    const QString content = FindEnclosedText();
    const bool selfClosing = mEnclosedSelfClosing;

    cellParser.mTextColor = mTextColor;
    cellParser.mBodyTextColor = mBodyTextColor;
    cellParser.mLinkColor = mLinkColor;
    cellParser.mHelpFolder = mHelpFolder;
    cellParser.mUseVV = mUseVV;
    cellParser.mTextFont = mTextFont;
    cellParser.mBodyTextFont = mBodyTextFont;
    cellParser.mSizeH1 = mSizeH1;
    cellParser.mSizeH2 = mSizeH2;
    cellParser.mSizeH3 = mSizeH3;
    cellParser.mSizeNormal = mSizeNormal;
    cellParser.mSizeSmall = mSizeSmall;
    cellParser.mSizeLeast = mSizeLeast;
    cellParser.mBGColor = mBGColor;
    cellParser.mNotice = mNotice;
    cellParser.mCellDepth = mCellDepth + 1;
    // A cell beyond the limit stays empty but is still skipped and placed below, so the cells
    // after it keep their columns.
    if (cellParser.mCellDepth <= kMaxCellDepth)
        cellParser.ParseHTML(content, false, mCurCell.get());

    // 5 is the length of "</td>" and of "</th>". With no closing tag the content reaches the end
    // of the source, and mCurPos lands past it, which ends the scan in ParseHTML.
    if (!selfClosing)
        mCurPos += int(content.size()) + 5;
    // A cell outside a table has nowhere to go and is dropped with its content.
    if (mTable)
        mTable->SetCell(mTableRow, mTableCol, mCurCell);
    ++mTableCol;
}

namespace {
// The zero border is written out because StartTable takes 1 when the attribute is absent.
const QString kListTable = QStringLiteral(R"(<table border="0" cellpadding="2" cellspacing="0" width="100%">)");

// Inverted greediness makes each "*" take as little as possible, so a match ends at the first ">"
// that fits; in "<ul><li>a" only "<ul>" is replaced, not the tag after it. A backslash and digit
// in the replacement would stand for a captured group.
QString ReplacePattern(QString text, const QString& pattern, const QString& with) {
    // A page parses its lists and quotes once per element: compiling the few patterns each time
    // cost more than the replacing.
    static QHash<QString, QRegularExpression> compiled;
    auto it = compiled.find(pattern);
    if (it == compiled.end())
        it = compiled.insert(pattern, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption |
                                                                      QRegularExpression::InvertedGreedinessOption));
    return text.replace(*it, with);
}
} // namespace

// Turns each list into a table with one row per item: "<li>a</li>" becomes a row with a bullet in
// a cell 15 wide and "a" in the next. Ordered lists take the same path, so their items get bullets
// too. A list inside an item becomes a table inside that second cell.
QString qmParser::ParseList(const QString& source) {
    QString s = ReplacePattern(source, QStringLiteral(R"(<ul(.*\r)*[^*]*>|<ol(.*\r)*[^*]*>)"), kListTable);
    s = ReplacePattern(s, QStringLiteral(R"(<li(.*\r)*[^*]*>)"),
                       QStringLiteral(R"(<tr><td width="15">)") + QChar(0x2022) + QStringLiteral("</td><td>"));
    s.replace(QLatin1String("</li>"), QLatin1String("</td></tr>"), Qt::CaseInsensitive);
    s.replace(QLatin1String("</ul>"), QLatin1String("</table>"), Qt::CaseInsensitive);
    s.replace(QLatin1String("</ol>"), QLatin1String("</table>"), Qt::CaseInsensitive);
    return s;
}

// A quotation becomes a table of one row, whose empty first cell, 15 wide, makes the indent. The
// closing tag therefore has to end the cell, the row and the table.
QString qmParser::ParseBlockquote(const QString& source) {
    QString s = ReplacePattern(source, QStringLiteral(R"(<blockquote(.*\r)*[^*]*>)"),
                               kListTable + QStringLiteral(R"(<tr><td width="15"></td><td>)"));
    s.replace(QLatin1String("</blockquote>"), QLatin1String("</td></tr></table>"), Qt::CaseInsensitive);
    return s;
}
