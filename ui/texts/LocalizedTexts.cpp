/*
 * Keeps the table of localized texts that the lookups share and reads such tables from UTF-8
 * files. LoadFile() reads the bytes, Parse() builds a separate table from them, and Install()
 * replaces the shared one only after the whole file has been accepted.
 */
#include "LocalizedTexts.h"

#include <QFile>
#include <QStringDecoder>

namespace {

QHash<QString, QString>& entries() {
    static QHash<QString, QString> e;
    return e;
}

// Works from left to right and uses up two characters for each escape, so \\n in the file becomes
// a backslash and an n, not a line end.
QString unescape(QStringView s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (s[i] != u'\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const QChar next = s[++i];
        if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'\\')
            out += u'\\';
        else {
            // An unknown escape such as \q keeps both of its characters.
            out += u'\\';
            out += next;
        }
    }
    return out;
}

} // namespace

QString LocalizedTexts::Lookup(const QString& key, const QString& defaultText) {
    const auto& e = entries();
    // An entry with an empty text still counts as found, so it hides the default.
    if (auto it = e.constFind(key); it != e.constEnd())
        return *it;
    return defaultText;
}

void LocalizedTexts::Install(const QHash<QString, QString>& texts) {
    entries() = texts;
}

void LocalizedTexts::Set(const QString& key, const QString& text) {
    entries().insert(key, text);
}

void LocalizedTexts::Remove(const QString& key) {
    entries().remove(key);
}

void LocalizedTexts::Clear() {
    entries().clear();
}

// Returns a copy, which later changes to the table do not touch.
QHash<QString, QString> LocalizedTexts::Installed() {
    return entries();
}

bool LocalizedTexts::Parse(const QByteArray& utf8, QHash<QString, QString>* texts, QString* error) {
    // Stateless makes a character cut off at the end of the data an error instead of keeping it
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString all = decoder.decode(utf8);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("The file is not UTF-8.");
        return false;
    }
    // Collected apart from *texts, so the caller's table stays as it was when a later line fails.
    QHash<QString, QString> parsed;
    const QStringList lines = all.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringView line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A byte order mark would otherwise become part of the first key or hide a leading '#'.
        if (n == 0 && line.startsWith(QChar(0xFEFF)))
            line = line.mid(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        // Refuses both a line without a tab (-1) and one with an empty key (0).
        if (tab <= 0) {
            if (error)
                *error = QStringLiteral("Line %1 has no key and tab.").arg(n + 1);
            return false;
        }
        // Only the first tab divides the line; further ones belong to the text. When a key occurs
        // twice, the later line wins.
        parsed.insert(line.left(tab).toString(), unescape(line.mid(tab + 1)));
    }
    *texts = std::move(parsed);
    return true;
}

bool LocalizedTexts::LoadFile(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QHash<QString, QString> texts;
    if (!Parse(f.readAll(), &texts, error))
        return false;
    Install(texts);
    return true;
}
