#pragma once
#include "help/render/qmItemImage.h"
#include "help/render/qmTagAttributes.h"

#include <QColor>
#include <QString>
#include <memory>

class qmHTMLItem;
class qmItemHolder;
class qmItemTable;
class qmLinkTarget;
class qmTableCell;

// Turns the mark-up of one page, or of one table cell, into page items in reading order. One
// left-to-right scan alternates text runs and tags; a tag only changes the style state that the
// items after it take. The mark-up is never rejected. A parser serves one ParseHTML call.
class qmParser {
public:
    virtual ~qmParser() = default;

    int mFontSize = 0;
    bool mBold = false;
    bool mItalic = false;
    qmItemHolder* mCurHolder = nullptr;
    std::shared_ptr<qmTableCell> mCurCell;
    int mCurPos = 1;
    QString mSource;
    std::shared_ptr<qmItemTable> mTable;
    int mTableRow = 0;
    int mTableCol = 0;
    int mSrcOffset = 0;
    std::shared_ptr<qmLinkTarget> mCurTarget;
    QString mHelpFolder;
    bool mUseVV = false;
    QColor mTextColor = QColor(0, 0, 0);
    QColor mLinkColor = QColor(0, 0, 204);
    QString mTextFont;
    int mSizeSmall = 0;
    int mSizeLeast = 0;
    int mSizeNormal = 0;
    int mSizeH3 = 0;
    int mSizeH2 = 0;
    int mSizeH1 = 0;
    QColor mBodyTextColor = QColor(0, 0, 0);
    QString mBodyTextFont;
    QColor mBGColor = QColor(255, 255, 255);
    bool mUnderline = false;
    int mLastAlign = 0;
    int mNewAlign = 0;
    // Tells the user about a picture file that cannot be read; passed on to cell parsers.
    qmItemImage::Notice mNotice;
    // How many cells deep this parser reads.
    int mCellDepth = 0;
    // Cells nested deeper than this are left empty: every level lays its cells out twice, so the
    // cost doubles with each level.
    static constexpr int kMaxCellDepth = 12;

    virtual void ParseHTML(const QString& source, bool readBodyStyle, qmItemHolder* holder);
    virtual void HandleText(const QString& text);
    virtual void HandleTag(const QString& tag);
    virtual void PrepareToParse();
    virtual void ParseTag(const QString& tag, qmTagAttributes& attributes);
    virtual int FindCharInSet(int start, const QString& text, const QString& charSet);
    virtual QString DictVal(const qmTagAttributes& attributes, const QString& key, const QString& defaultValue);
    virtual QString FindEnclosedText();
    virtual int FindEither(int start, const QString& text, const QString& first, const QString& second);
    virtual void HandleTagIMG(const qmTagAttributes& attributes);
    virtual void HandleTagCell(const qmTagAttributes& attributes, bool isHeader);
    virtual void AddPageBreak();
    virtual QString ParseList(const QString& source);
    virtual void ParseBodyStyle(const QString& source);
    virtual void HandleTagFont(const qmTagAttributes& attributes);
    virtual bool FontCheck(const QString& fontName);
    virtual void HandleTagMono();
    virtual void HandleTagAlign(const qmTagAttributes& attributes);
    virtual QString ParseBlockquote(const QString& source);
    virtual void AddLineBreak();

protected:
    void AddItem(std::shared_ptr<qmHTMLItem> item);
    void StartTable(const qmTagAttributes& attributes);
    void SkipHead();
    // Whether the element FindEnclosedText last read closed itself ("<td/>").
    bool mEnclosedSelfClosing = false;
    // The source has white space since the last text run, which the next run starts after.
    bool mSpacePending = false;
    // The last item handed to the holder was a text run.
    bool mAfterText = false;
};
