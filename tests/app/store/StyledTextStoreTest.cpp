/*
 * Pins down the XML form in which styled text is stored. SaveStyledText output is compared
 * character by character with expected elements, then given to LoadStyledText to see that the same
 * runs return. Further tests feed hand-written input to the loader, which has three outcomes:
 * runs, no value for text that is not in the stored form, and a single plain run for text that
 * starts like XML but is malformed. The last test holds the loader's two reading paths to the same
 * result.
 */
#include "app/store/AVMethods.h"

#include <gtest/gtest.h>
#include <ostream>

using AVMethods::LoadStyledText;
using AVMethods::SaveStyledText;

namespace {

// The exact declaration SaveStyledText writes. The comparison of the two reading paths also
// depends on it, because a different declaration sends the same body through the parser.
const QString kDecl = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

StyleRun run(const QString& text, int size, const QString& font) {
    StyleRun r;
    r.Text = text;
    r.Size = size;
    r.Font = font;
    return r;
}

StyledText styled(std::initializer_list<StyleRun> runs) {
    StyledText t;
    for (const auto& r : runs)
        t.AppendStyleRun(r);
    return t;
}

QString doc(const QString& body) {
    return kDecl + QStringLiteral("<styledText>") + body + QStringLiteral("</styledText>");
}

// One run and the element it must be written as. The expected text leaves out the declaration and
// root, which doc adds.
struct RunCase {
    const char* name;
    StyleRun run;
    const char* xml; // the styleRun element
};

// Named in a log as in the test's name.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

// Works on its own copy of the run, so a table entry can be built in one expression. The parameter
// is a plain function pointer, which means the lambdas passed here cannot capture anything.
StyleRun with(StyleRun r, void (*f)(StyleRun&)) {
    f(r);
    return r;
}

// Shows what the writer leaves out and what it keeps. Flags that are off and a black colour are
// omitted, while size and font are written even when they are 0 and empty. A colour is written as
// all three parts or not at all: pure blue still carries r and g as 0. Attribute order is fixed,
// as the entry with all flags shows: bold, italic, underline, size, font, r, g, b.
const RunCase kRunCases[] = {
    {"none", run("plain", 12, "System"), R"(<styleRun size="12" font="System"><![CDATA[plain]]></styleRun>)"},
    {"bold", with(run("b", 12, "System"), [](StyleRun& r) { r.Bold = true; }),
     R"(<styleRun bold="true" size="12" font="System"><![CDATA[b]]></styleRun>)"},
    {"italic", with(run("i", 10, "Times"), [](StyleRun& r) { r.Italic = true; }),
     R"(<styleRun italic="true" size="10" font="Times"><![CDATA[i]]></styleRun>)"},
    {"underline", with(run("u", 9, "Geneva"), [](StyleRun& r) { r.Underline = true; }),
     R"(<styleRun underline="true" size="9" font="Geneva"><![CDATA[u]]></styleRun>)"},
    {"size", run("big", 36, "Helvetica"), R"(<styleRun size="36" font="Helvetica"><![CDATA[big]]></styleRun>)"},
    {"font without name", run("x", 0, ""), R"(<styleRun size="0" font=""><![CDATA[x]]></styleRun>)"},
    {"font with markup", run("x", 11, "A&B <Sans>"),
     R"(<styleRun size="11" font="A&amp;B &lt;Sans&gt;"><![CDATA[x]]></styleRun>)"},
    {"red bold",
     with(run("red", 12, "System"),
          [](StyleRun& r) {
              r.Bold = true, r.TextColor = {255, 0, 0};
          }),
     R"(<styleRun bold="true" size="12" font="System" r="255" g="0" b="0"><![CDATA[red]]></styleRun>)"},
    {"pure blue",
     with(run("blue", 12, "System"),
          [](StyleRun& r) {
              r.TextColor = {0, 0, 255};
          }),
     R"(<styleRun size="12" font="System" r="0" g="0" b="255"><![CDATA[blue]]></styleRun>)"},
    {"all flags grey",
     with(run("all", 14, "Courier"),
          [](StyleRun& r) {
              r.Bold = r.Italic = r.Underline = true, r.TextColor = {1, 2, 3};
          }),
     R"(<styleRun bold="true" italic="true" underline="true" size="14" font="Courier" r="1" g="2" b="3"><![CDATA[all]]></styleRun>)"},
    {"markup in text", run("<a> & b", 12, "System"),
     R"(<styleRun size="12" font="System"><![CDATA[<a> & b]]></styleRun>)"},
    {"empty text", run("", 12, "System"), R"(<styleRun size="12" font="System"><![CDATA[]]></styleRun>)"},
};

class StyledRunCase : public ::testing::TestWithParam<RunCase> {};

TEST_P(StyledRunCase, WritesExactXmlAndReadsItBack) {
    const RunCase& c = GetParam();
    const StyledText text = styled({c.run});
    const QString xml = SaveStyledText(text);
    EXPECT_EQ(xml, doc(QString::fromUtf8(c.xml)));
    const auto back = LoadStyledText(xml);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, text);
}

