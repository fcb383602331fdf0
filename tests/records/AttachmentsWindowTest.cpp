#include "RecordWindowFixture.h"

#include "mainwindow/tasks/AttachmentCopies.h"
#include "mainwindow/tasks/AttachmentStore.h"
#include "records/AttachmentsWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {

class AttachmentsWindowTest : public RecordWindowFixture {
protected:
    // A file of that name and content in a folder of its own under the test's folder.
    QString makeFile(const QString& folder, const QString& name, const QByteArray& bytes) {
        QDir(m_dir.path()).mkpath(folder);
        const QString path = m_dir.filePath(folder + "/" + name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    int attachments(const QString& sql, const QVariantList& params = {}) const {
        return count("SELECT count(*) FROM Attachments WHERE " + sql, params);
    }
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

    const QByteArray mine("mine\0\x01\xff", 7);
    ui().answerFile(makeFile("a", "same.txt", mine));
    w->bbAddFile_Action();
    EXPECT_EQ(ui().requests().first().text, "Select A File To Attach");
    EXPECT_EQ(column(w->AttachmentListBox(), 0), QStringList{"same.txt"});
    EXPECT_EQ(attachments("Name = 'same.txt' AND avTaskID = ?", {first->avTaskID}), 1);
    EXPECT_EQ(
        attachments("Name = 'same.txt' AND avTaskID = ? AND Attachment = CAST('theirs' AS BLOB)", {second->avTaskID}),
        1);
    // The main window's list follows only when the window is left.
    EXPECT_EQ(shownCount("stNoAttachments"), "hidden");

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
    EXPECT_EQ(f.permissions() & (QFile::ExeOwner | QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
              QFile::Permissions());

    select(w->AttachmentListBox(), 0);
    w->BevelButton1_Action();
    EXPECT_EQ(w->AttachmentListBox()->topLevelItemCount(), 0);
    EXPECT_EQ(attachments("avTaskID = ?", {first->avTaskID}), 0);
    EXPECT_EQ(attachments("avTaskID = ?", {second->avTaskID}), 1);

    ui().answerFile(makeFile("a", "other.bin", ""));
    w->bbAddFile_Action();
    w->Control<QPushButton>("BevelButton2")->click();
    EXPECT_TRUE(w->IsClosing());
    EXPECT_EQ(column(sideList("lbAttachments"), 0), QStringList{"other.bin"});
    EXPECT_EQ(shownCount("stNoAttachments"), "1");
}

TEST_F(AttachmentsWindowTest, AddingTheSameNameAgainReplacesTheFile) {
    AttachmentsWindow* w = AttachmentsWindow::Shared();
    ui().answerFile(makeFile("a", "x.txt", "one"));
    w->bbAddFile_Action();
    ui().answerFile(makeFile("b", "x.txt", "two"));
    w->bbAddFile_Action();
    EXPECT_EQ(column(w->AttachmentListBox(), 0), QStringList{"x.txt"});
    EXPECT_EQ(attachments("avTaskID = ? AND Attachment = CAST('two' AS BLOB)", {first->avTaskID}), 1);
    EXPECT_EQ(attachments("1"), 1);
    w->close();
}

TEST_F(AttachmentsWindowTest, NothingChangesWithoutAFileOrASelection) {
    AttachmentsWindow* w = AttachmentsWindow::Shared();
    w->bbAddFile_Action(); // the dialog is cancelled
    w->BevelButton1_Action();
    w->AttachmentListBox_DoubleClick();
    EXPECT_EQ(attachments("1"), 0);
    EXPECT_TRUE(launched().isEmpty());
    EXPECT_EQ(ui().messages(), QStringList());
    w->close();
}

TEST_F(AttachmentsWindowTest, OpensFromTheToolbarsMenuItemModally) {
    bool shown = false;
    whenShown<AttachmentsWindow>([&](AttachmentsWindow* w) {
        shown = w->isModal();
        w->Control<QPushButton>("BevelButton2")->click();
    });
    menu("ProjectAttachments");
    EXPECT_TRUE(shown);
}
