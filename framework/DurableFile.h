#pragma once
#include <QString>
#include <functional>

namespace fw {

// A name changed on disk survives a power cut only when what it names got there first: a file renamed
// into place is synced before the rename, and its folder after it, or the new name can come back
// naming an empty file, or the old name can come back.

// Syncs the file's data to the disk. Empty on success, else why.
QString SyncFile(const QString& path);
// Syncs the folder that holds path, so that a name made, changed or removed in it is on the disk.
QString SyncFolderOf(const QString& path);
// Syncs from, renames it over to in one step (to never goes missing meanwhile), then syncs the folder
// of to. Empty once renamed, else why it was not.
QString RenameDurably(const QString& from, const QString& to);

// Tests only: told each step before it is done ("sync PATH", "rename FROM > TO", "sync folder DIR");
// an empty function stops it.
void SetFileStepObserver(std::function<void(const QString& step)> observer);

} // namespace fw
