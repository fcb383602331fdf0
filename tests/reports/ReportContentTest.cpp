/*
 * Generates the standard reports for a small project in the test database and compares their exact
 * text and the styles of their runs. Most tests go through StandardReports::Generate, which fills
 * a ReportPreview and returns whether it did; the others use ShowInPreview, which lays a report
 * out in a QTextDocument. A preview may already hold an earlier report, so several tests check
 * what a new, empty, failed or unknown report does to the old text and style. The last tests work
 * on ReportPreview without a database, to pin down the style rules the reports build on.
 */
#include "tests/reports/ReportsFixture.h"

#include "app/store/ProtectedText.h"
#include "reports/PlainReports.h"
#include "reports/PreviewDocument.h"
#include "reports/ReportPreview.h"
#include "reports/StandardReports.h"

#include <QTextDocument>
#include <algorithm>

namespace {

// The reports end their lines with a carriage return alone, so the expected texts are joined with
// it. Text read back from a QTextDocument has '\n' instead and must be converted before it is
// compared.
const QString CR = QStringLiteral("\r");

class ReportContent : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        makeSmallProject();
    }
    // The preview is passed by value, so the caller's own stays unchanged; pass an earlier one to
    // see what a report leaves of it. A failed report is recorded as a test failure, but the
    // preview is still returned and the test goes on.
    ReportPreview generate(const QString& report, ReportPreview preview = {}) {
        EXPECT_TRUE(StandardReports::Generate(db(), kProject, report, preview)) << report.toStdString();
        return preview;
    }
    // The run that holds the character at the position.
    static StyleRun runAt(const ReportPreview& p, int position) {
        int pos = 0;
        const StyledText content = p.Content(); // Runs() refers into it: keep it alive for the loop
        for (const StyleRun& r : content.Runs()) {
            // A position belongs to the first run that ends beyond it. With runs of 3 and 2
            // characters, position 3 is not below 3, so pos becomes 3, and 3 < 5 picks the second
            // run.
            if (position < pos + r.Text.size())
                return r;
            pos += int(r.Text.size());
        }
        // At or past the end of the text there is no run, and the caller gets a default one.
        return {};
    }
    // Looks at the first occurrence only, and at the run holding its first character. A missing
    // text fails the expectation, and the -1 then yields the first run, if there is one.
    static StyleRun runOf(const ReportPreview& p, const QString& text) {
        const int at = int(p.Text().indexOf(text));
        EXPECT_GE(at, 0) << text.toStdString();
        return runAt(p, at);
    }
    // Labels are not bold, so a task's heading passes only after the caller has cleared Bold in
    // its copy of the run.
    static bool isLabelStyle(const StyleRun& r) {
        return r.Font == QLatin1String("Arial") && r.Size == 13 && !r.Bold && !r.Italic && !r.Underline &&
               r.TextColor.IsBlack();
    }
};

