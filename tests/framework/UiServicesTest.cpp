#include "framework/testing/ScriptedUiServices.h"

#include <gtest/gtest.h>

using namespace fw;

TEST(ScriptedUi, RecordsAndAnswersInOrder) {
    ScopedScriptedUi ui;
    ui->answerDialog(MessageDialogSpec::Button::Alternate);
    ui->answerFile(QStringLiteral("/tmp/a.avx"));

    Ui().MsgBox(QStringLiteral("Hello  there"));
    MessageDialogSpec desc;
    desc.message = QStringLiteral("Save?");
    desc.cancelCaption = QStringLiteral("Cancel");
    desc.alternateCaption = QStringLiteral("Don't Save");
    EXPECT_EQ(Ui().MessageDialog(desc), MessageDialogSpec::Button::Alternate);
    EXPECT_EQ(Ui().OpenFile({}), QStringLiteral("/tmp/a.avx"));
    EXPECT_EQ(Ui().OpenFile({}), QString()); // unscripted: cancelled
    EXPECT_EQ(Ui().MessageDialog(desc), MessageDialogSpec::Button::Cancel);

    EXPECT_EQ(ui->messages(), (QStringList{QStringLiteral("Hello  there"), QStringLiteral("Save?"), QStringLiteral("Save?")}));
    EXPECT_EQ(ui->requests()[1].dialog.alternateCaption, QStringLiteral("Don't Save"));
}
