#include "framework/database/StagingFolder.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace fw {

namespace {

// Removes what stopped runs left beside target, and gives the name of the new folder.
QString clearedTemplate(const QString& target, const QString& stagedName) {
    const QFileInfo info(target);
    const QDir folder(info.absolutePath());
    const QStringList staged = {stagedName, stagedName + QStringLiteral("-journal"),
                                QFileInfo(FileHold::LockFileOf(folder.filePath(stagedName))).fileName()};
    for (const QFileInfo& left :
         folder.entryInfoList({QStringLiteral(".*-??????")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QDir staging(left.absoluteFilePath());
        const QStringList inside =
            staging.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (inside.isEmpty() ||
            !std::all_of(inside.begin(), inside.end(), [&](const QString& name) { return staged.contains(name); }))
            continue;
        FileHold::Result held = FileHold::Result::Unlockable;
        auto hold = FileHold::Take(staging.filePath(stagedName), &held, nullptr, nullptr);
        if (held == FileHold::Result::HeldElsewhere || held == FileHold::Result::Unlockable)
            continue;
        hold.reset();
        staging.removeRecursively();
    }
    return folder.filePath(QStringLiteral(".") + info.fileName() + QStringLiteral("-XXXXXX"));
}

} // namespace

StagingFolder::StagingFolder(const QString& target, const QString& stagedName)
    : m_stagedName(stagedName), m_dir(clearedTemplate(target, stagedName)) {
    if (m_dir.isValid()) {
        FileHold::Result held = FileHold::Result::Unlockable;
        m_hold = FileHold::Take(StagedFile(), &held, nullptr, nullptr);
    }
}

} // namespace fw
