#pragma once
#include <QByteArray>
#include <QString>

namespace fw {

// Base64 as RFC 2045 writes it: lines of at most lineLength characters joined by CR LF
// (lineLength 0 means one line). Stored protected texts depend on this exact form.
QString EncodeBase64(const QByteArray& data, int lineLength = 76);

// Skips line breaks and other characters outside the alphabet; stops at the first '='.
QByteArray DecodeBase64(const QString& text);
// The same into out, whose room is used again.
void DecodeBase64Into(const QString& text, QByteArray& out);

} // namespace fw
