#pragma once
#include <QString>
#include <QStringList>

// One of the program's document file types.
struct FileType {
    QString Name;
    QStringList Extensions;
    QString MacType;
    QString MacCreator;
};

// The three document file types, made once at start-up. The desktop learns them from the
// shared-mime-info file installed with the program.
namespace FileTypes1 {

extern FileType pArdvelsDataFile;    // the working database
extern FileType pArdvelsReplicaFile; // a replica of one project
extern FileType pArdvelsExportFile;  // a work-step export

void _Initialize();

} // namespace FileTypes1
