#pragma once
#include <QByteArray>
#include <QUuid>

// A GUID as text: 8-4-4-4-12 hexadecimal digits with dashes, letters in upper case (formatted), or
// the same 32 digits without the dashes. Empty for the null identifier.
QByteArray FormatGuid(const QUuid& id, bool formatted);

// A new GUID, version 4 from the system's random source, as FormatGuid writes it.
QByteArray GuidText(bool formatted);
