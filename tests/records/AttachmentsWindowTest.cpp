/*
 * Tests the window that lists, adds, opens and deletes the files attached to the current task.
 * File choices and dialog answers are queued in the scripted UI before an action is called,
 * because the action asks for them while it runs. The outcome is then checked in the window's
 * list, in the Attachments table and in the recorded requests. The task called first is the
 * current one, and second is there to show that another task's files stay untouched. Two
 * parameterised suites vary the answers given when a name is already taken and when a delete has
 * to be confirmed.
 */
#include "RecordWindowFixture.h"

#include "mainwindow/tasks/AttachmentCopies.h"
#include "mainwindow/tasks/AttachmentStore.h"
#include "records/AttachmentsWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <ostream>

namespace {

class AttachmentsWindowTest : public RecordWindowFixture {
protected:
    // A file of that name and content in a folder of its own under the test's folder.
    QString makeFile(const QString& folder, const QString& name, const QByteArray& bytes) {
        // Separate folders allow several files of the same name. The call also succeeds when the
        // folder is already there, so one folder can be used repeatedly.
        QDir(m_dir.path()).mkpath(folder);
        const QString path = m_dir.filePath(folder + "/" + name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is closed when f goes out of scope, so the bytes are written by the time the
        // caller uses the path.
        f.write(bytes);
        return path;
    }
    // The argument is the condition after WHERE, so "1" counts the whole table.
    int attachments(const QString& sql, const QVariantList& params = {}) const {
        return count("SELECT count(*) FROM Attachments WHERE " + sql, params);
    }
    // Paths the window asked to have opened, in the order of the requests.
    QStringList launched() {
        QStringList out;
        for (const auto& r : ui().requests())
            if (r.kind == "LaunchFile")
                out << r.text;
        return out;
    }
};

} // namespace

TEST_F(AttachmentsWindowTest, AddsOpensAndRemovesTheCurrentTasksFileOnly) {
    // The other task holds a file of the same name.
    ASSERT_TRUE(
        AttachmentStore::StoreFile(*DatabaseMethods::DB, makeFile("b", "same.txt", "theirs"), second->avTaskID, "P1")
            .ok());
    AttachmentsWindow* w = AttachmentsWindow::Shared();
    EXPECT_EQ(w->windowTitle(), "Attachments");
    EXPECT_EQ(w->AttachmentListBox()->headerItem()->text(0), "File Name (Double-click to open)");
    EXPECT_EQ(w->AttachmentListBox()->topLevelItemCount(), 0);

    // The length is given because a plain C string would end at the zero byte: four letters, 0,
    // 0x01 and 0xff make 7. These bytes survive only if the content is never handled as text.
    const QByteArray mine("mine\0\x01\xff", 7);
    ui().answerFile(makeFile("a", "same.txt", mine));
    w->bbAddFile_Action();
    EXPECT_EQ(ui().requests().first().text, "Select A File To Attach");
    EXPECT_EQ(column(w->AttachmentListBox(), 0), QStringList{"same.txt"});
    EXPECT_EQ(attachments("Name = 'same.txt' AND avTaskID = ?", {first->avTaskID}), 1);
    // The cast matters, since SQLite never treats a text value as equal to a blob.
    EXPECT_EQ(
        attachments("Name = 'same.txt' AND avTaskID = ? AND Attachment = CAST('theirs' AS BLOB)", {second->avTaskID}),
        1);
    // The main window's list follows only when the window is left.
    EXPECT_EQ(shownCount("stNoAttachments"), "hidden");

    // The second round finds the copy from the first already on disk and has to launch the file
    // all the same.
    for (int time = 0; time < 2; ++time) {
        select(w->AttachmentListBox(), 0);
        w->AttachmentListBox_DoubleClick();
    }
    ASSERT_EQ(launched().size(), 2);
    const QString copy = launched().first();
    EXPECT_EQ(QFileInfo(copy).fileName(), "same.txt");
    EXPECT_EQ(QFileInfo(copy).absolutePath(), AttachmentCopies::Folder(DatabaseMethods::DB->DatabaseFile()));
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), mine);
    // None of these bits may be set: the owner cannot execute the copy, the group cannot read it,
    // and others can neither read nor write it.
    EXPECT_EQ(f.permissions() & (QFile::ExeOwner | QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
              QFile::Permissions());

    select(w->AttachmentListBox(), 0);
    // Action is the answer that confirms. BevelButton1 deletes in this window, and BevelButton2
    // leaves it.
    ui().answerDialog(fw::MessageDialogSpec::Button::Action);
    w->BevelButton1_Action();
    EXPECT_EQ(w->AttachmentListBox()->topLevelItemCount(), 0);
    EXPECT_EQ(attachments("avTaskID = ?", {first->avTaskID}), 0);
    EXPECT_EQ(attachments("avTaskID = ?", {second->avTaskID}), 1);

    // A file without any bytes is still an attachment and gets its row and its place in the list.
    ui().answerFile(makeFile("a", "other.bin", ""));
    w->bbAddFile_Action();
    w->Control<QPushButton>("BevelButton2")->click();
    EXPECT_TRUE(w->IsClosing());
    // Leaving the window brings the main window up to date. Only the new file is left there, as
    // the task's same.txt has been deleted.
    EXPECT_EQ(column(sideList("lbAttachments"), 0), QStringList{"other.bin"});
    EXPECT_EQ(shownCount("stNoAttachments"), "1");
}

