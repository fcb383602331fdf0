#pragma once
#include <QString>

namespace fw {

// The folder of the Ardvels executable: the working database, ".avpw" and the plug-ins live there.
// Tests point it at a temporary folder.
QString ApplicationFolder();
void SetApplicationFolder(const QString& path); // empty restores the executable's folder

// Path of a file in the application's folder.
QString AppFile(const QString& name);

} // namespace fw