TEST_F(ReportContent, TaskDetailsListsEachTasksFourWorkSteps) {
    const ReportPreview p = generate(QStringLiteral("Task Details"));
    // In the expected text a body ends with a space before its CR, so an empty Best Practice is a
    // line with one space. The braces and the backslash of the policy must come through as they
    // are.
    const QString planning = "1 Planning" + CR + CR + "Work Step Details: " + CR + "Check the ledger twice " + CR +
                             "Policy: " + CR + "Policy {a} \\b " + CR + "Best Practice: " + CR + " " + CR +
                             "Guidance: " + CR + "Guide \u00fc\u20ac " + CR + CR;
    // Begins with the blank line below a heading, and so goes after the heading and its own CR;
    // planning above already contains its heading.
    const QString empty = CR + "Work Step Details: " + CR + " " + CR + "Policy: " + CR + " " + CR +
                          "Best Practice: " + CR + " " + CR + "Guidance: " + CR + CR + CR;
    // Each task headed by its reference and name; the empty fourth section leaves no blank.
    EXPECT_EQ(p.Text(), "Task Detail Listing For P'1" + CR + CR + planning + "1.1 Cash count" + CR + empty +
                            "2 Wrap-up" + CR + empty);

    const StyleRun heading = runAt(p, 0);
    EXPECT_EQ(heading.Size, 18);
    EXPECT_TRUE(heading.Bold && heading.Underline);
    // A body keeps the font, size and colour stored with it, unlike the labels around it.
    const StyleRun body = runOf(p, QStringLiteral("Check the ledger"));
    EXPECT_EQ(body.Font, QStringLiteral("Times"));
    EXPECT_EQ(body.Size, 24);
    EXPECT_TRUE(body.Bold);
    EXPECT_EQ(body.TextColor, (RunColor{200, 0, 0}));
    // The search text starts with the space, so the run checked is the one that holds the space
    // before the word.
    EXPECT_TRUE(runOf(p, QStringLiteral(" twice")).Italic);
    // A label after a body in large red type is still Arial 13, black and plain.
    for (const char* label : {"Work Step Details: ", "Policy: ", "Best Practice: ", "Guidance: "})
        EXPECT_TRUE(isLabelStyle(runOf(p, QLatin1String(label)))) << label;
    // A task's heading is a label in bold, whatever the body before it.
    StyleRun heading2 = runOf(p, QStringLiteral("2 Wrap-up"));
    // Bold is checked first and then cleared in this copy, so that isLabelStyle can check
    // everything else about the heading.
    EXPECT_TRUE(heading2.Bold);
    heading2.Bold = false;
    EXPECT_TRUE(isLabelStyle(heading2));
    // The plain form goes through the transfer field: shown as text, never as XML.
    EXPECT_FALSE(p.Text().contains(QStringLiteral("<?xml")));
}

TEST_F(ReportContent, ResultsListsTheFourResultTexts) {
    const ReportPreview p = generate(QStringLiteral("Results"));
    const QString empty = CR + "Response Details: " + CR + " " + CR + "Conclusion: " + CR + " " + CR +
                          "References: " + CR + " " + CR + "Other: " + CR + CR + CR;
    // Differs from empty in the first section alone: a filled body replaces nothing but the text
    // before the space. Unlike in the Task Details test, the heading is not part of it.
    const QString planning = CR + "Response Details: " + CR + "Done " + CR + "Conclusion: " + CR + " " + CR +
                             "References: " + CR + " " + CR + "Other: " + CR + CR + CR;
    EXPECT_EQ(p.Text(), "Results Detail Listing For P'1" + CR + CR + "1 Planning" + CR + planning + "1.1 Cash count" +
                            CR + empty + "2 Wrap-up" + CR + empty);
    EXPECT_EQ(runOf(p, QStringLiteral("Done")).Font, QStringLiteral("Courier"));
}

TEST_F(ReportContent, StyledReportsTakeTheTasksInTheTreesOrder) {
    // Added last, so the rows come in another order than the tree's: 1, 1.1, 2, 1.10, 1.2.
    addTask(kProject, QStringLiteral("1.10"), QStringLiteral("Tenth"));
    // The parts of a reference are ordered as numbers: 1.2 comes before 1.10, although as plain
    // text "1.10" would sort first.
    addTask(kProject, QStringLiteral("1.2"), QStringLiteral("Bank letters"));
    for (const char* report : {"Task Details", "Results"}) {
        const QString text = generate(QLatin1String(report)).Text();
        qsizetype at = 0;
        for (const char* heading : {"1 Planning", "1.1 Cash count", "1.2 Bank letters", "1.10 Tenth", "2 Wrap-up"}) {
            // The CR on both sides makes the match a whole line, and starting at the last match
            // means a heading that comes too early is not found.
            const qsizetype found = text.indexOf(CR + QLatin1String(heading) + CR, at);
            EXPECT_GT(found, at) << report << ": " << heading;
            // A missing heading gives -1. Keeping the larger value lets the next search go on from
            // the last heading found, since indexOf takes a negative start as counted from the
            // end.
            at = std::max(at, found);
        }
    }
}

