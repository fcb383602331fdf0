#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

namespace fw {

// The program's own text comparisons ignore letter case (comparisons inside SQL are the engine's).
bool TextEquals(const QString& a, const QString& b);
int TextCompare(const QString& a, const QString& b); // <0, 0, >0
bool TextLess(const QString& a, const QString& b);

// Trims blanks (spaces, tabs, line ends) at both ends, as the framework's Trim does.
QString Trim(const QString& s);

// SQL date "YYYY-MM-DD" and date-time "YYYY-MM-DD HH:MM:SS" texts; parsing accepts both forms.
QString SQLDate(const QDate& d);
QString SQLDateTime(const QDateTime& dt);
QDate DateFromSQL(const QString& s);
QDateTime DateTimeFromSQL(const QString& s);

} // namespace fw
