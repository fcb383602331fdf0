#include "app/store/StyledTextDocument.h"
#include "app/store/AVMethods.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

StyleRun run(const QString& text, int size, const QString& font) {
    StyleRun r;
    r.Text = text;
    r.Size = size;
    r.Font = font;
    return r;
}

TEST(StyledTextDocument, RunsSurviveTheEditorDocument) {
    StyleRun a = run(QStringLiteral("Bold red "), 14, QStringLiteral("Courier"));
    a.Bold = true;
    a.TextColor = {255, 0, 0};
    // The line feed inside this run becomes a block boundary in the document and must come back as
    // part of the same run, not split it.
    StyleRun b = run(QStringLiteral("plain\nsecond line"), 12, QStringLiteral("Times"));
    StyleRun c = run(QStringLiteral(" italic underlined"), 12, QStringLiteral("Times"));
    c.Italic = c.Underline = true;
    StyledText text;
    for (const auto& r : {a, b, c})
        text.AppendStyleRun(r);

    QTextDocument doc;
    StyledTextDocument::ToDocument(text, doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Bold red plain\nsecond line italic underlined"));
    EXPECT_EQ(StyledTextDocument::FromDocument(doc), text);
}

TEST(StyledTextDocument, WholeWayThroughTheStoredXml) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("typed by hand\nwith two lines"));
    const StyledText fromEditor = StyledTextDocument::FromDocument(doc);
    // Two blocks of unstyled text come back as a single run, so a line break alone does not start
    // a new one.
    ASSERT_EQ(fromEditor.StyleRunCount(), 1);
    EXPECT_TRUE(fromEditor.StyleRunAt(0).TextColor.IsBlack());

    const auto loaded = AVMethods::LoadStyledText(AVMethods::SaveStyledText(fromEditor));
    ASSERT_TRUE(loaded.has_value());
    QTextDocument again;
    StyledTextDocument::ToDocument(*loaded, again);
    EXPECT_EQ(again.toPlainText(), doc.toPlainText());
}

TEST(StyledTextDocument, CarriageReturnsBecomeLineBreaks) {
    StyledText text;
    text.AppendStyleRun(run(QStringLiteral("a\r\nb\rc"), 12, QStringLiteral("Times")));
    QTextDocument doc;
    StyledTextDocument::ToDocument(text, doc);
    // A carriage return with line feed is one break and a lone carriage return another: a, b and c
    // make three blocks.
    EXPECT_EQ(doc.blockCount(), 3);
    EXPECT_EQ(StyledTextDocument::FromDocument(doc).Text(), QStringLiteral("a\nb\nc"));
}

// Run by run, a line of many runs was laid out again after each one: minutes for a long line.
TEST(StyledTextDocument, ManyRunsOnOneLineAreLaidOutOnce) {
    StyledText text;
    for (int i = 0; i < 2000; ++i) {
        StyleRun r = run(QStringLiteral("word%1 ").arg(i), 12, QStringLiteral("Times"));
        // Bold on every second run makes neighbours differ, so the final comparison covers 2000
        // distinct runs.
        r.Bold = i % 2 == 1;
        text.AppendStyleRun(r);
    }
    QTextDocument doc;
    doc.documentLayout(); // as an editor's document, laid out as it changes
    int changes = 0;
    QObject::connect(&doc, &QTextDocument::contentsChange, [&changes] { ++changes; });
    StyledTextDocument::ToDocument(text, doc);
    EXPECT_LT(changes, 10); // a few, not one per run
    EXPECT_EQ(StyledTextDocument::FromDocument(doc), text);
}

} // namespace
