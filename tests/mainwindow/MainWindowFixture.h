#pragma once
#include "app/security/Security.h"
#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "framework/AppFolder.h"
#include "framework/Clock.h"
#include "framework/controls/TreeView.h"
#include "framework/database/Database.h"
#include "framework/testing/ScriptedUiServices.h"
#include "mainwindow/ArdvelsWindow.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

// A working database in a fresh application folder, the store's globals reset, a fixed clock, the
// scripted UI, and helpers to make tasks and drive the main window.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void resetGlobals();

    void addProject(const QString& id, const QString& name = QStringLiteral("Project"));
    // A task row with its texts enciphered for the project; the clock moves on a second per task
    // so that every task gets its own ID.
    ArdvelPtr addTask(const QString& projectID, const QString& reference, const QString& name, int depth,
                      const QString& workStep = QString());
    ArdvelsWindow* openProject(const QString& id);
    void closeWindow();

    // The captions of all nodes, depth first, and of the roots.
    QStringList allCaptions() const;
    fw::TreeViewNode* nodeByReference(const QString& reference) const;
    // Selects a task by a click on its node, expanding its ancestors first.
    void clickNode(fw::TreeViewNode* node);
    void clickTask(const QString& reference) { clickNode(nodeByReference(reference)); }

    // A task row's protected column, deciphered under the project's key.
    QString storedText(const QString& avTaskID, const QString& column) const;
    QString storedPlain(const QString& avTaskID, const QString& column) const;
    // Rows written since the connection opened.
    qint64 changes() const;

    ArdvelsWindow* window() const { return DatabaseMethods::w.data(); }
    QString dbPath() const { return m_dir.filePath(DatabaseMethods::kDatabaseFileName); }

    QTemporaryDir m_dir;
    std::optional<fw::FixedClock> m_clock;
    std::optional<fw::ScopedScriptedUi> m_ui;
};
