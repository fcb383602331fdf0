// The program's file dialogs close the completion list of their name field as they finish: shown late,
// as the dialog was accepted, the list outlived it, held the pointer and took the person's next click.
#include "framework/QtUiServices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(StrayPopups, ACompletionListShownAsAFileDialogIsAcceptedGoesAsItFinishes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fw::FileDialogSpec request{QStringLiteral("Pick"), dir.path(), QStringLiteral("ledger.avx"), {}};
    const struct {
        const char* dialog;
        std::function<QString(fw::QtUiServices&)> run;
    } dialogs[] = {
        {"open", [&](fw::QtUiServices& ui) { return ui.OpenFile(request); }},
        {"save", [&](fw::QtUiServices& ui) { return ui.SaveFile(request); }},
        {"folder", [&](fw::QtUiServices& ui) { return ui.SelectFolder(request); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.dialog);
        bool listShown = false, finished = false;
        QWidget* popupAtFinish = nullptr;
        QTimer shown;
        QObject::connect(&shown, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* field = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!field || !field->completer() || !dialog->isVisible())
                return;
            shown.stop();
            // After the dialog's own watch: what is still open once that has run.
            QObject::connect(dialog, &QDialog::finished, [&] {
                finished = true;
                popupAtFinish = QApplication::activePopupWidget();
            });
            QAbstractItemView* list = field->completer()->popup();
            list->show();
            listShown = QApplication::activePopupWidget() == list;
            // Finished as accepted, whatever the field holds.
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        });
        // A dialog that does not take the accept is ended here, and fails.
        QTimer rescue;
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, [] {
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        shown.start(10);
        rescue.start(10000);
        fw::QtUiServices ui;
        d.run(ui);
        EXPECT_TRUE(listShown);
        EXPECT_TRUE(finished);
        EXPECT_EQ(popupAtFinish, nullptr) << "the completion list outlived the dialog";
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
}

} // namespace