TEST_F(ReportContent, TextsOverTheEditorsLimitShowAsANoteInTheirPlace) {
    // A 50 MB text laid out whole held the program; only its note reaches the preview's document.
    const QString huge(AVMethods::kTextLimit + 1, QLatin1Char('w'));
    // One field from each report, the first section of one and the last of the other, reached
    // through a member pointer so that both run through the same steps.
    const struct {
        const char* report;
        QString Ardvel::*field;
        const char* caption;
    } cases[] = {{"Task Details", &Ardvel::workStep, "Work Step Details"}, {"Results", &Ardvel::results3, "Other"}};
    for (const auto& c : cases) {
        Ardvel texts;
        texts.*c.field = huge;
        addTask(kProject, QStringLiteral("3"), QStringLiteral("Huge") + c.caption, texts);
        QTextDocument document;
        PreviewDocument::ToDocument(generate(QLatin1String(c.report)).Content(), document);
        const QString shown = document.toPlainText();
        // arg replaces both %1 with the caption, as the task's name was built from it too: the
        // second case reads "the Other of task "3 HugeOther"". The count is the limit of 250,000
        // plus the one character added above.
        EXPECT_TRUE(shown.contains(QStringLiteral("Not shown: the %1 of task \"3 Huge%1\" holds 250,001 characters, "
                                                  "more than the 250,000 the editors show. It is kept as stored.")
                                       .arg(QLatin1String(c.caption))))
            << c.report;
        EXPECT_FALSE(shown.contains(QStringLiteral("wwww"))) << c.report;
        // Even if the text were there in another form, a document holding 250,001 characters of it
        // could not stay below this bound.
        EXPECT_LT(document.characterCount(), 5000) << c.report;
    }
}

// The limit counts what is seen: 45,000 characters in 5,000 runs are stored as far more markup.
TEST_F(ReportContent, AStyledTextWithinTheLimitIsShownWhateverItsMarkup) {
    // Each piece has 9 characters, and 5,000 of them make 45,000. The flag changes from run to
    // run, so neighbours differ in style and stay separate runs.
    StyledText styled;
    for (int run = 0; run < 5000; ++run)
        styled.AppendStyleRun({QStringLiteral("evidence "), {}, 0, run % 2 == 0});
    Ardvel texts;
    texts.workStep = AVMethods::SaveStyledText(styled);
    // The test proves something only if the stored form is over the limit while the visible text
    // is under it.
    ASSERT_GT(texts.workStep.size(), AVMethods::kTextLimit);
    addTask(kProject, QStringLiteral("3"), QStringLiteral("Styled"), texts);
    QTextDocument document;
    PreviewDocument::ToDocument(generate(QStringLiteral("Task Details")).Content(), document);
    EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("Not shown")));
    EXPECT_TRUE(document.toPlainText().contains(styled.Text()));
}

TEST_F(ReportContent, NotesListTheProjectsNotesUnderTheirTasksInTreeOrder) {
    // The first note has no text, so its "Note: " line is followed by an empty line for the text
    // and then the usual blank line. Wrap-up has no notes and gets no heading.
    EXPECT_EQ(generate(QStringLiteral("Notes")).Text(),
              "Notes For P'1" + CR + CR +                                                                           //
                  "Task: 1 Planning" + CR + "Date 2024-03-01 17:45:30" + CR + "Author:  bob" + CR + "Note: " + CR + //
                  CR + CR +                                                                                         //
                  "Task: 1.1 Cash count" + CR + "Date 2024-03-03 08:15:00" + CR + "Author:  ann" + CR + "Note: " + CR +
                  "Two tills" + CR + CR);
}

