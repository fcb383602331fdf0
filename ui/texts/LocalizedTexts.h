#pragma once
#include <QHash>
#include <QString>

// The running language's texts, filed under the dotted names of the text constants
// ("Strings.FileStr"). A name without an entry shows its constant's default text.
class LocalizedTexts {
public:
    // The localized text for key, else defaultText. Asked afresh on every call.
    static QString Lookup(const QString& key, const QString& defaultText);

    // Replaces every entry at once, e.g. when the language is chosen.
    static void Install(const QHash<QString, QString>& texts);
    static void Set(const QString& key, const QString& text);
    static void Remove(const QString& key);
    static void Clear();
    static QHash<QString, QString> Installed();

    // Reads a UTF-8 file of "key<TAB>text" lines and installs it in place of the current entries.
    // Empty lines and lines starting with '#' are skipped; in the text, "\n", "\t" and "\\" stand
    // for a line end, a tab and a backslash. A malformed file installs nothing and returns false.
    static bool LoadFile(const QString& path, QString* error = nullptr);
    static bool Parse(const QByteArray& utf8, QHash<QString, QString>* texts, QString* error = nullptr);
};
