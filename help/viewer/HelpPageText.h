#pragma once
#include <QByteArray>
#include <QString>

// How a help file is told apart by its name, and the text work done before a page reaches the
// canvas.
class HelpPageText {
public:
    enum class Kind { None, Text, Picture, Video, Audio, Markup };
    struct FileKind {
        Kind kind = Kind::None;
        QString extension; // as the name spells it, for pictures, movies and sounds
    };
    static FileKind KindOf(const QString& fileName);

    // Every run of white space, and every single line end or tab, becomes one blank.
    static QByteArray FoldWhiteSpace(const QByteArray& page);
    // The character set a folded page declares in its content-type meta tag.
    static QString Charset(const QByteArray& folded);
    // A plain-text file as mark-up: "<" and ">" escaped, line ends made breaks.
    static QString PlainToMarkup(QString text);
};