using Button = fw::MessageDialogSpec::Button;

// Files of one name added one after another, each later one answered as given.
struct SameNameCase {
    // Used as part of the test's name too, so it may hold only letters, digits and underscores.
    const char* name;
    // One answer for each file added after the first, so the length also sets the number of
    // rounds.
    std::vector<Button> answers;
    QStringList listed;
    const char* stored; // Name=content of the task's rows, in name order
};

// Named in a log as in the test's name.
void PrintTo(const SameNameCase& c, std::ostream* os) {
    *os << c.name;
}

// In KeepBothTwice the two orders differ. The window shows the plain name first, while sorting by
// name puts "IMG_0001 (2).jpg" ahead of "IMG_0001.jpg", because a space comes before a dot.
const SameNameCase kSameName[] = {
    {"Replace", {Button::Alternate}, {"IMG_0001.jpg"}, "IMG_0001.jpg=v2"},
    {"KeepBothTwice",
     {Button::Action, Button::Action},
     {"IMG_0001.jpg", "IMG_0001 (2).jpg", "IMG_0001 (3).jpg"},
     "IMG_0001 (2).jpg=v2,IMG_0001 (3).jpg=v3,IMG_0001.jpg=v1"},
    {"Cancel", {Button::Cancel}, {"IMG_0001.jpg"}, "IMG_0001.jpg=v1"},
};

class SameNameAttachment : public AttachmentsWindowTest, public ::testing::WithParamInterface<SameNameCase> {};

TEST_P(SameNameAttachment, AsksAndDoesWhatTheAnswerSays) {
    const SameNameCase& c = GetParam();
    AttachmentsWindow* w = AttachmentsWindow::Shared();
    ui().answerFile(makeFile("v1", "IMG_0001.jpg", "v1"));
    w->bbAddFile_Action();
    for (size_t i = 0; i < c.answers.size(); ++i) {
        // The first file holds v1, so round 0 brings v2 and round 1 brings v3, each from a folder
        // named after its content.
        const QByteArray content = "v" + QByteArray::number(int(i) + 2);
        // Drops the requests of the round before, so that asked[0] is this round's file dialog and
        // asked[1] the question about the name.
        ui().clear();
        ui().answerFile(makeFile(QString::fromLatin1(content), "IMG_0001.jpg", content));
        ui().answerDialog(c.answers[i]);
        w->bbAddFile_Action();
        const QList<fw::ScriptedUiServices::Request> asked = ui().requests();
        ASSERT_EQ(asked.size(), 2) << c.name;
        const fw::MessageDialogSpec& q = asked[1].dialog;
        EXPECT_EQ(q.title, "Attachment Already Stored");
        // Both rounds name the plain file and its 2 bytes, since that is the name the chosen file
        // collides with, not the numbered copy stored in between.
        EXPECT_TRUE(q.message.contains("the task \"1 Cash\" already holds an attachment named \"IMG_0001.jpg\" "
                                       "(2 bytes, stored in the database)",
                                       Qt::CaseInsensitive))
            << q.message.toStdString();
        // The name on offer takes the first free number: (2) in round 0, and (3) in round 1, when
        // (2) is in use.
        EXPECT_TRUE(q.explanation.contains(QStringLiteral("\"IMG_0001 (%1).jpg\"").arg(i + 2)))
            << q.explanation.toStdString();
        EXPECT_EQ(QStringList({q.actionCaption, q.alternateCaption, q.cancelCaption}),
                  QStringList({"Keep Both", "Replace", "Cancel"}));
    }
    EXPECT_EQ(column(w->AttachmentListBox(), 0), c.listed);
    // Joins the rows into one string of name=content pairs. The subquery does the sorting, and the
    // cast makes the stored bytes readable as text.
    EXPECT_EQ(value("SELECT group_concat(Name || '=' || CAST(Attachment AS TEXT)) FROM (SELECT * FROM Attachments "
                    "WHERE avTaskID = ? ORDER BY Name)",
                    {first->avTaskID}),
              c.stored);
    w->close();
}

