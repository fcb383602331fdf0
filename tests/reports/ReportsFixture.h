/*
 * Gives each test its own database in a temporary folder, a fixed time, and the project and key
 * that the application reads from static members. SetUp puts these in place and TearDown takes
 * them away again, because the statics outlive the test object. The static helpers write single
 * rows, tasks through DatabaseMethods::createAV and the rest through committed SQL with bound
 * values, so they need the open database. makeSmallProject calls them to build the shared data and
 * keeps the IDs of its three tasks in members for the derived tests.
 */
#pragma once
#include "app/security/Security.h"
#include "app/store/AVMethods.h"
#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "framework/AppFolder.h"
#include "framework/Clock.h"
#include "framework/database/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

// A working database in a temporary folder with project "P'1" (a quote in its ID on purpose):
// task 1 "Planning" (prepared, styled texts), 1.1 "Cash count" (never signed, assigned to bob and
// carl), 2 "Wrap-up" (signed in all three stages); two notes and two findings, each on 1.1 written
// before the one on 1; and rows of project "Other" that no report of P'1 may show.
class ReportsFixture : public ::testing::Test {
protected:
    // The quote would end the literal early in SQL that pasted the ID between quotes, so it shows
    // whether a statement binds its values.
    static inline const QString kProject = QStringLiteral("P'1");

