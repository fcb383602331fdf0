/*
 * Searches, cuts and converts mark-up text, mostly attribute values, without ever reporting an
 * error: unreadable input gives 0 or an empty string. Positions are 1-based at the interface and
 * shifted by one for QString. The number readers take what they can from the front of the text,
 * and ColorValue is built from Mid and HexVal.
 */
#include "help/render/qmTextOps.h"

#include <cmath>

namespace {
// Keeps every pixel value of a page well inside Int32 arithmetic.
constexpr double kMaxMagnitude = 100000.0;

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
} // namespace

int qmTextOps::InStr(int start, const QString& text, const QString& find) {
    if (start < 1)
        start = 1;
    if (start > text.size() + 1)
        return 0;
    qsizetype at = text.indexOf(find, start - 1, Qt::CaseInsensitive);
    return at < 0 ? 0 : int(at) + 1;
}

QString qmTextOps::Mid(const QString& text, int start, int length) {
    if (start < 1) {
        // The part asked for before the first character is taken off the length: start 0 with
        // length 3 becomes start 1 with length 2.
        if (length >= 0)
            length += start - 1;
        start = 1;
    }
    if (start > text.size() || length == 0)
        return QString();
    if (length < 0)
        return text.mid(start - 1);
    return text.mid(start - 1, length);
}

QString qmTextOps::ReplaceAll(QString text, const QString& from, const QString& to) {
    return text.replace(from, to, Qt::CaseInsensitive);
}

QString qmTextOps::Trim(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

double qmTextOps::Val(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    double sign = 1;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        sign = s[i] == u'-' ? -1 : 1;
        ++i;
    }
    double v = 0;
    bool any = false;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would be wrong,
    // hence the limit to codes below 128.
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        v = v * 10 + (s[i].unicode() - '0');
        any = true;
        ++i;
        // Clamping at each digit keeps a long digit string from growing without bound. Reading
        // goes on, so the remaining digits are still consumed.
        if (v > kMaxMagnitude)
            v = kMaxMagnitude;
    }
    if (i < s.size() && s[i] == u'.') {
        double scale = 0.1;
        for (++i; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i, scale /= 10) {
            v += (s[i].unicode() - '0') * scale;
            any = true;
        }
    }
    // "12.5px" gives 12.5 and "-.5" gives -0.5; a lone sign or point has no digit and gives 0.
    return any ? sign * std::min(v, kMaxMagnitude) : 0.0;
}

int qmTextOps::IntVal(const QString& s) {
    return int(std::trunc(Val(s)));
}

int qmTextOps::HexVal(const QString& s) {
    int v = 0;
    for (QChar c : s) {
        int d;
        if (c >= u'0' && c <= u'9')
            d = c.unicode() - '0';
        else if (c >= u'a' && c <= u'f')
            d = c.unicode() - 'a' + 10;
        else if (c >= u'A' && c <= u'F')
            d = c.unicode() - 'A' + 10;
        else
            break;
        v = v * 16 + d;
        // At most 0xFFFFFF enters a step, so the result stays within 28 bits and cannot overflow
        // an int.
        if (v > 0xFFFFFF)
            break;
    }
    return v;
}

QColor qmTextOps::ColorValue(const QString& s) {
    // "FF8000" gives 255, 128, 0. The digits must start at the first character, since the pairs
    // are cut at fixed positions.
    auto pair = [&](int at) { return qBound(0, HexVal(Mid(s, at, 2)), 255); };
    return QColor(pair(1), pair(3), pair(5));
}