TEST_F(ReportContent, FindingsListEveryFindingUnderItsTaskWithItsTitleTwice) {
    // The title stands once as a line of its own below the task and again behind its label. Empty
    // fields keep their label, as in the second finding, and a task without findings is left out.
    EXPECT_EQ(generate(QStringLiteral("Findings")).Text(),
              "Finding Report For P'1" + CR + CR +                                                                    //
                  "Task: 1 Planning" + CR + "Late review" + CR + "Date: 2024-03-01" + CR + "Category: Control" + CR + //
                  "Reference: 1.1" + CR + "Title: Late review" + CR + "Detail: Reviewed in May" + CR +                //
                  "Recommendation: Review monthly" + CR + "Remediation Target Date: 2024-06-30" + CR +                //
                  "Owner: carl" + CR + CR +                                                                           //
                  "Task: 1.1 Cash count" + CR + "Till gap" + CR + "Date: 2024-03-01" + CR + "Category: Control" + CR +
                  "Reference: 1.1" + CR + "Title: Till gap" + CR + "Detail: " + CR + "Recommendation: " + CR +
                  "Remediation Target Date: 2024-06-30" + CR + "Owner: " + CR + CR);
}

TEST_F(ReportContent, NotesAndFindingsOfATaskNoLongerInTheTreeComeLastUnderTheirStoredName) {
    // Dated before both of the project's other notes, so coming last below can't be the result of
    // sorting by date.
    addNote(kProject, QStringLiteral("Gone"), QStringLiteral("2024-02-01 00:00:00"), QStringLiteral("ann"),
            QStringLiteral("kept"), QStringLiteral("no such task"));
    addFinding(kProject, QStringLiteral("Orphan"), QVariant(), QVariant(), QVariant());
    // Inserted directly to give the finding both a stored task name and a task ID that no task
    // has; the one before it has no stored name.
    exec(QStringLiteral("INSERT INTO Finding (projectID, findingTitle, avName, avTaskID) VALUES (?, ?, ?, ?)"),
         {kProject, QStringLiteral("Left over"), QStringLiteral("Old count"), QStringLiteral("no such task")});
    EXPECT_TRUE(generate(QStringLiteral("Notes"))
                    .Text()
                    .endsWith("Two tills" + CR + CR + "Task: Gone (Task deleted)" + CR + "Date 2024-02-01 00:00:00" +
                              CR + "Author:  ann" + CR + "Note: " + CR + "kept" + CR + CR));
    // The match begins with the end of a finding that has no owner, so the heading must follow
    // another finding directly. Without a stored name, a single space remains between "Task:" and
    // the bracket.
    EXPECT_TRUE(generate(QStringLiteral("Findings"))
                    .Text()
                    .contains("Owner: " + CR + CR + "Task: (Task deleted)" + CR + "Orphan" + CR))
        << "a finding stored without its task's name";
    EXPECT_TRUE(generate(QStringLiteral("Findings"))
                    .Text()
                    .contains("Owner: " + CR + CR + "Task: Old count (Task deleted)" + CR + "Left over" + CR));
}

TEST_F(ReportContent, WorkStatusListsTasksByStageWithAssignees) {
    // The small project has one task at each of these three stages. Several logins are joined with
    // a comma, and "No Assignment " keeps its trailing space. The list of tasks awaiting
    // completion is empty, so its heading is missing.
    EXPECT_EQ(generate(QStringLiteral("Work Status")).Text(),
              "Work Status Report For P'1" + CR + CR +                                           //
                  "The following work steps are awaiting preparation: " + CR +                   //
                  "Reference: 1.1\t\tTask Name: Cash count\t\tAssigned to: bob, carl" + CR +     //
                  CR + "The following work steps are prepared and awaiting review: " + CR +      //
                  "Reference: 1\t\tTask Name: Planning\t\tAssigned to: No Assignment " + CR +    //
                  CR + "The following work steps are prepared, reviewed, and completed: " + CR + //
                  "Reference: 2\t\tTask Name: Wrap-up\t\tAssigned to: No Assignment " + CR);
}

