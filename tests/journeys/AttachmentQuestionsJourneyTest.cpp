// A second file of a name the task holds, attached through the attachments window, asks before
// anything is replaced and is kept beside the first; a delete asks too, and only its Delete deletes.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/RecordWindows.h"
#include "tests/journeys/support/StoredData.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace journey;

namespace {

const QString kProject = QStringLiteral("AUDA");
// The attachments window's layout: its list's rows and its buttons.
constexpr int kAttachmentsHeight = 245;
constexpr int kRowX = 60, kFirstRowY = 33, kRowHeight = 14;
const QPoint kInsert(49, 227), kDelete(20, 227), kClose(446, 227);
// The delete question's "Delete", left of its "Cancel".
constexpr int kDeleteButton = 138;

QString scan(Session& s, const QString& folder, const QByteArray& bytes) {
    QDir(s.TempDir()).mkpath(folder);
    QFile f(s.TempDir() + QLatin1Char('/') + folder + QStringLiteral("/scan.pdf"));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        s.Fail(QStringLiteral("the file %1 could not be written").arg(f.fileName()));
    return f.fileName();
}

// The task's stored files as "name=content", by name, read from a copy of the database.
QString stored(Session& s) {
    const auto db = StoredData::Snapshot(s.DatabaseFile(), s.TempDir() + QStringLiteral("/snapshot.rsd"));
    if (!db || !db->IsOpen())
        return QString();
    return db
        ->Value(QStringLiteral("SELECT group_concat(Name || '=' || CAST(Attachment AS TEXT)) FROM (SELECT "
                               "Name, Attachment FROM Attachments ORDER BY Name)"))
        .toString();
}

void waitStored(Session& s, const QString& expected, const QString& what) {
    s.WaitUntil([&] { return stored(s) == expected; }, QStringLiteral("%1: stored \"%2\"").arg(what, stored(s)));
}

} // namespace

TEST(Journeys, AttachmentOfATakenNameAndADeleteAsk) {
    Session s(QStringLiteral("journey_attachment_questions"));
    XWindow chooser = RunWizard(s, kProject, QStringLiteral("Audit A"), {QStringLiteral("Cash")});
    XWindow main = OpenProject(s, chooser, 1, kProject);
    s.Step(QStringLiteral("select the first task and attach scan.pdf"));
    ClickTreeRow(s, main, 1);
    AttachFile(s, main, scan(s, QStringLiteral("first"), "first scan"));
    waitStored(s, QStringLiteral("scan.pdf=first scan"), QStringLiteral("the first scan was not stored"));

    s.Step(QStringLiteral("attach another scan.pdf: the question's default keeps both"));
    s.WaitWindow(main.title);
    ClickToolbar(s, main, MainToolbar::Attachments);
    const XWindow attachments = s.WaitWindow(RecordTitles::Attachments, kAttachmentsHeight);
    s.Click(attachments, kInsert.x(), kInsert.y());
    s.AcceptPath(s.WaitWindow(RecordTitles::AttachFile), scan(s, QStringLiteral("second"), "second scan"));
    const XWindow sameName = WaitMessageBox(s, QStringLiteral("Attachment Already Stored"));
    s.Key(QStringLiteral("Return"));
    s.WaitGone(sameName);
    waitStored(s, QStringLiteral("scan (2).pdf=second scan,scan.pdf=first scan"),
               QStringLiteral("Keep Both did not keep both"));

    s.Step(QStringLiteral("delete the second: Return keeps it, Delete deletes it"));
    s.WaitWindow(attachments.title);
    s.Click(attachments, kRowX, kFirstRowY + kRowHeight);
    s.Click(attachments, kDelete.x(), kDelete.y());
    const XWindow kept = WaitMessageBox(s, QStringLiteral("Delete Attachment"));
    s.Key(QStringLiteral("Return")); // Cancel is the default
    s.WaitGone(kept);
    s.WaitWindow(attachments.title);
    s.Click(attachments, kDelete.x(), kDelete.y());
    const XWindow asked = WaitMessageBox(s, QStringLiteral("Delete Attachment"));
    if (stored(s) != QStringLiteral("scan (2).pdf=second scan,scan.pdf=first scan"))
        s.Fail(QStringLiteral("the delete's Cancel deleted: stored \"%1\"").arg(stored(s)));
    ClickMessageButton(s, asked, kDeleteButton);
    s.WaitGone(asked);
    waitStored(s, QStringLiteral("scan.pdf=first scan"), QStringLiteral("Delete did not delete the second scan"));

    s.WaitWindow(attachments.title);
    s.Click(attachments, kClose.x(), kClose.y());
    s.WaitGone(attachments);
    QuitFromChooser(s, main, chooser);
    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    EXPECT_EQ(db.Value(QStringLiteral("SELECT count(*) FROM Attachments")).toInt(), 1);
}
