// A project of twelve top-level tasks with nine subtasks each: a tenth subtask added under task 9,
// whose subtasks have subtasks of their own and are stored with a gap in their numbers, so the Add
// numbers them first and each takes its subtask along; then the project window closed, reopened and
// task 9 expanded, twice. Every task keeps its place in the file, and no reference is held twice.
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

// The project's tasks: 1 to 12, each with subtasks .1 to .9; those of 9 with one subtask each, and
// numbered 9.1 to 9.4 and 9.6 to 9.10, as a file may keep them after a delete elsewhere.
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
            const int number = top == 9 && sub >= 5 ? sub + 1 : sub;
            add(QStringLiteral("%1.%2").arg(top).arg(number));
            if (top == 9)
                add(QStringLiteral("9.%1.1").arg(number));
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

// Under task 9, each subtask after the gap and its own subtask one number lower.
QMap<QString, QString> closedUp(QMap<QString, QString> tree) {
    for (QString& reference : tree) {
        const QStringList parts = reference.split(QLatin1Char('.'));
        if (parts.size() >= 2 && parts[0] == QLatin1String("9") && parts[1].toInt() >= 6) {
            QStringList moved = parts;
            moved[1] = QString::number(parts[1].toInt() - 1);
            reference = moved.join(QLatin1Char('.'));
        }
    }
    return tree;
}

// The grandchildren under task 9 that are not stored where their parents went.
QStringList leftBehind(const QMap<QString, QString>& stored, const QMap<QString, QString>& expected) {
    QStringList out;
    for (auto it = expected.begin(); it != expected.end(); ++it)
        if (it.value().startsWith(QLatin1String("9.")) && it.value().count(QLatin1Char('.')) == 2 &&
            stored.value(it.key()) != it.value())
            out << stored.value(it.key()) + QStringLiteral(" (should be ") + it.value() + QLatin1Char(')');
    return out;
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
    // The gap is named at the open; Escape opens the project as it is, so the Add meets the gap.
    XWindow main = OpenProjectAnswering(s, chooser, 1, kProject, QStringLiteral("Task Numbers Out of Order"),
                                        QStringLiteral("Escape"));

    s.Step(QStringLiteral("add a tenth subtask under task 9, whose subtasks are numbered with a gap"));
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
    expected = closedUp(expected);
    expected.insert(added, QStringLiteral("9.10"));
    const QMap<QString, QString> afterAdd = referencesNow(s);
    EXPECT_EQ(leftBehind(afterAdd, expected), QStringList()) << "subtasks left behind by the numbering";
    EXPECT_EQ(afterAdd, expected) << "the Add numbered other tasks than those after the gap";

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
    EXPECT_EQ(leftBehind(stored, expected), QStringList());
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(QSet<QString>(stored.begin(), stored.end()).size(), stored.size()) << "a reference is held twice";
}