// GoogleTest accepts only letters, digits and underscores here, so "font with markup" becomes
// font_with_markup. Names must stay distinct after this replacement. The cast matters because
// isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Runs, StyledRunCase, ::testing::ValuesIn(kRunCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

TEST(StyledTextStore, NoRunsIsAnEmptyRootAndLoadsAsNoRuns) {
    const QString xml = SaveStyledText(StyledText());
    EXPECT_EQ(xml, kDecl + QStringLiteral("<styledText/>"));
    const auto back = LoadStyledText(xml);
    // A stored text without runs is still a stored text: the loader returns a value holding zero
    // runs, not an empty optional.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->StyleRunCount(), 0);
}

TEST(StyledTextStore, SeveralRunsKeepTheirOrderAndExactText) {
    // An XML parser turns a literal carriage return into a line feed, so these line ends survive
    // only if the writer takes special care of them.
    StyleRun a = run("Line one\r\nline two\rthree\nfour", 12, "System");
    // Two brackets and a greater-than sign would end a CDATA section early, and the brackets at
    // the end of the text touch the section's own terminator. The run must come back whole in each
    // case.
    StyleRun b = run("  ]]> inside, ]]]]> twice, end ]]", 10, "Times");
    b.Bold = true;
    // The last character lies beyond 16 bits and is held as a surrogate pair in a QString. A valid
    // pair must be kept, unlike the lone half in the next test.
    StyleRun c = run(QStringLiteral("tab\there \u00e9\u4e2d\U0001F600 "), 9, QStringLiteral("Gen\u00e8ve"));
    c.TextColor = {10, 20, 30};
    const StyledText text = styled({a, b, c});
    const auto back = LoadStyledText(SaveStyledText(text));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, text);
}

TEST(StyledTextStore, CharactersXmlCannotCarryAreDropped) {
    // U+0001, U+0000, an unpaired surrogate and U+FFFE are outside the characters XML 1.0 allows.
    // QStringLiteral takes its length from the literal's size, so the text continues past the
    // U+0000. Font names are filtered in the same way as text.
    StyleRun r =
        run(QStringLiteral("a\u0001b\u0000c") + QChar(0xD800) + QStringLiteral("d\uFFFEe"), 12, "Sys\u0002tem");
    const auto back = LoadStyledText(SaveStyledText(styled({r})));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->StyleRunCount(), 1);
    EXPECT_EQ(back->StyleRunAt(0).Text, QStringLiteral("abcde"));
    EXPECT_EQ(back->StyleRunAt(0).Font, QStringLiteral("System"));
}

// When nil is true the loader must return no value, and runs is then not checked.
struct LoadCase {
    const char* name;
    const char* xml;
    bool nil;
    int runs;
};

// Named in a log as in the test's name.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

// The declaration has to be the very first thing in the text: one blank or line end before it is
// enough for the loader to return no value, and so is a different root element. The last entry is
// the counterpart that does load, with its comment and unknown child ignored and only the styleRun
// counted.
const LoadCase kNotStored[] = {
    {"empty", "", true, 0},
    {"plain text", "Just a text", true, 0},
    {"blank before declaration", " <?xml version=\"1.0\"?><styledText/>", true, 0},
    {"line end before declaration", "\n<?xml version=\"1.0\"?><styledText/>", true, 0},
    {"other root", "<?xml version=\"1.0\"?><notes><styleRun size=\"1\"/></notes>", true, 0},
    {"comment and other children skipped",
     "<?xml version=\"1.0\"?><styledText>\n <!-- c --><other>x</other><styleRun size=\"3\"/></styledText>", false, 1},
};

