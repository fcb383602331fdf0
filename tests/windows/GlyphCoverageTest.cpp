// Every text the program can show draws with real glyphs in the fonts the machine has: a character
// that no font holds comes out as an empty box, as the Japanese messages did without a Japanese font.
#include "tests/windows/WindowCatalog.h"

#include "app/security/Security.h"
#include "framework/UiFont.h"
#include "ui/texts/TextConstant.h"
#include "users/AssignWindow.h"
#include "users/ChangePasswordWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGlyphRun>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTextLayout>
#include <QTreeWidget>

namespace {

// Spaces, control and format characters put no ink on the screen, so a font without a glyph for
// them is no fault. A line break (U+000A, a control) or a zero-width space (U+200B, a format
// character) in a message is therefore passed over by missingGlyphs().
bool drawsNothing(char32_t c) {
    const auto category = QChar::category(c);
    return QChar::isSpace(c) || category == QChar::Other_Control || category == QChar::Other_Format;
}

// Laid out as a window lays it out, so Qt's font fallback takes part; glyph 0 is a font's empty box.
bool hasGlyph(char32_t c, const QFont& font) {
    QTextLayout layout(QString::fromUcs4(&c, 1), font);
    // Glyph runs exist only for lines that were created between beginLayout() and endLayout().
    // Without createLine() the list would be empty and every character would count as missing.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // No run at all means that nothing was laid out for the character. It has to fail here,
    // because the loop below would find no zero glyph in an empty list and pass it.
    if (runs.isEmpty())
        return false;
    for (const QGlyphRun& run : runs)
        for (const quint32 glyph : run.glyphIndexes())
            if (glyph == 0)
                return false;
    return true;
}

// "where: "text" lacks U+30A2 ア, …", or empty when every character draws.
QString missingGlyphs(const QString& where, const QString& text, const QFont& font) {
    QStringList missing;
    QSet<char32_t> seen;
    // Goes by whole code points, not UTF-16 units, so a character outside the basic plane is
    // tested as one character and not as two surrogate halves. Each is reported once per text,
    // however often it occurs.
    for (const char32_t c : text.toUcs4()) {
        if (drawsNothing(c) || seen.contains(c))
            continue;
        seen.insert(c);
        // The number is padded to four hex digits, and toUpper() runs before the character itself
        // is put in: U+00E9 gives "U+00E9 é", where upper-casing at the end would turn the é into
        // É and show a character that was not tested.
        if (!hasGlyph(c, font))
            missing << QStringLiteral("U+%1 %2")
                           .arg(uint(c), 4, 16, QLatin1Char('0'))
                           .toUpper()
                           .arg(QString::fromUcs4(&c, 1));
    }
    if (missing.isEmpty())
        return {};
    // The three values go in by one arg() call, so a "%1" inside the checked text stays as it is
    // and is not taken for a place marker.
    return QStringLiteral("%1: \"%2\" lacks %3").arg(where, text, missing.join(QStringLiteral(", ")));
}

// Markup is never drawn, so its tags must not be tested, while an entity such as &eacute; must be
// tested as the é it stands for. Text that does not look like markup comes back unchanged.
QString plainText(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

// The captions a window shows: its title, its controls' texts, tab and list headings, menu items.
QList<std::pair<QString, QFont>> captionsOf(QWidget* window) {
    QList<std::pair<QString, QFont>> out{{window->windowTitle(), window->font()}};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Each widget gives its captions through the first branch that fits, and a widget of
        // another kind adds nothing. The search covers hidden children too, so the captions of a
        // page not yet turned to are checked. Of a tree only the headings are taken, not its rows.
        if (auto* l = qobject_cast<QLabel*>(w))
            out.append({plainText(l->text()), l->font()});
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            out.append({b->text(), b->font()});
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            out.append({g->title(), g->font()});
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            out.append({e->placeholderText(), e->font()});
        else if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                out.append({c->itemText(i), c->font()});
        else if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i)
                out.append({t->tabText(i), t->font()});
        else if (auto* tree = qobject_cast<QTreeWidget*>(w); tree && tree->headerItem())
            for (int i = 0; i < tree->headerItem()->columnCount(); ++i)
                out.append({tree->headerItem()->text(i), tree->header()->font()});
    }
    // Actions are not widgets, so the search above cannot find them. A separator's empty text does
    // no harm, as missingGlyphs() finds nothing in it.
    for (QAction* a : window->findChildren<QAction*>())
        out.append({a->text(), window->font()});
    return out;
}

class GlyphCoverage : public WindowsFixture {};

// Faults are gathered and judged at the end, so one run lists every text that lacks a glyph and
// not just the first.
TEST_F(GlyphCoverage, EveryTextConstantAndTheJapaneseMessagesDraw) {
    QStringList faults;
    for (const TextConstant& t : AllTextConstants())
        if (const QString m = missingGlyphs(t.Key(), t.DefaultText(), fw::UiFont()); !m.isEmpty())
            faults << m;

    // The two messages as the windows show them: a password confirmation that differs, and Delete
    // with nothing selected.
    Security::currentUser = QStringLiteral("ann");
    auto* password = new ChangePasswordWindow();
    password->show();
    // "pw" is the password WindowsFixture::SetUp() stored for ann, so the current password is
    // right and the differing pair "one" and "two" is what is left to complain about.
    password->Control<QLineEdit>(QStringLiteral("CurrentPWEditField"))->setText(QStringLiteral("pw"));
    password->Control<QLineEdit>(QStringLiteral("NewPWEditField"))->setText(QStringLiteral("one"));
    password->Control<QLineEdit>(QStringLiteral("ConfirmPWEditField"))->setText(QStringLiteral("two"));
    QTest::mouseClick(password->Control<QAbstractButton>(QStringLiteral("PushButton1")), Qt::LeftButton);
    auto* assign = new AssignWindow();
    assign->show();
    QTest::mouseClick(assign->Control<QAbstractButton>(QStringLiteral("BevelButton2")), Qt::LeftButton);
    const QStringList messages = (*m_ui)->messages();
    // Both messages must have come up. With none, the loop below would have nothing to check and
    // the test would pass without having seen them.
    ASSERT_EQ(messages.size(), 2) << messages.join(QLatin1Char('\n')).toStdString();
    for (const QString& message : messages)
        if (const QString m = missingGlyphs(QStringLiteral("message"), message, fw::UiFont()); !m.isEmpty())
            faults << m;
    delete password;
    delete assign;
    Security::currentUser.clear();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

class EveryWindowGlyphs : public WindowsFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(EveryWindowGlyphs, EveryCaptionDraws) {
    const WindowCase& c = GetParam();
    QStringList faults;
    // build() has shown the window and let its events run, so captions and fonts set while it
    // opens are the ones checked, each caption in its own control's font.
    for (const auto& [text, font] : captionsOf(build(c)))
        if (const QString m = missingGlyphs(QLatin1String(c.name), plainText(text), font); !m.isEmpty())
            faults << m;
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The window's name becomes the last part of the test's name, so names in AllWindows() must differ
// from each other and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Windows, EveryWindowGlyphs, ::testing::ValuesIn(AllWindows()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
