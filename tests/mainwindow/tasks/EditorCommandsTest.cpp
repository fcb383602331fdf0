/*
 * Runs the text commands over a list of eight editors, where a predicate or a list of flags
 * decides which of them a command reaches. A test marks text with select, names the active editors
 * with activeOnly, runs a command and reads the outcome from the character formats, the plain text
 * or the clipboard. The colour tests queue their answer in a scripted user interface, which also
 * records what was asked. The clipboard belongs to the whole program, so the tests that read it
 * clear it first.
 */
#include "mainwindow/tasks/EditorCommands.h"
#include "framework/testing/ScriptedUiServices.h"
#include "mainwindow/tasks/TaskClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSet>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Eight editors holding "hello world"; the test decides which of them count as active.
class EditorCommandsTest : public ::testing::Test {
protected:
    // An editor has the same index in editors and m_owned, and that index is the number the tests
    // use. The text has 11 characters: "hello" is [0, 5), the blank is at 5 and "world" is [6,
    // 11).
    void SetUp() override {
        for (int i = 0; i < 8; ++i) {
            m_owned.push_back(std::make_unique<QTextEdit>());
            m_owned.back()->setPlainText(QStringLiteral("hello world"));
            editors << m_owned.back().get();
        }
    }

    // Selects characters [from, to) of editor i.
    void select(int i, int from, int to) {
        // textCursor() returns a copy, so the selection shows in the editor only once
        // setTextCursor hands it back.
        QTextCursor c = editors[i]->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        editors[i]->setTextCursor(c);
    }

    // Recognises an editor by its address in editors; one that is not in the list gives index -1
    // and counts as inactive unless -1 is in the set.
    EditorCommands::ActiveTest activeOnly(QSet<int> which) {
        return [this, which](const QTextEdit& e) { return which.contains(int(editors.indexOf(&e))); };
    }

    // The format of character position of editor i.
    QTextCharFormat formatAt(int i, int position) {
        // charFormat() describes the character before the cursor, hence the + 1: for position 0
        // the cursor stands at 1. The highest usable position is therefore 10.
        QTextCursor c(editors[i]->document());
        c.setPosition(position + 1);
        return c.charFormat();
    }

    // Holds plain pointers only; m_owned keeps the editors alive.
    EditorCommands::Editors editors;
    std::vector<std::unique_ptr<QTextEdit>> m_owned;
};

