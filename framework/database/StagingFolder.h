#pragma once
#include "framework/database/FileHold.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace fw {

// The hidden folder (".NAME-XXXXXX" beside the target) in which a file is made whole before it is
// renamed into place. The file being made is held (see FileHold) while the folder lives, and the
// folder goes with it. A run stopped half-way (a kill, a power cut) leaves its folder behind, with a
// copy of what it was making: making a new one first removes such folders beside the target,
// holding nothing but their staged file and held by no run still under way.
class StagingFolder {
public:
    StagingFolder(const QString& target, const QString& stagedName);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    // At start-up: removes the folders stopped runs left wherever they were made (each is noted in
    // the application's folder when made), by the same rule.
    static void RemoveLeftovers();

    bool IsValid() const { return m_dir.isValid(); }
    QString ErrorString() const { return m_dir.errorString(); }
    // Where the file is made.
    QString StagedFile() const { return m_dir.filePath(m_stagedName); }

private:
    QString m_stagedName;
    QTemporaryDir m_dir;
    std::shared_ptr<FileHold> m_hold; // let go before the folder goes
};

} // namespace fw