TEST_F(ReportContent, WorkStatusListsOutOfOrderSignOffsInEachMatchingList) {
    // Review signed without preparation: lists 1 and 3. An empty text counts as signed.
    signOff(m_cash, "review", QStringLiteral("ann"), QVariant());
    signOff(m_planning, "review", QString(), QVariant());
    const QString text = generate(QStringLiteral("Work Status")).Text();
    EXPECT_EQ(text.count(QStringLiteral("Task Name: Cash count")), 2);
    // Both tasks are in this list, in tree order and not in the order they were signed.
    EXPECT_TRUE(text.contains("awaiting completion: " + CR +
                              "Reference: 1\t\tTask Name: Planning\t\tAssigned to: No "
                              "Assignment " +
                              CR + "Reference: 1.1\t\tTask Name: Cash count\t\tAssigned to: bob, carl" + CR));
    // Planning was the only task awaiting review. Once it is signed, that list is empty and loses
    // its heading as well.
    EXPECT_FALSE(text.contains(QStringLiteral("awaiting review")));
}

TEST_F(ReportContent, WorkStatusTellsAnAssignmentWithoutALoginFromNone) {
    // The row exists but its login is NULL, which the report shows as an empty name after
    // "Assigned to: ".
    exec(QStringLiteral("INSERT INTO Assignments (projectID, avTaskID, loginName) VALUES (?, ?, NULL)"),
         {kProject, m_wrap});
    const QString text = generate(QStringLiteral("Work Status")).Text();
    EXPECT_TRUE(text.contains("Task Name: Wrap-up\t\tAssigned to: " + CR)) << text.toStdString();
    EXPECT_TRUE(text.contains("Task Name: Planning\t\tAssigned to: No Assignment " + CR));
    // Beside a login it adds no empty name to the list.
    assign(m_wrap, QStringLiteral("dora"));
    // The NULL row is still there, so a plain join of both rows would leave a stray comma beside
    // dora.
    EXPECT_TRUE(
        generate(QStringLiteral("Work Status")).Text().contains("Task Name: Wrap-up\t\tAssigned to: dora" + CR));
}

TEST_F(ReportContent, EmptyProjectYieldsHeadingsOnly) {
    const QString none = QStringLiteral("Nobody's");
    ReportPreview p;
    for (const char* report : {"Task Details", "Results", "Work Status"}) {
        ASSERT_TRUE(StandardReports::Generate(db(), none, QLatin1String(report), p));
        EXPECT_TRUE(p.Text().endsWith(none + CR + CR)) << report;
        // Both CRs belong to the heading: one ends its line and one makes the blank line below.
        // More would mean that something was listed.
        EXPECT_EQ(p.Text().count(CR), 2) << report;
    }
    // Notes without notes leave the preview alone; Findings without findings empty it.
    ASSERT_TRUE(StandardReports::Generate(db(), none, QStringLiteral("Task Details"), p));
    // False also stands for a report with nothing to show, not just for a failed read. Findings
    // below returns true in the same situation and leaves an empty text.
    EXPECT_FALSE(StandardReports::Generate(db(), none, QStringLiteral("Notes"), p));
    EXPECT_EQ(p.Text(), "Task Detail Listing For Nobody's" + CR + CR);
    // The style is untouched as well as the text: the heading still has its size of 18.
    EXPECT_EQ(runAt(p, 0).Size, 18);
    ASSERT_TRUE(StandardReports::Generate(db(), none, QStringLiteral("Findings"), p));
    EXPECT_EQ(p.Text(), QString());
}

TEST_F(ReportContent, PlainReportAfterStyledOneResetsTheHeadingStyle) {
    ReportPreview p = generate(QStringLiteral("Task Details"));
    // Starts from the preview of Task Details, whose first run is the large underlined heading.
    // Replacing a text keeps the style at its start, so without a reset the whole of Notes would
    // take that style.
    p = generate(QStringLiteral("Notes"), p);
    const StyledText content = p.Content();
    for (const StyleRun& r : content.Runs()) {
        EXPECT_EQ(r.Size, 13);
        EXPECT_FALSE(r.Bold || r.Underline);
    }
}

