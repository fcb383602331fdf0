#pragma once
#include <QString>

// The stored form of a task's name and texts: the field cipher under Security::progKey, in Base64
// with 76-character lines. An empty text is stored as a non-empty value.
namespace ProtectedText {

QString Store(const QString& plain);
// Deciphered and trimmed at both ends (which takes the cipher's padding blanks off).
QString Read(const QString& stored);

} // namespace ProtectedText
