// A project whose tasks 2 and 3 share one task ID, as an import of a file holding one reference
// twice left them: the opening names it, Repair gives each its own, and typing into each and
// moving on stores each one's text in its own row, with no question about another program.
#include "app/security/Security.h"
#include "app/store/ArdvelRows.h"
#include "framework/Clock.h"
#include "framework/Text.h"
#include "framework/database/Database.h"
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/StoredData.h"

#include <QDateTime>
#include <QSet>
#include <gtest/gtest.h>

using namespace journey;

namespace {

const QString kProject = QStringLiteral("TWIN1");

// Tasks 1 One, 2 Two and 3 Three, the last two under one ID; a note stored beside Three.
void seedTwins(const QString& file) {
    fw::Database db(file);
    ASSERT_TRUE(db.Connect());
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("DELETE FROM Ardvel WHERE projectID = ?"), {kProject}));
    Security::progKey = Security::ProgKeyFor(kProject);
    const QDateTime at = QDateTime::currentDateTime().addDays(-1);
    const QString shared = NewTaskID(QStringLiteral("2"), kProject, at);
    const QStringList names{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    for (int i = 0; i < names.size(); ++i) {
        Ardvel a;
        a.avReference = QString::number(i + 1);
        a.avName = names.at(i);
        a.avDepth = 1;
        a.projectID = kProject;
        a.avDate = fw::SQLDateTime(at);
        a.avTaskID = i == 0 ? NewTaskID(a.avReference, kProject, at) : shared;
        ASSERT_TRUE(db.InsertRecord(QStringLiteral("Ardvel"), DatabaseMethods::ArdvelInsertRecord(a, at)));
    }
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO Note (avTaskID, projectID, avName, note) VALUES (?, ?, "
                                             "'Three', 'about three')"),
                              {shared, kProject}));
    ASSERT_TRUE(db.Commit());
}

} // namespace

TEST(Journeys, TasksSharingAnIDAreRepairedAndStoredApart) {
    Session s(QStringLiteral("twin_task_ids"));
    XWindow chooser = RunWizard(s, kProject, QStringLiteral("Twin Ltd"), {QStringLiteral("Cash")});
    QuitFromChooser(s, XWindow{0, kProject, 0}, chooser);

    s.Step(QStringLiteral("store tasks 2 and 3 under one task ID"));
    seedTwins(s.DatabaseFile());

    s.StartApp();
    chooser = WaitChooser(s);
    // Return is Repair.
    XWindow main = OpenProjectAnswering(s, chooser, 1, kProject, QStringLiteral("Task Numbers Out of Order"),
                                        QStringLiteral("Return"));

    s.Step(QStringLiteral("type into task 3, then task 2, then move to task 1"));
    ClickTreeRow(s, main, 3);
    ClickEditor(s, main, Editor::WorkStep);
    s.Type(QStringLiteral("typed into three"));
    ClickTreeRow(s, main, 2);
    ClickEditor(s, main, Editor::WorkStep);
    s.Type(QStringLiteral("typed into two"));
    ClickTreeRow(s, main, 1);
    // A question about another program's change would hold the keyboard instead of the window.
    s.Activate(main);
    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("check the stored tasks"));
    StoredData db(s.DatabaseFile());
    ASSERT_TRUE(db.IsOpen()) << db.Error().toStdString();
    QSet<QString> ids;
    QString twoID, threeID;
    for (const ArdvelPtr& av : db.WorkPapers(kProject)) {
        ids.insert(av->avTaskID);
        const QString typed = RunsOf(av->workStep).Text();
        if (av->avName == QLatin1String("Two")) {
            twoID = av->avTaskID;
            EXPECT_EQ(av->avReference, QStringLiteral("2"));
            EXPECT_TRUE(typed.contains(QStringLiteral("typed into two"))) << typed.toStdString();
            EXPECT_FALSE(typed.contains(QStringLiteral("three"))) << typed.toStdString();
        } else if (av->avName == QLatin1String("Three")) {
            threeID = av->avTaskID;
            EXPECT_EQ(av->avReference, QStringLiteral("3"));
            EXPECT_TRUE(typed.contains(QStringLiteral("typed into three"))) << typed.toStdString();
        }
    }
    EXPECT_EQ(ids.size(), 3);
    EXPECT_NE(twoID, threeID);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT avTaskID FROM Note WHERE note = 'about three'")).toString(), threeID);
}