TEST_F(ReportContent, AFailedReadLeavesThePreviewAsItWas) {
    // The statement of the report that fails: every one of them is a read the report needs.
    const struct {
        const char* report;
        int failAfter;
    } cases[] = {{"Task Details", 0}, {"Results", 0}, {"Findings", 0}, {"Notes", 0}, {"Work Status", 0}};
    for (const auto& c : cases) {
        ReportPreview p;
        // A report without findings empties the preview, so the text that stays here tells a
        // failed read from an empty result.
        p.SetText(QStringLiteral("earlier report"));
        db().SetFailAfter(c.failAfter);
        EXPECT_FALSE(StandardReports::Generate(db(), kProject, QLatin1String(c.report), p))
            << c.report << " " << c.failAfter;
        // The same connection serves every case, so the failure is switched off before the next
        // report runs.
        db().SetFailAfter(-1);
        EXPECT_EQ(p.Text(), QStringLiteral("earlier report")) << c.report << " " << c.failAfter;
    }
}

// The Work Status report of a large project is read on a connection of its own while the preview
// lays out what came; a small project shows the same in turn.
class WorkStatusAlongside : public ReportContent {
protected:
    // Both settings are static and would outlast the test, changing how later tests in the same
    // run read and lay out reports.
    void TearDown() override {
        StandardReports::SetReadAlongsideFrom(0);
        PreviewDocument::SetLayoutHeightLimit(0);
        ReportContent::TearDown();
    }
    // The report over a preview that showed Task Details, whose heading style the report resets.
    static StandardReports::Shown show(QTextDocument& document, bool alongside) {
        // A threshold the small project can't reach, so Task Details is read in turn whatever the
        // caller asked for.
        StandardReports::SetReadAlongsideFrom(1 << 30);
        EXPECT_EQ(StandardReports::ShowInPreview(db(), kProject, QStringLiteral("Task Details"), document, 400).status,
                  StandardReports::Shown::Status::Shown);
        // With 1 even the small project is large enough for the second connection; with the high
        // value the report stays on the test's own.
        StandardReports::SetReadAlongsideFrom(alongside ? 1 : 1 << 30);
        return StandardReports::ShowInPreview(db(), kProject, QStringLiteral("Work Status"), document, 400);
    }
};

TEST_F(WorkStatusAlongside, ShowsWhatTheReportReadInTurnShows) {
    const struct {
        const char* what;
        bool prepareCash; // before the report, leaving no task awaiting preparation
    } cases[] = {{"every list but the third", false}, {"the first list empty", true}};
    for (const auto& c : cases) {
        if (c.prepareCash)
            signOff(m_cash, "prepare", QStringLiteral("ann"), QStringLiteral("2024-03-06 10:00:00"));
        // With a transaction open, the report would be read in turn both times and the comparison
        // would show nothing. The sign-off above must therefore be committed by now.
        ASSERT_FALSE(db().InTransaction());
        QTextDocument inTurn, alongside;
        ASSERT_EQ(show(inTurn, false).status, StandardReports::Shown::Status::Shown) << c.what;
        ASSERT_EQ(show(alongside, true).status, StandardReports::Shown::Status::Shown) << c.what;
        // Compared as styled text, so a difference in the runs' styles fails too, not only one in
        // the words.
        const StyledText expected = PreviewDocument::FromDocument(inTurn);
        EXPECT_EQ(PreviewDocument::FromDocument(alongside), expected) << c.what;
        // Checks the common result against the plain report as well, so both ways can't be wrong
        // in the same manner unnoticed. The document's line ends are turned back into CR first.
        EXPECT_EQ(expected.Text().replace(QLatin1Char('\n'), QChar(13)), *PlainReports::WorkStatusText(db(), kProject))
            << c.what;
    }
}

