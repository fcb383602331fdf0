/*
 * Checks when two stored texts count as the same content. TextContent::Same and TextContent::Key
 * must ignore differences in how a text is written, yet notice any change in what an editor shows.
 * The parameterised test takes each form from StoredTextForms through an editor document and back,
 * while the other test changes one property of a run at a time.
 */
#include "app/store/TextContent.h"
#include "app/store/AVMethods.h"
#include "app/store/StyledTextDocument.h"
#include "tests/support/StoredTextForms.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// What an editor holds after loading the text: the XML form with its styles, any other text plain.
void loadAsEditor(const QString& text, QTextDocument& doc) {
    if (const auto styled = AVMethods::LoadStyledText(text))
        StyledTextDocument::ToDocument(*styled, doc);
    else
        doc.setPlainText(text);
}

class StoredForms : public ::testing::TestWithParam<StoredTextForm> {};

TEST_P(StoredForms, ShowAsTheEditorShowsThemAndStoreAgainAsTheSame) {
    const QString& stored = GetParam().text;
    QTextDocument doc;
    loadAsEditor(stored, doc);
    const StyledText shown = StyledTextDocument::FromDocument(doc);
    // The content worked out from the stored string alone must equal the content read from a
    // filled document, so no document is needed to compare stored texts.
    EXPECT_EQ(TextContent::Shown(shown), TextContent::Of(stored));

    // Written again in this program's form, however often: the same content and fingerprint.
    QString again = AVMethods::SaveStyledText(shown);
    // The second round starts from the output of the first, so a form that drifts a little with
    // each load and save would be caught.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(TextContent::Same(stored, again)) << again.toStdString();
        EXPECT_EQ(TextContent::Key(stored, QString()), TextContent::Key(again, QString()));
        QTextDocument next;
        loadAsEditor(again, next);
        again = AVMethods::SaveStyledText(StyledTextDocument::FromDocument(next));
    }

    // Any change a person makes shows.
    StyledText edited = shown;
    // The added run copies the style of the first one, or the default style if there are no runs,
    // so that the extra letter itself has to make the difference.
    StyleRun typed = shown.StyleRunCount() ? shown.StyleRunAt(0) : StyleRun();
    typed.Text = QStringLiteral("x");
    edited.AppendStyleRun(typed);
    const QString typedForm = AVMethods::SaveStyledText(edited);
    EXPECT_FALSE(TextContent::Same(stored, typedForm));
    EXPECT_NE(TextContent::Key(stored, QString()), TextContent::Key(typedForm, QString()));
}

// The names are passed on unchanged, so those in StoredTextForms must already be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Forms, StoredForms, ::testing::ValuesIn(StoredTextForms()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextContent, EveryStyleAPersonSeesCounts) {
    StyleRun base;
    base.Text = QStringLiteral("Scope\nand approach");
    base.Font = QStringLiteral("Times");
    base.Size = 12;
    const QString original = StoredFormXml({base});
    struct Change {
        const char* name;
        void (*apply)(StyleRun&);
    };
    // The steps are kept small: size goes from 12 to 13, blue from 0 to 1, and the p at index 3 of
    // Scope becomes a capital.
    const Change changes[] = {
        {"bold", [](StyleRun& r) { r.Bold = true; }},
        {"italic", [](StyleRun& r) { r.Italic = true; }},
        {"underline", [](StyleRun& r) { r.Underline = true; }},
        {"size", [](StyleRun& r) { r.Size = 13; }},
        {"font", [](StyleRun& r) { r.Font = QStringLiteral("Courier"); }},
        {"colour",
         [](StyleRun& r) {
             r.TextColor = {0, 0, 1};
         }},
        {"one character", [](StyleRun& r) { r.Text[3] = u'P'; }},
        {"a line end more", [](StyleRun& r) { r.Text += u'\n'; }},
    };
    for (const Change& c : changes) {
        // Starts from base again each time, so that changes do not add up and hide one another.
        StyleRun changed = base;
        c.apply(changed);
        EXPECT_FALSE(TextContent::Same(original, StoredFormXml({changed}))) << c.name;
    }
    // Only how it is written differs: line ends, a size below 1, a run split in two.
    StyleRun crlf = base;
    crlf.Text = QStringLiteral("Scope\r\nand approach");
    // Together the two halves spell the text of base in the same style.
    StyleRun first = base, second = base;
    first.Text = QStringLiteral("Scope\n");
    second.Text = QStringLiteral("and approach");
    EXPECT_TRUE(TextContent::Same(original, StoredFormXml({crlf})));
    EXPECT_TRUE(TextContent::Same(original, StoredFormXml({first, second})));
    StyleRun noSize = base, negative = base;
    noSize.Size = 0;
    negative.Size = -4;
    EXPECT_TRUE(TextContent::Same(StoredFormXml({noSize}), StoredFormXml({negative})));
    // A plain text shows as its default run; with style data of the older program it stays apart.
    EXPECT_EQ(TextContent::Key(QStringLiteral("plain"), QString()),
              TextContent::Key(StoredFormXml({StoredFormRun(QStringLiteral("plain"), QString(), 0)}), QString()));
    EXPECT_NE(TextContent::Key(QStringLiteral("plain"), QStringLiteral("0,5,12")),
              TextContent::Key(QStringLiteral("plain"), QStringLiteral("0,5,14")));
    // Without a text the key is empty, even when style data is present.
    EXPECT_TRUE(TextContent::Key(QString(), QStringLiteral("style")).isEmpty());
}

} // namespace
