/*
 * Shows one recovered entry read-only and lets the person copy, discard or keep it. Open creates
 * the window, centres it over the main window and leaves its deletion to closing. Copy and Discard
 * remove the entry from the recovery file through the open database, whereas Close leaves it there
 * to be offered again.
 */
#include "mainwindow/RecoveredInputWindow.h"

#include "app/store/DatabaseMethods.h"
#include "framework/database/Database.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/RecoveredInputOffer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTextEdit>

namespace {
// The flags stand for left, top, right and bottom: the heading stretches sideways, the text area
// both ways, and the buttons keep to their bottom corners.
constexpr fw::Anchors kLTR{true, true, true, false};
constexpr fw::Anchors kAll{true, true, true, true};
constexpr fw::Anchors kLB{true, false, false, true};
constexpr fw::Anchors kRB{false, false, true, true};
} // namespace

RecoveredInputWindow::RecoveredInputWindow(const InputRecoveryFile::Entry& entry)
    : fw::Window(nullptr, Qt::Dialog), m_entry(entry) {
    setWindowTitle(QStringLiteral("Recovered Input"));
    resize(520, 420);
    // Built from the entry with its text left out, so trimming drops the blank line that would
    // otherwise end the heading.
    const QString heading =
        RecoveredInputOffer::ClipboardText({entry.input.form, entry.input.task, entry.input.time, {}}).trimmed();
    AddControls({
        {"HeadingStaticText", "StaticText", 10, 8, 500, 36, heading, {}, 0, true, kLTR},
        {"InputTextArea", "TextArea", 10, 48, 500, 326, "", {}, 0, false, kAll},
        {"DiscardButton", "PushButton", 10, 386, 90, 24, QStringLiteral("Discard"), {}, 0, false, kLB},
        {"CopyButton", "PushButton", 320, 386, 90, 24, QStringLiteral("Copy"), {}, 0, false, kRB},
        {"CloseButton",
         "PushButton",
         420,
         386,
         90,
         24,
         QStringLiteral("Close"),
         {},
         0,
         false,
         kRB,
         {{"default", true}, {"cancel", true}}},
    });
    // The lookup works only after AddControls has created the text area.
    auto* text = Control<QTextEdit>(QStringLiteral("InputTextArea"));
    // Set as plain text so that typed angle brackets show as typed and are not read as markup.
    text->setPlainText(entry.input.text);
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    BindHandlers();
}

// The returned pointer is valid only until the window closes, so callers must not keep it beyond
// that or delete it themselves.
RecoveredInputWindow* RecoveredInputWindow::Open(const InputRecoveryFile::Entry& entry) {
    auto* w = new RecoveredInputWindow(entry);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Over the window it was offered in, not wherever the pointer happens to be.
    if (const QWidget* over = ArdvelsWindow::Shared())
        w->move(over->geometry().center() - w->rect().center());
    w->show();
    w->raise();
    return w;
}

// Copies form, task and time along with the text, then drops the entry.
void RecoveredInputWindow::CopyButton_Action() {
    QGuiApplication::clipboard()->setText(RecoveredInputOffer::ClipboardText(m_entry.input));
    // The database may have been closed while this window was open; the copy still works then, but
    // the entry stays in the file.
    if (DatabaseMethods::DB)
        InputRecoveryFile::Remove(*DatabaseMethods::DB, m_entry.id);
    close();
}

// Removes the entry without a further question, and the clipboard is left as it was.
void RecoveredInputWindow::DiscardButton_Action() {
    if (DatabaseMethods::DB)
        InputRecoveryFile::Remove(*DatabaseMethods::DB, m_entry.id);
    close();
}

void RecoveredInputWindow::CloseButton_Action() {
    close();
}