// A size of 0 means the caption names none. "Size : 11" gives 0 because 11 is not among the
// accepted sizes, "Status : 9" because the prefix is wrong.
TEST(EditorCommandsSize, IsReadFromTheSizeMenuCaption) {
    const struct {
        const char* caption;
        int size;
    } cases[] = {{"Size : 9", 9},   {"Size : 10", 10}, {"Size : 12", 12}, {"Size : 14", 14}, {"Size : 18", 18},
                 {"Size : 24", 24}, {"Size : 36", 36}, {"Size", 0},       {"Size : 11", 0},  {"Status : 9", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(EditorCommands::SizeFromCaption(QLatin1String(c.caption)), c.size) << c.caption;
}

// Editors 1 and 4 are active with a selection, 6 has a selection only, and 7 is active only. In
// editor 1 the new size must end with the selection: position 0 has it, position 6 does not.
TEST_F(EditorCommandsTest, SizeReachesTheSelectionOfEveryActiveEditorOnly) {
    select(1, 0, 5);
    select(4, 6, 11);
    select(6, 0, 11); // selected, but not active
    EditorCommands::SizeCommand(editors, QStringLiteral("Size : 24"), activeOnly({1, 4, 7}));
    EXPECT_EQ(formatAt(1, 0).fontPointSize(), 24);
    EXPECT_NE(formatAt(1, 6).fontPointSize(), 24);
    EXPECT_EQ(formatAt(4, 8).fontPointSize(), 24);
    EXPECT_NE(formatAt(6, 0).fontPointSize(), 24);
    EXPECT_EQ(editors[7]->toPlainText(), QStringLiteral("hello world"));
    EXPECT_NE(formatAt(7, 0).fontPointSize(), 24);

    // Without a number the size is 0, and the text of editor 6, still selected and now active,
    // must not become 24.
    EditorCommands::SizeCommand(editors, QStringLiteral("Size"), activeOnly({6}));
    EXPECT_NE(formatAt(6, 0).fontPointSize(), 24);
}

// After the first toggle [0, 5) is bold, so selecting [0, 11) gives a mixed selection, which turns
// bold as a whole. Only the next toggle, with all 11 characters bold, takes the style away.
TEST_F(EditorCommandsTest, TogglesTurnAStyleOnForAMixedSelectionAndOffWhenAllHaveIt) {
    select(0, 0, 5);
    EditorCommands::ToggleBold(*editors[0]);
    EXPECT_EQ(formatAt(0, 4).fontWeight(), QFont::Bold);
    select(0, 0, 11);
    EditorCommands::ToggleBold(*editors[0]);
    EXPECT_EQ(formatAt(0, 8).fontWeight(), QFont::Bold);
    EditorCommands::ToggleBold(*editors[0]);
    EXPECT_NE(formatAt(0, 2).fontWeight(), QFont::Bold);

    // The selection [0, 11) is still in place from the bold steps. Editor 2 is active for the
    // first underline but has nothing selected, so its text stays plain.
    EditorCommands::ItalicCommand(editors, activeOnly({0}));
    EXPECT_TRUE(formatAt(0, 3).fontItalic());
    EditorCommands::UnderlineCommand(editors, activeOnly({0, 2}));
    EXPECT_TRUE(formatAt(0, 3).fontUnderline());
    EXPECT_FALSE(formatAt(2, 3).fontUnderline());
    EditorCommands::UnderlineCommand(editors, activeOnly({0}));
    EXPECT_FALSE(formatAt(0, 3).fontUnderline());
}

TEST_F(EditorCommandsTest, ColorGoesToTheEditorsActiveBeforeThePickerOpened) {
    // While the picker is up and just after it closes, the editors' window is not the active one.
    fw::ScopedScriptedUi ui;
    select(1, 0, 5);
    ui->answerColor(QColor(Qt::blue));
    // True for editor 1 only until the first request is recorded. The command has to collect its
    // active editors before it asks; testing them afterwards would find none and the blue would be
    // lost.
    const auto activeUntilAsked = [&](const QTextEdit& e) { return ui->requests().empty() && &e == editors[1]; };
    EditorCommands::ColorCommand(editors, activeUntilAsked);
    EXPECT_EQ(formatAt(1, 0).foreground().color(), QColor(Qt::blue));
}

TEST_F(EditorCommandsTest, ColorAsksFromWhiteEveryTimeAndAppliesOnlyAChosenColour) {
    fw::ScopedScriptedUi ui;
    select(3, 0, 5);
    ui->answerColor(QColor(Qt::red));
    EditorCommands::ColorCommand(editors, activeOnly({3}));
    EXPECT_EQ(formatAt(3, 0).foreground().color(), QColor(Qt::red));

    // The single queued answer was used up by the first command, so this request returns no colour
    // and the red must stay.
    EditorCommands::ColorCommand(editors, activeOnly({3})); // closed without a choice
    EXPECT_EQ(formatAt(3, 0).foreground().color(), QColor(Qt::red));
    EditorCommands::ColorCommand(editors, activeOnly({})); // asked even with no active editor
    // The count also guards the loop below, which would pass without checking anything if no
    // request had been recorded.
    ASSERT_EQ(ui->requests().size(), 3);
    for (const auto& r : ui->requests()) {
        EXPECT_EQ(r.kind, QStringLiteral("SelectColor"));
        EXPECT_EQ(r.text, QStringLiteral("Select a Text Color"));
    }
}

TEST_F(EditorCommandsTest, CopyAndCutGoByActivePasteByFocusFlags) {
    QApplication::clipboard()->clear();
    select(2, 6, 11);
    EditorCommands::CopyCommand(editors, activeOnly({}));
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    EditorCommands::CopyCommand(editors, activeOnly({2}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("world"));
    EXPECT_EQ(editors[2]->toPlainText(), QStringLiteral("hello world"));

    // [0, 6) takes the blank along, so "hello " is cut. Editor 6 comes later in the list, and its
    // empty selection must not replace what editor 5 put on the clipboard.
    select(5, 0, 6);
    EditorCommands::CutCommand(editors, activeOnly({5, 6}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello "));
    EXPECT_EQ(editors[5]->toPlainText(), QStringLiteral("world"));
    EXPECT_EQ(editors[6]->toPlainText(), QStringLiteral("hello world")); // active, nothing selected

    for (int i : {1, 7})
        editors[i]->moveCursor(QTextCursor::End);
    // Flags go by index, here 1 and 7. With the cursor at the end, the paste appends "hello " to
    // the text.
    EditorCommands::PasteCommand(editors, {false, true, false, false, false, false, false, true});
    EXPECT_EQ(editors[1]->toPlainText(), QStringLiteral("hello worldhello "));
    EXPECT_EQ(editors[7]->toPlainText(), QStringLiteral("hello worldhello "));
    EXPECT_EQ(editors[0]->toPlainText(), QStringLiteral("hello world"));
    EditorCommands::PasteCommand(editors, QList<bool>(8, false));
    EXPECT_EQ(editors[1]->toPlainText(), QStringLiteral("hello worldhello "));
}

// Uses the real activity test instead of a predicate; the fixture never shows its editors.
TEST_F(EditorCommandsTest, AnEditorOfAWindowNotShownIsNotActive) {
    EXPECT_FALSE(EditorCommands::IsActive(*editors[0]));
}

TEST(TaskClipboard, AnnouncesACopiedTaskAsTvnodeData) {
    // A task left by an earlier test would otherwise make the first HasTask true.
    QApplication::clipboard()->clear();
    EXPECT_FALSE(TaskClipboard::HasTask());
    TaskClipboard::Put(QStringLiteral("1.2 Planning"));
    ASSERT_TRUE(TaskClipboard::HasTask());
    EXPECT_EQ(QApplication::clipboard()->mimeData()->data(QStringLiteral("tvnode")), QByteArray("1.2 Planning"));
}

} // namespace