class StyledLoadCase : public ::testing::TestWithParam<LoadCase> {};

TEST_P(StyledLoadCase, RecognisesTheStoredForm) {
    const LoadCase& c = GetParam();
    const auto t = LoadStyledText(QString::fromUtf8(c.xml));
    EXPECT_EQ(!t.has_value(), c.nil);
    if (t) {
        EXPECT_EQ(t->StyleRunCount(), c.runs);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, StyledLoadCase, ::testing::ValuesIn(kNotStored), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

// These texts begin like the stored form but cannot be parsed. They return as one unstyled run
// holding the entire input, so the content stays visible to the user; this differs from the
// entries in kNotStored, which give no value.
TEST(StyledTextStore, MalformedXmlLoadsAsPlainText) {
    for (const QString& bad :
         {QStringLiteral("<?xml version=\"1.0\"?><styledText><styleRun>"), QStringLiteral("<?xml this is not xml"),
          QStringLiteral("<?xml version=\"1.0\"?><styledText></wrong>")}) {
        const auto t = LoadStyledText(bad);
        ASSERT_TRUE(t.has_value()) << qPrintable(bad);
        ASSERT_EQ(t->StyleRunCount(), 1);
        EXPECT_EQ(t->StyleRunAt(0).Text, bad);
        EXPECT_FALSE(t->StyleRunAt(0).Bold);
    }
}

TEST(StyledTextStore, AttributesReadAsTheFrameworkReadsThem) {
    // Numbers are read leniently: leading blanks are skipped, digits are taken up to the first
    // other character, and colour parts are held to 0 to 255. So 300 gives 255, -4 gives 0, 7.9px
    // gives 7, and a size of 18pt after a blank gives 18.
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\"?><styledText>"
        "<styleRun bold=\"false\" italic=\"\" size=\"abc\" r=\"300\" g=\"-4\" b=\"7.9px\"><![CDATA[one]]></styleRun>"
        "<styleRun font=\"F\">two</styleRun>"
        "<styleRun size=\" 18pt\"></styleRun>"
        "<styleRun size=\"5\"><b>x</b>after</styleRun>"
        "</styledText>");
    const auto t = LoadStyledText(xml);
    ASSERT_TRUE(t.has_value());
    // All four elements count as runs, including the one without content.
    ASSERT_EQ(t->StyleRunCount(), 4);
    const StyleRun& one = t->StyleRunAt(0);
    EXPECT_TRUE(one.Bold);    // any value counts as set, "false" too
    EXPECT_FALSE(one.Italic); // an empty value does not
    EXPECT_EQ(one.Size, 0);   // letters only
    EXPECT_EQ(one.TextColor, (RunColor{255, 0, 7}));
    EXPECT_EQ(one.Text, QStringLiteral("one"));
    EXPECT_EQ(t->StyleRunAt(1).Size, StyleRun().Size); // missing size keeps the default
    EXPECT_EQ(t->StyleRunAt(1).Font, QStringLiteral("F"));
    EXPECT_EQ(t->StyleRunAt(1).Text, QStringLiteral("two")); // a text node serves as well as CDATA
    EXPECT_TRUE(t->StyleRunAt(1).TextColor.IsBlack());
    EXPECT_EQ(t->StyleRunAt(2).Size, 18);
    EXPECT_EQ(t->StyleRunAt(2).Text, QString()); // no content: the run still counts
    EXPECT_EQ(t->StyleRunAt(3).Text, QString()); // first child is an element
}

// Letter case is ignored in the opening characters of the declaration as well as in the root and
// run element names.
TEST(StyledTextStore, PrefixAndNamesIgnoreLetterCase) {
    EXPECT_TRUE(AVMethods::IsStyledTextXML(QStringLiteral("<?XML")));
    const auto t =
        LoadStyledText(QStringLiteral("<?xml version=\"1.0\"?><STYLEDTEXT><StyleRun size=\"2\"/></STYLEDTEXT>"));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->StyleRunCount(), 1);
}

