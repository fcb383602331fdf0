// A project whose texts another writer stored (the benchmarks' generator): a person clicks into the
// work step and the response of a task, selects in them, moves on to the next task and quits. The
// task's row keeps every byte; the next task, typed into, is written.
#include "app/security/Security.h"
#include "app/store/ArdvelRows.h"
#include "app/store/ProtectedText.h"
#include "bench/store/ProjectGenerator.h"
#include "framework/database/Database.h"
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/StoredData.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

using namespace journey;

namespace {

// RunWizard creates this project and its ID becomes the project window's title, so seeding, window
// waits and row lookups below all depend on this one value.
const QString kProject = QStringLiteral("ACME46");

// Every column of the task's row as the file holds it, hashed.
QString rowHash(fw::Database& db, const QString& reference) {
    // The columns come from the database itself, so a column added to Ardvel enters the hash with
    // no change here. quote() turns each value into an SQL literal. A NULL becomes the word NULL;
    // left bare, it would make the whole || chain NULL and hide the other columns.
    QStringList quoted;
    for (const QString& c : db.ColumnNames(QStringLiteral("Ardvel")))
        quoted << QStringLiteral("quote(%1)").arg(c);
    auto rs = db.SQLSelect(QStringLiteral("SELECT %1 FROM Ardvel WHERE projectID = ? AND avReference = ?")
                               .arg(quoted.join(QStringLiteral(" || '|' || "))),
                           {kProject, reference});
    // A failed query, a missing task or a reference held by two rows gives an empty string. Two
    // such results would compare equal, so the caller must check that its first hash isn't empty.
    if (!rs || rs->RecordCount() != 1)
        return QString();
    rs->MoveFirst();
    // Fields count from 1, and the joined expression is the only one selected.
    return QString::fromLatin1(
        QCryptographicHash::hash(rs->IdxField(1).StringValue().toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Reads from a snapshot because the program is still running on the file. A snapshot that can't be
// taken or opened gives an empty string, which the polling caller takes as not stored yet, so it
// tries again.
QString storedStep(Session& s, const QString& reference) {
    const auto db = StoredData::Snapshot(s.DatabaseFile(), s.TempDir() + QStringLiteral("/snapshot.rsd"));
    if (!db || !db->IsOpen())
        return QString();
    for (const ArdvelPtr& av : db->WorkPapers(kProject))
        if (av->avReference == reference)
            return av->workStep;
    return QString();
}

} // namespace

TEST(Journeys, ClicksIntoTextsAnotherWriterStoredWriteNothing) {
    Session s(QStringLiteral("untouched_texts"));
    XWindow chooser = RunWizard(s, kProject, QStringLiteral("Acme Ltd"), {QStringLiteral("Payroll")});
    QuitFromChooser(s, XWindow(), chooser);

    s.Step(QStringLiteral("task 1's eight texts as the benchmarks' generator stores them"));
    QString before;
    {
        // The inner block ends this connection before the program starts on the same file.
        fw::Database db(s.DatabaseFile());
        ASSERT_TRUE(db.Connect()) << db.ErrorMessage().toStdString();
        Security::progKey = Security::ProgKeyFor(kProject);
        QStringList set;
        QVariantList values;
        // Each column gets its own text, from seed 3 for the first, 4 for the second and so on, so
        // no two columns share a seed.
        int seed = 3;
        for (const ArdvelTextField& f : kArdvelTexts) {
            set << QLatin1String(f.column) + QStringLiteral(" = ?");
            values << ProtectedText::Store(
                ProjectGenerator::StyledTextXml(seed, ProjectGenerator::RealisticTextBytes(seed)));
            ++seed;
        }
        // Values bind by position: the texts in the order of the SET list, then the project ID for
        // the last placeholder.
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("UPDATE Ardvel SET %1 WHERE projectID = ? AND avReference = '1'")
                                      .arg(set.join(QStringLiteral(", "))),
                                  values << kProject) &&
                    db.Commit())
            << db.ErrorMessage().toStdString();
        // Taken after the commit and before the program starts, so any later difference comes from
        // the program's run.
        before = rowHash(db, QStringLiteral("1"));
        ASSERT_FALSE(before.isEmpty());
    }

    s.StartApp();
    chooser = WaitChooser(s);
    XWindow main = OpenProject(s, chooser, 1, kProject);
    s.Step(QStringLiteral("click into task 1's work step and response, select in them, no key typed"));
    ClickTreeRow(s, main, 1);
    ClickEditor(s, main, Editor::WorkStep);
    // Selects the whole work step but changes nothing. Moving to the response and back then makes
    // both editors lose the focus with a selection made in them.
    s.Key(QStringLiteral("ctrl+a"));
    ClickEditor(s, main, Editor::Response);
    s.DoubleClick(main, 492, 496);
    ClickEditor(s, main, Editor::WorkStep);

    s.Step(QStringLiteral("task 2: typed into, and stored when task 1 is selected again"));
    ClickTreeRow(s, main, 2);
    ClickEditor(s, main, Editor::WorkStep);
    s.Key(QStringLiteral("ctrl+End"));
    s.Type(QStringLiteral(" checked"));
    ClickTreeRow(s, main, 1);
    // This wait also proves that the program does store an edited task when the selection moves,
    // so an unchanged task 1 can't be explained by a program that writes nothing.
    s.WaitUntil([&] { return storedStep(s, QStringLiteral("2")).contains(QStringLiteral(" checked")); },
                QStringLiteral("the text typed into task 2 was not stored"));
    // Task 1 is entered and left once more, now after a real store has taken place.
    ClickEditor(s, main, Editor::Response);
    ClickTreeRow(s, main, 2);
    QuitFromChooser(s, main, chooser);

    s.Step(QStringLiteral("check task 1's row"));
    fw::Database db(s.DatabaseFile());
    ASSERT_TRUE(db.Connect()) << db.ErrorMessage().toStdString();
    // Compared only after the program has ended, so a write made while closing counts too.
    EXPECT_EQ(rowHash(db, QStringLiteral("1")), before);
}
