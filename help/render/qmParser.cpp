/*
 * Splits page mark-up into text runs and tags and hands the resulting items to a holder. The scan
 * works on a copy in which lists and quotes have already become tables. mCurPos, counted from 1,
 * is the shared read position: a tag that swallows its content, such as a cell or the head, moves
 * it past that content itself. Style fields set by tags are copied into each run when it is made,
 * while two flags carry the white space between runs across the tags.
 */
#include "help/render/qmParser.h"

#include "help/render/qmItemBreak.h"
#include "help/render/qmItemHolder.h"
#include "help/render/qmItemText.h"
#include "help/render/qmTextOps.h"

using T = qmTextOps;

void qmParser::ParseHTML(const QString& source, bool readBodyStyle, qmItemHolder* holder) {
    mLastAlign = 0;
    mNewAlign = 0;
    mCurHolder = holder;
    if (readBodyStyle)
        ParseBodyStyle(source);
    // The rewriting changes lengths, so the positions that runs store count in mSource, not in the
    // source passed in.
    mSource = ParseBlockquote(ParseList(source));
    const int length = int(mSource.size());
    mCurPos = 1;
    for (;;) {
        const int p = T::InStr(mCurPos, mSource, QStringLiteral("<"));
        if (p == 0) {
            HandleText(T::Mid(mSource, mCurPos));
            return;
        }
        HandleText(T::Mid(mSource, mCurPos, p - mCurPos));
        mCurPos = p;
        int q = T::InStr(p + 1, mSource, QStringLiteral(">"));
        // A "<" with no ">" after it becomes a tag of one character with an empty name, which
        // HandleTag ignores; what follows is read as text.
        if (q == 0)
            q = p;
        HandleTag(T::Mid(mSource, p, q - p + 1));
        // A cell or head tag has already moved mCurPos beyond q; setting it back would read that
        // content twice.
        if (mCurPos <= q)
            mCurPos = q + 1;
        if (mCurPos > length)
            return;
    }
}

void qmParser::AddItem(std::shared_ptr<qmHTMLItem> item) {
    // Only white space between two runs counts; a break, picture or table ends it.
    mSpacePending = false;
    mAfterText = false;
    if (mCurHolder)
        mCurHolder->AddPageItem(std::move(item));
}

void qmParser::HandleText(const QString& text) {
    // The runs are trimmed; whether the source had white space between two of them is kept
    // apart, so that "of <b>tasks</b>, up" keeps its blank and loses none before the comma.
    const QString trimmed = T::Trim(text);
    if (trimmed.isEmpty()) {
        if (!text.isEmpty())
            mSpacePending = true;
        return;
    }
    const bool spaceBefore = mSpacePending || text.front() != trimmed.front();
    const bool spaceAfter = text.back() != trimmed.back();
    QString s = text;
    s.replace(QChar(13), QChar(u' '));
    s.replace(QLatin1String("  "), QLatin1String(" "));
    s = T::Trim(s);
    if (s.isEmpty())
        return;
    auto run = std::make_shared<qmItemText>(s);
    run->textFont = mTextFont;
    run->textSize = mFontSize > 0 && mFontSize < mSizeLeast ? mSizeLeast : mFontSize;
    run->bold = mBold;
    run->italic = mItalic;
    run->underline = mUnderline;
    if (mCurTarget) {
        run->underline = true;
        run->textColor = mLinkColor;
    } else {
        run->textColor = mTextColor;
    }
    run->mSrcStart = mCurPos + mSrcOffset;
    run->mSrcLen = int(text.size());
    run->mLinkTarget = mCurTarget;
    run->mSpaceBefore = spaceBefore;
    run->mJoinsPrevious = mAfterText && !spaceBefore;
    AddItem(std::move(run));
    // AddItem clears both flags, so they can be set for this run only after it.
    mSpacePending = spaceAfter;
    mAfterText = true;
}

// ParseHTML does not call this, so HandleTagCell does it for each cell parser; the size would
// otherwise stay 0 until a tag sets it.
void qmParser::PrepareToParse() {
    mFontSize = 12;
}

