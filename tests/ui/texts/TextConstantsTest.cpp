/*
 * Pins the built-in texts of the text constants, their keys and their names. A table of samples
 * feeds a parameterized fixture that checks each one three ways: the function returns the exact
 * default, an override under the key reaches that function, and the table from AllTextConstants
 * holds the same default. The remaining tests walk that table for counts, unique keys and naming,
 * or look at single constants. Overrides live in static state, so the tests that call constants
 * clear it first.
 */
#include "ui/texts/ArdvelsTexts.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/LocalizedTexts.h"
#include "ui/texts/Strings.h"
#include "ui/texts/TextConstant.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The constant is held as a function pointer and called inside the test, so it sees overrides set
// after this table was built. The part of the key before the dot is the table's owner, which isn't
// always the C++ scope: the constants starting with k show a difference.
struct Sample {
    const char* key;
    QString (*constant)();
    const char* expectedUtf8;
};

// Drawn from each group of captions and messages; the texts are the exact defaults, double blanks,
// trailing blanks, ampersands and the two Japanese messages included.
const Sample kSamples[] = {
    // menu captions
    {"Strings.FileStr", Strings::FileStr, "&File"},
    {"Strings.EditCutStr", Strings::EditCutStr, "Cu&t"},
    {"Strings.EditClearStr", Strings::EditClearStr, "Delete"},
    {"Strings.HelpAboutStr", Strings::HelpAboutStr, "About ..."},
    {"Strings.ImportWorkStepsStr", Strings::ImportWorkStepsStr, "Import Program"},
    {"Strings.ReportsStr", Strings::ReportsStr, "&Reports"},
    {"Strings.ReportsStandardStr", Strings::ReportsStandardStr, "Reports"},
    {"Strings.HelpCobbleworthWebSiteStr", Strings::HelpCobbleworthWebSiteStr, "Cobbleworth Web Site"},
    {"Ardvels.kFileQuit", ArdvelsTexts::kFileQuit, "Quit"},
    {"Ardvels.kEditClear", ArdvelsTexts::kEditClear, "Clear"},
    // common buttons, main window, tools palette, archive window
    {"Strings.CloseStr", Strings::CloseStr, "Close"},
    {"Strings.ReviewStr", Strings::ReviewStr, "Status"},
    {"Strings.ItalicStr", Strings::ItalicStr, "Italics"},
    {"Strings.ToolsArchiverStr", Strings::ToolsArchiverStr, "Archive"},
    {"Strings.AVAITitleStr", Strings::AVAITitleStr, "Ardvels Archive/Import"},
    {"Strings.AVAIArchProjectsStr", Strings::AVAIArchProjectsStr, "Archived Projects:"},
    {"Strings.OtherStr", Strings::OtherStr, "Other"},
    // status, login, replica, user manager
    {"Strings.SWHead2Str", Strings::SWHead2Str, "No."},
    {"Strings.SWCompleteTasksStr", Strings::SWCompleteTasksStr, "Number of complete tasks:"},
    {"Strings.RMTitleStr", Strings::RMTitleStr, "Replicate & Merge"},
    {"Strings.LWLoginNameStr", Strings::LWLoginNameStr, "Login Name:"},
    {"Strings.UMLoginStr", Strings::UMLoginStr, "Login ID:"},
    {"Strings.UMLBChatStr", Strings::UMLBChatStr, "Chat"},
    // schedule, forms, reports, preferences
    {"Strings.TATaskID", Strings::TATaskID, "Task ID"},
    {"Strings.FILFindingRefStr", Strings::FILFindingRefStr, "Finding Ref."},
    {"Strings.ATFileNameStr", Strings::ATFileNameStr, "File Name (Double-click to open)"},
    {"Strings.PFTitleStr", Strings::PFTitleStr, "Ardvels' Preferences"},
    {"Strings.FIFindingsListingStr", Strings::FIFindingsListingStr, "Finding Listing"},
    {"Strings.PasteStr", Strings::PasteStr, "Paste"},
    // messages
    {"DialogStrings.DBCreationErrorStr", DialogStrings::DBCreationErrorStr, "Database not created"},
    {"DialogStrings.ProjectIDNameReqStr", DialogStrings::ProjectIDNameReqStr,
     "Project ID  and Project Name are required fields."},
    {"DialogStrings.AlreadyPreparedStr", DialogStrings::AlreadyPreparedStr, "This task has already been prepared by: "},
    {"DialogStrings.NotAVFileStr", DialogStrings::NotAVFileStr,
     "Database connect error. File selected is not a Ardvels export file."},
    {"DialogStrings.SelectUserDeleteStr", DialogStrings::SelectUserDeleteStr,
     "Please select a user from the listing, then press the 'Delete' button."},
    {"DialogStrings.ThreePWFields", DialogStrings::ThreePWFields,
     "All three fields must be filled before changing a password."},
    {"DialogStrings.UserAssignDeleteStr", DialogStrings::UserAssignDeleteStr,
     "\xE3\x82\xA2\xE3\x82\xB5\xE3\x82\xA4\xE3\x83\xB3\xE3\x82\x92\xE5\x89\x8A\xE9\x99\xA4\xE3\x81\x99\xE3\x82\x8B"
     "\xE5\x89\x8D\xE3\x80\x81\xE3\x83\xA6\xE3\x83\xBC\xE3\x82\xB6\xE3\x83\xBC\xE3\x81\xA8\xE3\x82\xA2\xE3\x82\xB5"
     "\xE3\x82\xA4\xE3\x83\xB3\xE9\xA0\x85\xE7\x9B\xAE\xE3\x82\x92\xE9\x81\xB8\xE6\x8A\x9E\xE3\x81\x99\xE3\x82\x8B"
     "\xE5\xBF\x85\xE8\xA6\x81\xE3\x81\x8C\xE3\x81\x82\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x99\xE3\x80\x82"},
    {"DialogStrings.NewPWConfirmPWDiffStr", DialogStrings::NewPWConfirmPWDiffStr,
     "\xE7\xA2\xBA\xE8\xAA\x8D\xE3\x83\x91\xE3\x82\xB9\xE3\x83\xAF\xE3\x83\xBC\xE3\x83\x89\xE3\x81\xA8\xE6\x96\xB0"
     "\xE3\x81\x97\xE3\x81\x84\xE3\x83\x91\xE3\x82\xB9\xE3\x83\xAF\xE3\x83\xBC\xE3\x83\x89\xE3\x81\x8C\xE7\x95\xB0"
     "\xE3\x81\xAA\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x99\xE3\x80\x82"},
};

