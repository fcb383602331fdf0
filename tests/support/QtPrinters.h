#pragma once
// How a failed check shows the Qt values it compares: as text, not as the bytes of the object. Every
// test program sees these through the compiler's -include, so one type is printed by one printer
// throughout a program.
#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <ostream>

// A text in quotes, with line breaks and tabs shown as escapes so that the two sides of a failed
// comparison line up.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"';
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '\n':
            *os << "\\n";
            break;
        case '\r':
            *os << "\\r";
            break;
        case '\t':
            *os << "\\t";
            break;
        case '"':
            *os << "\\\"";
            break;
        case '\\':
            *os << "\\\\";
            break;
        default:
            *os << QString(c).toStdString();
        }
    }
    *os << '"';
}

inline void PrintTo(const QChar& c, std::ostream* os) {
    PrintTo(QString(c), os);
}

// Bytes as far as they are printable, the rest as hex escapes.
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    static const char hex[] = "0123456789abcdef";
    *os << "b\"";
    for (const char ch : b) {
        const auto u = static_cast<unsigned char>(ch);
        if (u >= 0x20 && u < 0x7f && u != '"' && u != '\\')
            *os << ch;
        else
            *os << "\\x" << hex[u >> 4] << hex[u & 15];
    }
    *os << "\" (" << b.size() << " bytes)";
}

inline void PrintTo(const QDate& d, std::ostream* os) {
    *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("<invalid date>"));
}

inline void PrintTo(const QTime& t, std::ostream* os) {
    *os << (t.isValid() ? t.toString(Qt::ISODateWithMs).toStdString() : std::string("<invalid time>"));
}

inline void PrintTo(const QDateTime& d, std::ostream* os) {
    *os << (d.isValid() ? d.toString(Qt::ISODateWithMs).toStdString() : std::string("<invalid date and time>"));
}

inline void PrintTo(const QVariant& v, std::ostream* os) {
    if (!v.isValid()) {
        *os << "QVariant()";
        return;
    }
    *os << v.typeName() << '(';
    if (v.metaType() == QMetaType::fromType<QByteArray>())
        PrintTo(v.toByteArray(), os);
    else if (v.canConvert<QString>())
        PrintTo(v.toString(), os);
    else
        *os << "...";
    *os << ')';
}