// In '<td width="15">' the first delimiter is at 4, giving the name "td"; the key "width" ends at
// the "=" at 10, and the value runs to the ">" at 15 and loses its quotes.
void qmParser::ParseTag(const QString& tag, qmTagAttributes& attributes) {
    attributes.Clear();
    const int n = int(tag.size());
    const QString delimiters = QStringLiteral(" =>");
    int p = FindCharInSet(2, tag, delimiters);
    if (p == 0)
        p = n + 1;
    // The slash of "<br/>" is not part of the name, but that of "</p>" stays, as it stands at the
    // front.
    if (p > 1 && T::Mid(tag, p - 1, 1) == u"/")
        --p;
    // A key read below ends before any ">", so no attribute can take the place of the name.
    attributes.Set(QStringLiteral("<>"), T::Mid(tag, 2, p - 2));
    int i = p + 1;
    while (i < n) {
        p = FindCharInSet(i, tag, delimiters);
        // Covers both no further delimiter (0) and an empty key.
        if (p <= i)
            break;
        const QString key = T::Mid(tag, i, p - i);
        QString value;
        if (T::Mid(tag, p, 1) == u"=") {
            int e = FindCharInSet(p + 1, tag, QStringLiteral(" >"));
            if (e == 0)
                e = n + 1;
            value = T::Mid(tag, p + 1, e - p - 1);
            if (value.startsWith(u'"')) {
                value.remove(0, 1);
                if (!value.isEmpty() && value.endsWith(u'"'))
                    value.chop(1);
            }
            i = e + 1;
        } else {
            i = p + 1;
        }
        attributes.Set(key, value);
    }
}

int qmParser::FindCharInSet(int start, const QString& text, const QString& charSet) {
    int best = 0;
    for (qsizetype k = charSet.size() - 1; k >= 0; --k) {
        const int at = T::InStr(start, text, QString(charSet[k]));
        if (at > 0 && (best == 0 || at < best))
            best = at;
    }
    return best;
}

QString qmParser::DictVal(const qmTagAttributes& attributes, const QString& key, const QString& defaultValue) {
    return attributes.Value(key, defaultValue);
}

int qmParser::FindEither(int start, const QString& text, const QString& first, const QString& second) {
    const int a = T::InStr(start, text, first);
    const int b = T::InStr(start, text, second);
    if (a > 0 && (b == 0 || a < b))
        return a;
    return b;
}

// Expects mCurPos on the "<" of an opening tag, moves it just behind that tag and returns the
// content without stepping over it; the caller adds the length of the content and of the closing
// tag. Without a closing tag the content is the rest of the source.
QString qmParser::FindEnclosedText() {
    mEnclosedSelfClosing = false;
    const int e = T::InStr(mCurPos, mSource, QStringLiteral(">"));
    if (e == 0) {
        mCurPos = int(mSource.size()) + 1;
        mEnclosedSelfClosing = true;
        return QString();
    }
    const QString inside = T::Mid(mSource, mCurPos + 1, e - mCurPos - 1);
    const QString name = inside.section(u' ', 0, 0);
    const bool selfClosing = T::Mid(mSource, e - 1, 1) == u"/";
    mCurPos = e + 1;
    if (name.isEmpty() || selfClosing) {
        mEnclosedSelfClosing = true;
        return QString();
    }
    const QString open = u'<' + name, close = QStringLiteral("</") + name;
    int depth = 0;
    int from = mCurPos;
    for (;;) {
        const int hit = FindEither(from, mSource, open, close);
        if (hit == 0)
            return T::Mid(mSource, mCurPos);
        if (T::Mid(mSource, hit, 2) == u"</") {
            // A nested opening raises the depth to 1 and its close brings it back to 0; the next
            // close gives -1 and is the one looked for.
            if (--depth < 0)
                return T::Mid(mSource, mCurPos, hit - mCurPos);
        } else {
            ++depth;
        }
        from = hit + 1;
    }
}

namespace {
bool IsBreak(const std::shared_ptr<qmHTMLItem>& item) {
    return dynamic_cast<qmItemBreak*>(item.get()) != nullptr;
}
} // namespace

void qmParser::AddPageBreak() {
    if (!mCurHolder)
        return;
    if (!IsBreak(mCurHolder->GetLastPageItem()))
        AddItem(std::make_shared<qmItemBreak>());
}

void qmParser::AddLineBreak() {
    if (!mCurHolder)
        return;
    // White space makes no item, so "<br> <br>" also counts as two breaks in a row, and the second
    // is made with 12.
    AddItem(std::make_shared<qmItemBreak>(IsBreak(mCurHolder->GetLastPageItem()) ? 12 : 0));
}

void qmParser::SkipHead() {
    const QString content = FindEnclosedText();
    // 7 is the length of "</head>"; a head that closed itself has none, and mCurPos already stands
    // behind it.
    if (!mEnclosedSelfClosing)
        mCurPos += int(content.size()) + 7;
}
