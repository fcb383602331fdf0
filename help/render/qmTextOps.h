#pragma once
#include <QColor>
#include <QString>

// Text helpers for the mark-up code. Positions count characters from 1 and 0 means not found;
// searches ignore letter case.
class qmTextOps {
public:
    static int InStr(int start, const QString& text, const QString& find);
    static QString Mid(const QString& text, int start, int length = -1);
    static QString ReplaceAll(QString text, const QString& from, const QString& to);
    // Trims blanks, tabs and line ends at both ends.
    static QString Trim(const QString& s);
    // The decimal number the text begins with, 0 when none; clamped to a sane pixel range.
    static double Val(const QString& s);
    static int IntVal(const QString& s);
    // Hexadecimal digits from the start of s up to the first other character; 0 when none.
    static int HexVal(const QString& s);
    // RRGGBB read pair by pair; a missing or non-hex pair reads as 0.
    static QColor ColorValue(const QString& s);
};
