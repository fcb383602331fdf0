/*
 * Checks that copying the database over an existing file puts the new content in place by a single
 * rename, with the target present when that step is reported and no ".saving" file left
 * afterwards. FileSteps reports the file operations while the copy runs and keeps the record that
 * is checked at the end.
 */
#include "mainwindow/WorkingDatabase.h"
#include "tests/support/FileSteps.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(WorkingDatabaseMove, TheCopyReplacesTheChosenFileWhichIsNeverMissingMeanwhile) {
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("ArdvelsDB.rsd"));
    const QString to = dir.filePath(QStringLiteral("chosen.rsd"));
    write(from, "the open database");
    write(to, "an older file under the chosen name");
    FileSteps files;
    // Starts as false, so a copy that never reports a rename fails too.
    bool targetThereAtRename = false;
    files.onStep = [&](const QString& step) {
        if (step.startsWith(QLatin1String("rename ")))
            targetThereAtRename = QFile::exists(to);
    };

    ASSERT_TRUE(WorkingDatabase::CopyDatabaseFile(from, to));
    EXPECT_TRUE(targetThereAtRename);
    EXPECT_EQ(read(to), QByteArray("the open database"));
    EXPECT_FALSE(QFile::exists(to + QStringLiteral(".saving")));
    EXPECT_EQ(files.renamedTo(), QStringList{to});
    EXPECT_EQ(files.notDurable(), QStringList());
}
