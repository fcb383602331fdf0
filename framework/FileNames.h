#pragma once
#include <QString>

namespace fw {

// The longest name of one file or folder the file systems here take (ext4, btrfs, xfs): 255 bytes,
// counted in UTF-8.
inline constexpr qsizetype kFileNameBytes = 255;

// name cut to at most maxBytes of UTF-8, keeping its end from the last dot (its extension) whole; the
// cut falls between two characters as a reader sees them, never inside one.
QString ShortenedFileName(const QString& name, qsizetype maxBytes = kFileNameBytes);

// A name to propose in a save dialog for a file named after stem (a project's ID) with suffix (its
// extension, or more: " - TasksExport.avx"). What a dialog would take for a folder or the file system
// refuses becomes "-"; a stem of nothing but blanks or dots, which would name a folder, is fallback;
// and a stem too long for the file system is shortened, the suffix kept.
QString ProposedFileName(const QString& stem, const QString& suffix, const QString& fallback);

} // namespace fw