    // A failed ASSERT here makes googletest skip the test body, but TearDown still runs. The
    // folder is set before the database is created.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        fw::SetApplicationFolder(m_dir.path());
        // The optional lets the fixed time begin here and end at the reset in TearDown, not with
        // the life of the fixture object.
        m_clock.emplace(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15)));
        ASSERT_EQ(DatabaseMethods::CreateDatabase().result, DatabaseMethods::CreateResult::Created);
        DatabaseMethods::projectID = kProject;
        Security::progKey = Security::ProgKeyFor(kProject);
    }
    // Runs before m_dir is destroyed, so the database is closed by the time its folder is removed.
    void TearDown() override {
        DatabaseMethods::DBClose();
        DatabaseMethods::projectID.clear();
        Security::progKey.clear();
        fw::SetApplicationFolder(QString());
        m_clock.reset();
    }

    static fw::Database& db() { return *DatabaseMethods::DB; }

    static StyleRun run(const QString& text, const QString& font = {}, int size = 0, bool bold = false,
                        bool italic = false, bool underline = false, RunColor color = {}) {
        StyleRun r;
        r.Text = text;
        r.Font = font;
        r.Size = size;
        r.Bold = bold;
        r.Italic = italic;
        r.Underline = underline;
        r.TextColor = color;
        return r;
    }
    // Appends the runs in the order given and returns the text in the form AVMethods saves, which
    // is what makeSmallProject stores in a task's text fields.
    static QString xml(std::initializer_list<StyleRun> runs) {
        StyledText t;
        for (const StyleRun& r : runs)
            t.AppendStyleRun(r);
        return AVMethods::SaveStyledText(t);
    }

    // Takes the texts by value, so a caller can pass the same Ardvel for several tasks. It uses
    // EXPECT because ASSERT returns without a value and so cannot stand in a function that returns
    // the ID.
    static QString addTask(const QString& project, const QString& ref, const QString& name, Ardvel texts = {}) {
        texts.projectID = project;
        texts.avReference = ref;
        texts.avName = name;
        texts.avTaskID = NewTaskID(ref, project, fw::Now());
        EXPECT_TRUE(DatabaseMethods::createAV(texts).ok());
        return texts.avTaskID;
    }
    // Commits after each statement. A failed ASSERT ends only this function, not the test that
    // called it.
    static void exec(const QString& sql, const QVariantList& params) {
        ASSERT_TRUE(db().SQLExecute(sql, params)) << db().ErrorMessage().toStdString();
        ASSERT_TRUE(db().Commit());
    }
    // The stage is pasted in as the start of two column names, since a placeholder can only stand
    // for a value: "review" gives reviewUser and reviewDate.
    static void signOff(const QString& taskID, const char* stage, const QVariant& user, const QVariant& date) {
        exec(QStringLiteral("UPDATE Ardvel SET %1User = ?, %1Date = ? WHERE avTaskID = ?").arg(QLatin1String(stage)),
             {user, date, taskID});
    }
    static void addNote(const QString& project, const QString& taskName, const QString& date, const QString& creator,
                        const QString& note, const QVariant& taskID = QVariant()) {
        exec(QStringLiteral("INSERT INTO Note (projectID, avName, noteDate, noteCreator, note, avTaskID) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {project, taskName, date, creator, note, taskID});
    }
    // The dates, category and reference are the same literals for each finding, so the reference
    // reads 1.1 even for the finding on task 1.
    static void addFinding(const QString& project, const QString& title, const QVariant& detail,
                           const QVariant& recommendation, const QVariant& owner, const QVariant& taskID = QVariant()) {
        exec(QStringLiteral("INSERT INTO Finding (projectID, findingTitle, findingDate, findingCategory, "
                            "findingReference, findingDetail, recommendation, targetDate, owner, avTaskID) "
                            "VALUES (?, ?, '2024-03-01', 'Control', '1.1', ?, ?, '2024-06-30', ?, ?)"),
             {project, title, detail, recommendation, owner, taskID});
    }
    static void assign(const QString& taskID, const QString& login) {
        exec(QStringLiteral("INSERT INTO Assignments (projectID, avTaskID, loginName) VALUES (?, ?, ?)"),
             {kProject, taskID, login});
    }

    // The small project of the class comment.
    void makeSmallProject() {
        Ardvel planning;
        // The 24 points here and the 10 of the results text below return in the sizes that the
        // print and export tests expect.
        planning.workStep = xml({run(QStringLiteral("Check the ledger"), QStringLiteral("Times"), 24, true, false,
                                     false, RunColor{200, 0, 0}),
                                 run(QStringLiteral(" twice"), QString(), 0, false, true)});
        // Braces and the backslash have a meaning of their own in rich text and must be escaped
        // there. This text is plain, with its style in a field beside it.
        planning.workStep1 = QStringLiteral("Policy {a} \\b");
        planning.workStep1Style = QStringLiteral("legacy style data");
        planning.workStep3 = xml({run(QStringLiteral("Guide \u00fc\u20ac"))});
        planning.results = xml({run(QStringLiteral("Done"), QStringLiteral("Courier"), 10)});
        m_planning = addTask(kProject, QStringLiteral("1"), QStringLiteral("Planning"), planning);
        m_cash = addTask(kProject, QStringLiteral("1.1"), QStringLiteral("Cash count"));
        m_wrap = addTask(kProject, QStringLiteral("2"), QStringLiteral("Wrap-up"));
        addTask(QStringLiteral("Other"), QStringLiteral("1"), QStringLiteral("Elsewhere"));
        signOff(m_planning, "prepare", QStringLiteral("ann"), QStringLiteral("2024-03-02 10:00:00"));
        for (const char* stage : {"prepare", "review", "complete"})
            signOff(m_wrap, stage, QStringLiteral("NonAuthUser"), QStringLiteral("2024-03-04 11:00:00"));
        assign(m_cash, QStringLiteral("bob"));
        assign(m_cash, QStringLiteral("carl"));
        addNote(kProject, QStringLiteral("Cash count"), QStringLiteral("2024-03-03 08:15:00"), QStringLiteral("ann"),
                QStringLiteral("Two tills"), m_cash);
        addNote(kProject, QStringLiteral("Planning"), QStringLiteral("2024-03-01 17:45:30"), QStringLiteral("bob"),
                QString(), m_planning);
        addNote(QStringLiteral("Other"), QStringLiteral("Elsewhere"), QStringLiteral("2024-03-01 00:00:00"),
                QStringLiteral("x"), QStringLiteral("not ours"));
        addFinding(kProject, QStringLiteral("Till gap"), QVariant(), QVariant(), QVariant(), m_cash);
        addFinding(kProject, QStringLiteral("Late review"), QStringLiteral("Reviewed in May"),
                   QStringLiteral("Review monthly"), QStringLiteral("carl"), m_planning);
        addFinding(QStringLiteral("Other"), QStringLiteral("Not ours"), QVariant(), QVariant(), QVariant());
    }

    QTemporaryDir m_dir;
    std::optional<fw::FixedClock> m_clock;
    // Empty until makeSmallProject has run.
    QString m_planning, m_cash, m_wrap;
};