class TextConstantDefaults : public ::testing::TestWithParam<Sample> {
protected:
    // Entries left by an earlier test in the same process would hide the defaults.
    void SetUp() override { LocalizedTexts::Clear(); }
};

TEST_P(TextConstantDefaults, ReturnsItsDefaultByteForByte) {
    const Sample& s = GetParam();
    // Comparing UTF-8 bytes makes lost blanks or wrongly decoded characters show up.
    EXPECT_EQ(s.constant().toUtf8(), QByteArray(s.expectedUtf8)) << s.key;
}

TEST_P(TextConstantDefaults, IsFiledUnderItsDottedName) {
    const Sample& s = GetParam();
    LocalizedTexts::Set(QString::fromLatin1(s.key), QStringLiteral("localized"));
    // A mistyped key would leave the default in place and fail here, so this ties the key to its
    // function.
    EXPECT_EQ(s.constant(), QStringLiteral("localized")) << s.key;
    // The fixture has no teardown, so the test takes its own entry out again. The check above is
    // an EXPECT, which lets this line run even after a mismatch.
    LocalizedTexts::Remove(QString::fromLatin1(s.key));
    EXPECT_EQ(s.constant().toUtf8(), QByteArray(s.expectedUtf8)) << s.key;
}

TEST_P(TextConstantDefaults, TableListsTheSameDefault) {
    const Sample& s = GetParam();
    const auto& all = AllTextConstants();
    // Reads the table directly instead of calling the function, so the sampled text is compared
    // with the stored default even if an override were set.
    auto it = std::find_if(all.begin(), all.end(), [&](const TextConstant& c) { return c.Key() == s.key; });
    // Has to be an ASSERT: the next line dereferences the iterator, which must not be the end.
    ASSERT_NE(it, all.end()) << s.key;
    EXPECT_EQ(QByteArray(it->defaultUtf8), QByteArray(s.expectedUtf8));
}

