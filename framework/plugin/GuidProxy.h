#pragma once
#include <QString>

namespace fw {

// GenerateGUID of the GUID library, through the program's table of plug-in members: 36 characters
// with dashes when formatted, else the 32 digits alone; empty when no identifier could be made.
QString GenerateGUID(bool formatted);

} // namespace fw
