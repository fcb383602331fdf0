#include "framework/database/StagingFolder.h"

#include "framework/AppFolder.h"
#include "framework/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace fw {

namespace {

// Each staging folder made, as "FOLDER<tab>STAGED NAME" a line, so a start of the program can find
// what a killed run left wherever the person had saved to.
const QString kRecordFile = QStringLiteral(".avstaging");

enum class Left { Gone, NotOurs, UnderWay };

// Removes the folder when it is what a stopped run left: nothing in it but the staged file, its
// journal and its hold, and held by no run still under way.
Left removeIfLeftBehind(const QString& folder, const QString& stagedName) {
    QDir staging(folder);
    if (!staging.exists())
        return Left::Gone;
    const QStringList staged = {stagedName, stagedName + QStringLiteral("-journal"),
                                QFileInfo(FileHold::LockFileOf(staging.filePath(stagedName))).fileName()};
    const QStringList inside = staging.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (inside.isEmpty() ||
        !std::all_of(inside.begin(), inside.end(), [&](const QString& name) { return staged.contains(name); }))
        return Left::NotOurs;
    FileHold::Result held = FileHold::Result::Unlockable;
    auto hold = FileHold::Take(staging.filePath(stagedName), &held, nullptr, nullptr);
    if (held == FileHold::Result::HeldElsewhere)
        return Left::UnderWay;
    if (held == FileHold::Result::Unlockable)
        return Left::NotOurs;
    hold.reset();
    return staging.removeRecursively() ? Left::Gone : Left::NotOurs;
}

// Removes what stopped runs left beside target, and gives the name of the new folder.
QString clearedTemplate(const QString& target, const QString& stagedName) {
    const QFileInfo info(target);
    const QDir folder(info.absolutePath());
    for (const QFileInfo& left :
         folder.entryInfoList({QStringLiteral(".*-??????")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        removeIfLeftBehind(left.absoluteFilePath(), stagedName);
    return folder.filePath(QStringLiteral(".") + info.fileName() + QStringLiteral("-XXXXXX"));
}

// Without its line a folder left behind still goes at the next run beside it.
void record(const QString& folder, const QString& stagedName) {
    QFile file(AppFile(kRecordFile));
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((folder + QLatin1Char('\t') + stagedName + QLatin1Char('\n')).toUtf8());
}

QStringList recordedLines() {
    QFile file(AppFile(kRecordFile));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The record holds only folders that may still be left behind; without any it goes.
void rewriteRecord(const QStringList& lines) {
    const QString path = AppFile(kRecordFile);
    if (lines.isEmpty()) {
        QFile::remove(path);
        return;
    }
    const QString staged = path + QStringLiteral(".new");
    QFile out(staged);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) &&
        out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) > 0 && out.flush()) {
        out.close();
        if (RenameDurably(staged, path).isEmpty())
            return;
    }
    QFile::remove(staged);
}

} // namespace

StagingFolder::StagingFolder(const QString& target, const QString& stagedName)
    : m_stagedName(stagedName), m_dir(clearedTemplate(target, stagedName)) {
    if (m_dir.isValid()) {
        FileHold::Result held = FileHold::Result::Unlockable;
        m_hold = FileHold::Take(StagedFile(), &held, nullptr, nullptr);
        record(m_dir.path(), stagedName);
    }
}

StagingFolder::~StagingFolder() {
    if (!m_dir.isValid())
        return;
    m_hold.reset();
    const QString mine = m_dir.path() + QLatin1Char('\t') + m_stagedName;
    if (!m_dir.remove())
        return; // noted still, for the next start
    QStringList lines = recordedLines();
    if (lines.removeAll(mine) > 0)
        rewriteRecord(lines);
}

void StagingFolder::RemoveLeftovers() {
    QStringList kept;
    for (const QString& line : recordedLines()) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        // A run still under way is looked at again next time; a folder that holds more than what it
        // was made for is no longer ours to remove.
        if (parts.size() == 2 && removeIfLeftBehind(parts[0], parts[1]) == Left::UnderWay)
            kept << line;
    }
    rewriteRecord(kept);
}

} // namespace fw