TEST_F(WorkStatusAlongside, WritesNotYetCommittedAreReadInTurn) {
    // Another connection would read the name as it was before the rename.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("UPDATE Ardvel SET avName = ? WHERE avTaskID = ?"),
                                {ProtectedText::Store(QStringLiteral("Cash recount")), m_cash}));
    QTextDocument document;
    // Asks for the second connection although the rename is still uncommitted; the new name can
    // appear only if the report was read on the connection that wrote it.
    ASSERT_EQ(show(document, true).status, StandardReports::Shown::Status::Shown);
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("Task Name: Cash recount")));
    db().Rollback();
}

TEST_F(WorkStatusAlongside, ATooTallReportLeavesThePreviewEmptyAndIsKeptWhole) {
    // Low enough that the small project's report exceeds it.
    PreviewDocument::SetLayoutHeightLimit(30);
    QTextDocument document;
    document.setPlainText(QStringLiteral("earlier report"));
    // Calls ShowInPreview itself, because show() first expects Task Details to be shown, which
    // this height limit would prevent.
    StandardReports::SetReadAlongsideFrom(1);
    const StandardReports::Shown shown =
        StandardReports::ShowInPreview(db(), kProject, QStringLiteral("Work Status"), document, 400);
    EXPECT_EQ(shown.status, StandardReports::Shown::Status::TooTall);
    EXPECT_GT(shown.height, 30);
    EXPECT_TRUE(document.isEmpty());
    // The caller gets the full text in unshown and can still use it, for instance to print it,
    // though the document is empty.
    EXPECT_EQ(shown.unshown.Text(), *PlainReports::WorkStatusText(db(), kProject));
}

TEST_F(ReportContent, UnknownOrEmptyReportNameChangesNothing) {
    ReportPreview p = generate(QStringLiteral("Findings"));
    const QString before = p.Text();
    for (const char* name : {"", "Summary"})
        EXPECT_FALSE(StandardReports::Generate(db(), kProject, QLatin1String(name), p));
    EXPECT_EQ(p.Text(), before);
    // The framework's comparison ignores letter case.
    EXPECT_TRUE(StandardReports::Generate(db(), kProject, QStringLiteral("work status"), p));
}

TEST(ReportPreviewModel, StyleRangeBeyondTheEndStylesTheNextText) {
    ReportPreview p;
    p.SetText(QStringLiteral("ab"));
    // The range begins at "b" and runs past the end of "ab". The size waits there for the next
    // text, so "cd" joins "b" in one run.
    p.ApplyStyle(1, 2, [](StyleRun& r) { r.Size = 13; });
    p.AppendText(QStringLiteral("cd"));
    ASSERT_EQ(p.Content().StyleRunCount(), 2);
    EXPECT_EQ(p.Content().StyleRunAt(0).Text, QStringLiteral("a"));
    EXPECT_EQ(p.Content().StyleRunAt(1).Text, QStringLiteral("bcd"));
    EXPECT_EQ(p.Content().StyleRunAt(1).Size, 13);
    // Replacing the whole text keeps the style at its start.
    p.ApplyStyle(0, 1, [](StyleRun& r) { r.Italic = true; });
    p.SetText(QStringLiteral("new"));
    ASSERT_EQ(p.Content().StyleRunCount(), 1);
    EXPECT_TRUE(p.Content().StyleRunAt(0).Italic);
    // Size 0 shows that the style came from the "a" at the start, which was just made italic, and
    // not from "bcd" with its 13.
    EXPECT_EQ(p.Content().StyleRunAt(0).Size, 0);
}

TEST(ReportPreviewModel, ResetOfAShortPreviewCoversWhatThereIs) {
    // Previews of 0 and 5 characters, both shorter than the new text, so a style reset over a
    // fixed length has to cope with less text than it covers.
    for (const char* before : {"", "short"}) {
        ReportPreview p;
        p.SetText(QLatin1String(before));
        PlainReports::Show(QStringLiteral("Report\r"), p);
        EXPECT_EQ(p.Text(), QStringLiteral("Report\r"));
    }
}

} // namespace