// Every sample runs through all three tests above. The generated test names carry only an index,
// so the messages print the key.
INSTANTIATE_TEST_SUITE_P(Samples, TextConstantDefaults, ::testing::ValuesIn(kSamples));

TEST(TextConstantTable, CountsPerOwnerAndUniqueNames) {
    int strings = 0, dialogs = 0, app = 0;
    QSet<QString> keys;
    for (const TextConstant& c : AllTextConstants()) {
        const QString owner = QString::fromLatin1(c.owner);
        // The comparison yields 0 or 1, so each line counts the entries of one owner.
        strings += owner == u"Strings";
        dialogs += owner == u"DialogStrings";
        app += owner == u"Ardvels";
        // Must come before the insert, since the set would swallow a duplicate without a trace.
        EXPECT_FALSE(keys.contains(c.Key())) << qPrintable(c.Key());
        keys.insert(c.Key());
    }
    // Adding or removing a constant means changing these totals: 186 + 42 + 2 makes 230 entries.
    EXPECT_EQ(strings, 186);
    EXPECT_EQ(dialogs, 42);
    EXPECT_EQ(app, 2);
}

TEST(TextConstantTable, NamesFollowTheNamingRule) {
    // The two names that are allowed to lack the Str ending. They are listed by full key, so the
    // same name under another owner would still fail.
    const QSet<QString> withoutStr = {QStringLiteral("Strings.TATaskID"),
                                      QStringLiteral("DialogStrings.ThreePWFields")};
    for (const TextConstant& c : AllTextConstants()) {
        const QString name = QString::fromLatin1(c.name);
        if (QString::fromLatin1(c.owner) == u"Ardvels") {
            EXPECT_TRUE(name.startsWith(u'k')) << c.name;
        } else if (!withoutStr.contains(c.Key())) {
            // "FileStr" passes, "fileStr" and "File" don't. The ending is tested first, so name[0]
            // is never read from an empty name.
            EXPECT_TRUE(name.endsWith(u"Str") && name[0].isUpper()) << c.name;
        }
    }
}

TEST(TextConstantTable, JapaneseDefaultsKeepTheirLength) {
    // This test has no fixture, and the texts are fetched while the array below is being built, so
    // overrides must be gone by then.
    LocalizedTexts::Clear();
    struct Case {
        QString text;
        // The characters here take three bytes each in UTF-8: 35 * 3 = 105 and 23 * 3 = 69. If the
        // bytes were decoded as Latin-1, the first text would have 105 characters instead of 35.
        qsizetype chars, bytes;
    } cases[] = {{DialogStrings::UserAssignDeleteStr(), 35, 105}, {DialogStrings::NewPWConfirmPWDiffStr(), 23, 69}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.text.size(), c.chars);
        EXPECT_EQ(c.text.toUtf8().size(), c.bytes);
    }
}

TEST(TextConstantTable, LookalikeDefaultsKeepSeparateKeys) {
    LocalizedTexts::Clear();
    // Translating one key must not leak into constants that merely look alike; the two checked
    // after it still show "Notes".
    LocalizedTexts::Set(QStringLiteral("Strings.NotesStr"), QStringLiteral("Notizen"));
    EXPECT_EQ(Strings::NotesStr(), QStringLiteral("Notizen"));
    EXPECT_EQ(Strings::AVAINotesStr(), QStringLiteral("Notes"));
    EXPECT_EQ(Strings::ProjectNotesStr(), QStringLiteral("Notes"));
    LocalizedTexts::Set(QStringLiteral("Strings.CWExportStr"), QStringLiteral("Exportieren"));
    // RFExportStr keeps its own default although a similarly named key was just translated.
    EXPECT_EQ(Strings::RFExportStr(), QStringLiteral("Export"));
    // Without a fixture, nothing else would remove these entries before the next test.
    LocalizedTexts::Clear();
}

} // namespace