INSTANTIATE_TEST_SUITE_P(Answers, SameNameAttachment, ::testing::ValuesIn(kSameName),
                         [](const auto& info) { return std::string(info.param.name); });

// A delete answered as given; changedElsewhere: another program changed the file after it was listed.
struct DeleteCase {
    const char* name;
    bool changedElsewhere;
    // The second answer is for the further question that comes up only when the row has changed
    // since it was listed.
    std::vector<Button> answers;
    // Expected both as rows of the task and as entries in the window's list.
    int left;
};

// Named in a log as in the test's name.
void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.name;
}

const DeleteCase kDelete[] = {
    {"Confirmed", false, {Button::Action}, 0},
    {"Cancelled", false, {Button::Cancel}, 1},
    {"ChangedElsewhereDeletedAnyway", true, {Button::Action, Button::Action}, 0},
    {"ChangedElsewhereKept", true, {Button::Action, Button::Cancel}, 1},
};

class AttachmentDelete : public AttachmentsWindowTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(AttachmentDelete, AsksNamingTheFileAndDeletesOnlyWhenConfirmed) {
    const DeleteCase& c = GetParam();
    ASSERT_TRUE(
        AttachmentStore::StoreFile(*DatabaseMethods::DB, makeFile("a", "scan.pdf", "%PDF"), first->avTaskID, "P1")
            .ok());
    AttachmentsWindow* w = AttachmentsWindow::Shared();
    // The window is already open and has listed the file, so this update makes what it knows out
    // of date. Made before the window was opened, the change would be part of the list and there
    // would be nothing to ask about.
    if (c.changedElsewhere) {
        ASSERT_TRUE(DatabaseMethods::DB->SQLExecute("UPDATE Attachments SET Description = 'theirs'") &&
                    DatabaseMethods::DB->Commit());
    }
    for (Button b : c.answers)
        ui().answerDialog(b);
    select(w->AttachmentListBox(), 0);
    w->BevelButton1_Action();
    // One request per answer: the confirmation alone, or two questions when the row was changed. A
    // missing or an additional question fails here.
    ASSERT_EQ(ui().requests().size(), qsizetype(c.answers.size())) << c.name;
    const fw::MessageDialogSpec& q = ui().requests().first().dialog;
    EXPECT_EQ(q.message, "Delete the attachment \"scan.pdf\" (4 bytes) of the task \"1 Cash\"?");
    EXPECT_TRUE(q.explanation.contains("cannot be undone"));
    // Cancel has to be the default button, so that a hasty Enter does not delete anything.
    EXPECT_TRUE(q.cancelIsDefault);
    if (c.changedElsewhere) {
        EXPECT_EQ(ui().requests()[1].dialog.title, "Attachment Changed Elsewhere");
    }
    EXPECT_EQ(attachments("avTaskID = ?", {first->avTaskID}), c.left);
    EXPECT_EQ(w->AttachmentListBox()->topLevelItemCount(), c.left);
    w->close();
}

INSTANTIATE_TEST_SUITE_P(Answers, AttachmentDelete, ::testing::ValuesIn(kDelete),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttachmentsWindowTest, NothingChangesWithoutAFileOrASelection) {
    AttachmentsWindow* w = AttachmentsWindow::Shared();
    w->bbAddFile_Action(); // the dialog is cancelled
    // The list is empty and nothing is selected, so deleting and opening must both end quietly,
    // without a question or a message.
    w->BevelButton1_Action();
    w->AttachmentListBox_DoubleClick();
    EXPECT_EQ(attachments("1"), 0);
    EXPECT_TRUE(launched().isEmpty());
    EXPECT_EQ(ui().messages(), QStringList());
    w->close();
}

TEST_F(AttachmentsWindowTest, OpensFromTheToolbarsMenuItemModally) {
    // Stays false if the window never appears, so the check at the end covers the opening as well
    // as the modality.
    bool shown = false;
    whenShown<AttachmentsWindow>([&](AttachmentsWindow* w) {
        shown = w->isModal();
        // The handler has to close the window itself, because the menu call does not return while
        // the modal window is open.
        w->Control<QPushButton>("BevelButton2")->click();
    });
    menu("ProjectAttachments");
    EXPECT_TRUE(shown);
}
