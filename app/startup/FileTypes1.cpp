/*
 * Fills the three document file types, whose fields stay empty until _Initialize runs.
 */
#include "app/startup/FileTypes1.h"

namespace FileTypes1 {

FileType pArdvelsDataFile;
FileType pArdvelsReplicaFile;
FileType pArdvelsExportFile;

namespace {
// The type code is the three-letter extension itself.
void make(FileType& type, const char* name, const char* extension) {
    type.Name = QLatin1String(name);
    type.Extensions = {QLatin1String(extension)};
    type.MacType = QLatin1String(extension);
    type.MacCreator = QStringLiteral("rtw");
}
} // namespace

// Has to run before the types are read; running it again assigns the same values.
void _Initialize() {
    make(pArdvelsDataFile, "Ardvels Data File", "rsd");
    make(pArdvelsReplicaFile, "Ardvels Replica File", "avr");
    make(pArdvelsExportFile, "Ardvels Export File", "avx");
}

} // namespace FileTypes1
