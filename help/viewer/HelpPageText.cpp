/*
 * Decides from a file's name how it is to be shown, and prepares page text for display. KindOf
 * tries fixed extension lists first and the MIME database last. For mark-up, the raw bytes are
 * folded first and Charset then looks for the declared character set in the folded bytes, which
 * are still undecoded. Plain text goes through PlainToMarkup instead.
 */
#include "help/viewer/HelpPageText.h"

#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The leftmost place where one of the texts begins; at that place the first text listed wins.
QString firstExtension(const QString& name, const QStringList& texts) {
    // The first pass finds the leftmost position, the second the text that stands there.
    // "a.PNG.jpg" gives ".PNG", in the name's own spelling.
    int best = -1;
    for (const QString& t : texts) {
        const int at = name.indexOf(t, 0, Qt::CaseInsensitive);
        if (at >= 0 && (best < 0 || at < best))
            best = at;
    }
    if (best < 0)
        return QString();
    for (const QString& t : texts)
        if (name.mid(best, t.size()).compare(t, Qt::CaseInsensitive) == 0)
            return name.mid(best, t.size());
    return QString();
}

} // namespace

HelpPageText::FileKind HelpPageText::KindOf(const QString& fileName) {
    // The extension may stand anywhere in the name and the tests run in a fixed order, so
    // "a.txt.png" is Text, not Picture.
    if (fileName.contains(QLatin1String(".txt"), Qt::CaseInsensitive))
        return {Kind::Text, QString()};
    static const QStringList pictures = {QStringLiteral(".jpeg"), QStringLiteral(".jpg"),  QStringLiteral(".gif"),
                                         QStringLiteral(".png"),  QStringLiteral(".pict"), QStringLiteral(".pct"),
                                         QStringLiteral(".tif"),  QStringLiteral(".bmp")};
    static const QStringList videos = {QStringLiteral(".mov"), QStringLiteral(".mpeg"), QStringLiteral(".mpg"),
                                       QStringLiteral(".avi"), QStringLiteral(".swf")};
    static const QStringList sounds = {QStringLiteral(".mp3"), QStringLiteral(".mp2"), QStringLiteral(".aif"),
                                       QStringLiteral(".wav"), QStringLiteral(".mid")};
    if (QString e = firstExtension(fileName, pictures); !e.isEmpty())
        return {Kind::Picture, e};
    if (QString e = firstExtension(fileName, videos); !e.isEmpty())
        return {Kind::Video, e};
    if (QString e = firstExtension(fileName, sounds); !e.isEmpty())
        return {Kind::Audio, e};
    // Also covers ".html", which contains ".htm".
    if (fileName.contains(QLatin1String(".htm"), Qt::CaseInsensitive))
        return {Kind::Markup, QString()};
    // Any other movie or sound goes to the media window too, which plays it or says why it cannot:
    // a link to it must not do nothing.
    const QMimeDatabase mimes;
    // MatchExtension goes by the name alone, so the file is not opened and need not exist.
    const QString type = mimes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
    const QString extension = QLatin1Char('.') + mimes.suffixForFileName(fileName);
    if (type.startsWith(QLatin1String("video/")))
        return {Kind::Video, extension};
    if (type.startsWith(QLatin1String("audio/")))
        return {Kind::Audio, extension};
    return {};
}

// Latin 1 maps each byte to the character of the same number and back, so bytes outside the white
// space survive unchanged. A "\r\n" pair counts as a run and gives one blank, not two.
QByteArray HelpPageText::FoldWhiteSpace(const QByteArray& page) {
    // Byte for byte through Latin 1, so that no character set is assumed yet.
    static const QRegularExpression space(QStringLiteral("\\s\\s+|\\r|\\n|\\t"));
    return QString::fromLatin1(page).replace(space, QStringLiteral(" ")).toLatin1();
}

QString HelpPageText::Charset(const QByteArray& folded) {
    const QString page = QString::fromLatin1(folded);
    const QString fallback = QStringLiteral("ISO-8859-1");
    // The literal search expects exactly one blank after "<meta", which is why the page must be
    // folded first.
    const int meta = page.indexOf(QLatin1String("<meta http-equiv=\"content-type"), 0, Qt::CaseInsensitive);
    if (meta < 0)
        return fallback;
    const int quote = page.indexOf(QLatin1String("\">"), meta);
    if (quote < 0)
        return fallback;
    const int cs = page.indexOf(QLatin1String("charset="), meta, Qt::CaseInsensitive);
    // 8 is the length of "charset=". In a tag ending in content="text/html; charset=utf-8"> the
    // name runs up to the closing quote, giving "utf-8". The name is not checked against known
    // character sets.
    const QString name = cs >= 0 && cs < quote ? page.mid(cs + 8, quote - cs - 8) : page.mid(meta, quote - meta);
    if (name.isEmpty() || name == u" ")
        return fallback;
    return name;
}

QString HelpPageText::PlainToMarkup(QString text) {
    // The angle brackets must be escaped before the breaks go in, or the "<" and ">" of each
    // "<br>" would be escaped too. "a<b" and a line end become "a&lt;b<br>".
    text.replace(u'<', QLatin1String("&lt;"));
    text.replace(u'>', QLatin1String("&gt;"));
    text.replace(u'\n', QLatin1String("<br>"));
    return text;
}
