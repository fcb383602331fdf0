// A project of twelve top-level tasks with nine subtasks each: a tenth subtask added under task 9,
// then the project window closed, reopened and task 9 expanded, twice. Every task keeps its
// place in the file, and no reference is held twice.
#include "app/security/Security.h"
#include "app/store/ArdvelRows.h"
#include "framework/Clock.h"
#include "framework/Text.h"
#include "framework/database/Database.h"
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/StoredData.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

using namespace journey;

namespace {

const QString kProject = QStringLiteral("SHAPE1");

// Task ID to reference, as stored.
QMap<QString, QString> storedReferences(StoredData& db) {
    QMap<QString, QString> out;
    for (const QVariantMap& row :
         db.Rows(QStringLiteral("SELECT avTaskID, avReference FROM Ardvel WHERE projectID = ?"), {kProject}))
        out.insert(row.value(QStringLiteral("avTaskID")).toString(),
                   row.value(QStringLiteral("avReference")).toString());
    return out;
}

// The project's tasks: 1 to 12, each with subtasks .1 to .9; those of 9 with one subtask each.
QMap<QString, QString> seedTree(const QString& file) {
    QMap<QString, QString> seeded;
    fw::Database db(file);
    EXPECT_TRUE(db.Connect());
    EXPECT_TRUE(db.SQLExecute(QStringLiteral("DELETE FROM Ardvel WHERE projectID = ?"), {kProject}));
    Security::progKey = Security::ProgKeyFor(kProject);
    QDateTime at = QDateTime::currentDateTime().addDays(-1);
    const auto add = [&](const QString& reference) {
        at = at.addSecs(1);
        Ardvel a;
        a.avReference = reference;
        a.avName = QStringLiteral("Task ") + reference;
        a.avDepth = int(reference.count(QLatin1Char('.'))) + 1;
        a.projectID = kProject;
        a.avDate = fw::SQLDateTime(at);
        a.avTaskID = NewTaskID(reference, kProject, at);
        EXPECT_TRUE(db.InsertRecord(QStringLiteral("Ardvel"), DatabaseMethods::ArdvelInsertRecord(a, at)));
        seeded.insert(a.avTaskID, reference);
    };
    for (int top = 1; top <= 12; ++top) {
        add(QString::number(top));
        for (int sub = 1; sub <= 9; ++sub) {
            add(QStringLiteral("%1.%2").arg(top).arg(sub));
            if (top == 9)
                add(QStringLiteral("9.%1.1").arg(sub));
        }
    }
    EXPECT_TRUE(db.Commit());
    return seeded;
}

// The stored references while the program runs, from a copy of the file.
QMap<QString, QString> referencesNow(Session& s) {
    const auto copy = StoredData::Snapshot(s.DatabaseFile(), s.TempDir() + QStringLiteral("/now.rsd"));
    return copy && copy->IsOpen() ? storedReferences(*copy) : QMap<QString, QString>();
}

// Task 9 selected by a click on its row (the tree opens with every branch closed), then expanded.
void expandTask9(Session& s, const XWindow& main) {
    ClickTreeRow(s, main, 9);
    s.Key(QStringLiteral("Right"));
}

} // namespace

TEST(Journeys, TaskTreeKeepsItsShape) {
    Session s(QStringLiteral("task_tree_shape"));
    XWindow chooser = RunWizard(s, kProject, QStringLiteral("Shape Ltd"), {QStringLiteral("Cash")});
    QuitFromChooser(s, XWindow{0, kProject, 0}, chooser);

    s.Step(QStringLiteral("store a tree of 12 tasks with 9 subtasks each"));
    QMap<QString, QString> expected = seedTree(s.DatabaseFile());
    ASSERT_EQ(expected.size(), 12 + 12 * 9 + 9);

    s.StartApp();
    chooser = WaitChooser(s);
    XWindow main = OpenProject(s, chooser, 1, kProject);

    s.Step(QStringLiteral("add a tenth subtask under task 9"));
    ClickTreeRow(s, main, 9);
    ClickToolbar(s, main, MainToolbar::Add);
    QString added;
    s.WaitUntil(
        [&] {
            const QMap<QString, QString> now = referencesNow(s);
            for (auto it = now.begin(); it != now.end(); ++it)
                if (!expected.contains(it.key()))
                    added = it.key();
            return !added.isEmpty();
        },
        QStringLiteral("no new task was stored"));
    expected.insert(added, QStringLiteral("9.10"));
    EXPECT_EQ(referencesNow(s), expected) << "the Add moved other tasks";

    for (int round = 1; round <= 2; ++round) {
        s.Step(QStringLiteral("close, reopen and expand task 9 (round %1)").arg(round));
        CloseWindow(s, main);
        s.WaitGone(kProject);
        main = OpenProject(s, chooser, 1, kProject);
        expandTask9(s, main);
        // The tenth subtask's row, shown under task 9 once it is open: typing into its work step
        // stores it with the close, which shows the expansion took effect.
        ClickTreeRow(s, main, 19);
        ClickEditor(s, main, Editor::WorkStep);
        s.Type(QStringLiteral("Round %1").arg(round));
        CloseWindow(s, main);
        s.WaitGone(kProject);
        {
            const auto now = StoredData::Snapshot(s.DatabaseFile(), s.TempDir() + QStringLiteral("/typed.rsd"));
            ASSERT_TRUE(now && now->IsOpen());
            QString typed;
            for (const ArdvelPtr& av : now->WorkPapers(kProject))
                if (av->avTaskID == added)
                    typed = RunsOf(av->workStep).Text();
            EXPECT_TRUE(typed.contains(QStringLiteral("Round %1").arg(round))) << typed.toStdString();
        }
        main = OpenProject(s, chooser, 1, kProject);
    }
    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("check the stored tree"));
    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    const QMap<QString, QString> stored = storedReferences(db);
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(QSet<QString>(stored.begin(), stored.end()).size(), stored.size()) << "a reference is held twice";
}