// Texts in the form this program writes are read by a shortcut; under another declaration the
// same body goes through the XML parser. Both must give the same runs, whatever the body holds.
TEST(StyledTextStore, TheStoredFormReadsAsTheParserReadsIt) {
    // Carries both kinds of line end, a CDATA terminator, both quote characters and markup in the
    // font name, so the shortcut has to undo everything the writer does to protect them.
    StyleRun colored = run(QStringLiteral("line\r\nnext\rlast ]]> & < > \" '"), 14, QStringLiteral("A&B \"C\" <D>"));
    colored.Bold = colored.Italic = colored.Underline = true;
    colored.TextColor = {200, 0, 7};
    const QString written[] = {
        SaveStyledText(styled({colored, run(QString(), 0, QString()), run(QStringLiteral("\u00e9\u20ac"), 9, "F")})),
        SaveStyledText(styled({run(QStringLiteral("\r\r"), 12, QStringLiteral("Times"))})),
    };
    // The first two bodies come from the writer, the others are made by hand to stray from its
    // form. Some are not well-formed XML, such as the repeated size attribute or the text after
    // the root. Others are valid but unusual: a character reference between two CDATA sections, or
    // a blank before the first run. Forbidden characters appear both near the start of a section
    // and far into a longer one, so a check that covers only part of the text would show.
    const QString bodies[] = {
        written[0].mid(kDecl.size()),
        written[1].mid(kDecl.size()),
        QStringLiteral("<styledText><styleRun size=\"abc\" r=\"300\" g=\"-4\" b=\"7.9px\" bold=\"false\" "
                       "italic=\"\" x=\"y\"><![CDATA[one]]>&#13;<![CDATA[two]]></styleRun></styledText>"),
        QStringLiteral("<styledText><styleRun size=\"1\" size=\"2\"><![CDATA[dup]]></styleRun></styledText>"),
        QStringLiteral("<styledText><styleRun font=\"a&amp;b\"><![CDATA[x]]>&amp;</styleRun></styledText>"),
        QStringLiteral("<styledText><styleRun><![CDATA[a\rb\u0001c]]></styleRun></styledText>"),
        QStringLiteral("<styledText><styleRun><![CDATA[a]]></styleRun></styledText>trailing"),
        QStringLiteral("<styledText> <styleRun><![CDATA[a]]></styleRun></styledText>"),
        QStringLiteral("<styledText><styleRun><![CDATA[\U0001F600]]></styleRun></styledText>"),
        QStringLiteral("<styledText><styleRun size=\"0012\" r=\"9999999999\"><![CDATA[a long section of text "
                       "\t\nwith a bad character late in it \uFFFE]]></styleRun></styledText>"),
        QStringLiteral("<styledText><styleRun><![CDATA[eight characters and more, then one \u0008 early]]>"
                       "</styleRun></styledText>"),
    };
    for (const QString& body : bodies) {
        const auto shortcut = LoadStyledText(kDecl + body);
        const auto parsed = LoadStyledText(QStringLiteral("<?xml version=\"1.0\"?>") + body);
        // Both readings must first agree on whether there is a value at all; only then are runs
        // compared.
        ASSERT_EQ(shortcut.has_value(), parsed.has_value()) << qPrintable(body);
        if (!parsed)
            continue;
        ASSERT_EQ(shortcut->StyleRunCount(), parsed->StyleRunCount()) << qPrintable(body);
        for (int i = 0; i < parsed->StyleRunCount(); ++i) {
            // For malformed input each reading returns its own whole input as text, and the two
            // inputs differ in their declaration. The expected text is therefore rebuilt with
            // kDecl before the comparison.
            StyleRun expected = parsed->StyleRunAt(i);
            // A text the parser reads as plain is the whole text, declaration included.
            if (parsed->StyleRunCount() == 1 && expected.Text.startsWith(QStringLiteral("<?xml")))
                expected.Text = kDecl + body;
            EXPECT_EQ(shortcut->StyleRunAt(i), expected) << qPrintable(body) << " run " << i;
        }
    }
    // Two readings that lose the same thing would still agree, so this one is also held to a fixed
    // value: both carriage returns remain and neither has become a line feed.
    EXPECT_EQ(LoadStyledText(written[1])->StyleRunAt(0).Text, QStringLiteral("\r\r"));
}

} // namespace
