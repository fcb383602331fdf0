/*
 * Decides from a statement's text whether a row id can be put in front of its columns. Tokenize
 * drops white space and comments and gives quoted runs as tokens without text, so a keyword inside
 * a literal or a quoted name is not taken for one. WithRowId then judges the words outside
 * brackets and inserts into the original text by position. This is no full parser: RecordSet still
 * prepares the result and checks its first column.
 */
#include "framework/database/EditableSelect.h"

#include <QList>
#include <QStringList>

namespace fw::detail {

namespace {

struct Token {
    enum Kind { Word, Open, Other } kind;
    QString text; // upper case for words
    int depth;    // parenthesis depth at which the token stands
    qsizetype end;
};

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() > 127;
}

// Skips past a quoted run that ends at `close`, where a doubled close stands for one.
qsizetype SkipQuoted(const QString& sql, qsizetype i, QChar close, bool doubling) {
    for (++i; i < sql.size(); ++i) {
        if (sql[i] != close)
            continue;
        // In 'it''s' the second quote is followed by another, so both are passed over and the run
        // ends at the last one.
        if (doubling && i + 1 < sql.size() && sql[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    // A run that is never closed takes the rest of the text, so the loop in Tokenize still ends.
    return sql.size();
}

// Words, brackets and other tokens outside literals, quoted names and comments.
QList<Token> Tokenize(const QString& sql) {
    QList<Token> tokens;
    int depth = 0;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype eol = sql.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? sql.size() : eol + 1;
        } else if (c == QLatin1Char('/') && sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? sql.size() : close + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            i = SkipQuoted(sql, i, c, true);
            tokens.append({Token::Other, QString(), depth, i});
        } else if (c == QLatin1Char('[')) {
            i = SkipQuoted(sql, i, QLatin1Char(']'), false);
            tokens.append({Token::Other, QString(), depth, i});
        } else if (c == QLatin1Char('(')) {
            // The bracket carries the depth outside it: in COUNT(x) the word and both brackets
            // stand at 0, x at 1.
            tokens.append({Token::Open, QString(), depth++, ++i});
        } else if (c == QLatin1Char(')')) {
            --depth;
            tokens.append({Token::Other, QString(), depth, ++i});
        } else if (IsWordChar(c)) {
            const qsizetype start = i;
            while (i < sql.size() && IsWordChar(sql[i]))
                ++i;
            tokens.append({Token::Word, sql.mid(start, i - start).toUpper(), depth, i});
        } else {
            tokens.append({Token::Other, QString(c), depth, ++i});
        }
    }
    return tokens;
}

} // namespace

QString EditableSelect::WithRowId(const QString& sql, const QString& rowIdExpression) {
    static const QStringList merging = {
        QStringLiteral("DISTINCT"), QStringLiteral("ALL"),       QStringLiteral("GROUP"), QStringLiteral("HAVING"),
        QStringLiteral("UNION"),    QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT")};
    static const QStringList aggregates = {
        QStringLiteral("COUNT"), QStringLiteral("SUM"), QStringLiteral("TOTAL"),       QStringLiteral("AVG"),
        QStringLiteral("MIN"),   QStringLiteral("MAX"), QStringLiteral("GROUP_CONCAT")};
    const QList<Token> tokens = Tokenize(sql);
    if (tokens.isEmpty() || tokens[0].kind != Token::Word || tokens[0].text != QLatin1String("SELECT"))
        return QString();
    for (qsizetype t = 1; t < tokens.size(); ++t) {
        const Token& token = tokens[t];
        if (token.kind != Token::Word || token.depth != 0)
            continue;
        if (merging.contains(token.text))
            return QString();
        // A bracket must follow, so a column that is merely named count stays allowed. MAX(a, b)
        // is refused as well, as arguments are not counted.
        const bool called = t + 1 < tokens.size() && tokens[t + 1].kind == Token::Open;
        if (called && aggregates.contains(token.text))
            return QString();
    }
    // With "t".rowid, SELECT name FROM t becomes SELECT "t".rowid, name FROM t; a comment before
    // SELECT stays in place.
    const qsizetype at = tokens[0].end;
    return sql.left(at) + QLatin1Char(' ') + rowIdExpression + QLatin1Char(',') + sql.mid(at);
}

} // namespace fw::detail
