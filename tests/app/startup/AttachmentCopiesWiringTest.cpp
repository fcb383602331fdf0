// The plain copies of opened attachments as the program's entry wires their tidy-up: at start, at
// quit and before Encrypt Database.
#include "tests/projects/ProjectsFixture.h"

#include "app/dialogs/wEncryptAV.h"
#include "app/startup/StartupSequence.h"
#include "mainwindow/tasks/AttachmentCopies.h"
#include "mainwindow/tasks/AttachmentStore.h"
#include "ui/menus/StandardCommands.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The store and the later look-up of the copy both go by file name and task ID, so every copy here
// belongs to this one task.
const QString kTask = QStringLiteral("P1-1-20240305093015");

class AttachmentCopiesWiring : public ProjectsFixture {
protected:
    // The two handlers outlive a single test, so they are emptied here. The copies are removed
    // before the base class takes its own set-up down.
    void TearDown() override {
        StandardCommands::SetQuitHandler({});
        wEncryptAV::SetBeforeEncrypt({});
        AttachmentCopies::RemoveAll();
        ProjectsFixture::TearDown();
    }
    // The task's file of that name, stored and opened through its copy; edited: changed there.
    QString copyOf(const QString& name, bool edited = false) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("stored") > 0);
        f.close();
        EXPECT_TRUE(AttachmentStore::StoreFile(*DatabaseMethods::DB, f.fileName(), kTask, QStringLiteral("P1")).ok());
        const QString copy = AttachmentStore::WriteTemporaryCopy(*DatabaseMethods::DB, name, kTask).path;
        QFile c(copy);
        // Appending makes the copy differ from what was stored: "stored" is 6 bytes, the edited
        // copy 14. That difference is what should keep it from being tidied away.
        if (edited) {
            EXPECT_TRUE(c.open(QIODevice::Append) && c.write(", edited") > 0);
        }
        return copy;
    }
};

} // namespace

TEST_F(AttachmentCopiesWiring, UneditedCopiesGoAtStartAtQuitAndBeforeEncrypting) {
    // What an earlier run left.
    const QString left = copyOf(QStringLiteral("scan.pdf"));
    const QString edited = copyOf(QStringLiteral("memo.txt"), true);
    PrepareArdvels();
    // The tidy-up may still be pending when PrepareArdvels returns, so the wait runs the event
    // loop until the file is gone. Only then does the edited copy's survival mean anything.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(left); }));
    EXPECT_TRUE(QFileInfo::exists(edited));
    EXPECT_EQ(ui().messages(), QStringList{AttachmentCopies::KeptMsg({edited})});

    const QString opened = copyOf(QStringLiteral("IMG_0001.jpg"));
    // Raises the signal by name with a direct call, so its slots have run before the next line and
    // the test application itself goes on.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    EXPECT_FALSE(QFileInfo::exists(opened));
    EXPECT_TRUE(QFileInfo::exists(edited));

    const QString beforeEncrypt = copyOf(QStringLiteral("IMG_0002.jpg"));
    // The answer has to be queued before the click, because the question comes up while the click
    // is being handled.
    ui().answerDialog(fw::MessageDialogSpec::Button::Action); // keep the edited copy
    auto* w = new wEncryptAV;
    DatabaseMethods::AVEncrypt = true;
    QTest::keyClicks(w->Control<QLineEdit>(QStringLiteral("efPasswordAV")), QStringLiteral("Seven77"));
    QTest::keyClicks(w->Control<QLineEdit>(QStringLiteral("efConfirmAV")), QStringLiteral("Seven77"));
    QTest::mouseClick(w->Control<QPushButton>(QStringLiteral("PushButton1")), Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(beforeEncrypt));
    EXPECT_TRUE(QFileInfo::exists(edited));
    // The password file shows that the encryption went through after the question and was not
    // called off.
    EXPECT_TRUE(QFile::exists(path(DatabaseMethods::kPasswordFileName)));
}
