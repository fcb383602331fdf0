// Every window fits a screen of 1024 by 768 and opens wholly on it, every caption of every window fits
// its control in the font it is drawn with, list headings fit their columns, no control sits under the
// window's menu bar, and a screenshot of each window is kept under the build folder for a look by eye.
#include "tests/windows/WindowCatalog.h"

#include "framework/BevelButton.h"
#include "framework/ElidingLabel.h"
#include "framework/Resources.h"
#include "framework/Window.h"
#include "records/NoteWindow.h"
#include "records/RenameTabWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

namespace {

// Captions the stored layout itself makes too long for their boxes, with the reason.
struct KnownMisfit {
    // Compared exactly, case included, with the name of a WindowCase, so an entry stops excusing
    // its window once the catalogue spells that name differently.
    const char* window;
    const char* control;
    const char* reason;
};
// An entry excuses a control as a whole, not one of its columns: whatever misfit controlFits
// reports for lbTaskListing is dropped. The same table also quiets the check for controls under
// the menu bar.
const KnownMisfit kKnownMisfits[] = {
    {"wSchedule", "lbTaskListing",
     "the fourth column, \"Task ID\", is 5 pixels wide in the layout: a key, not for reading"},
};

bool isKnown(const QString& window, const QString& control) {
    for (const auto& k : kKnownMisfits)
        if (window == QLatin1String(k.window) && control == QLatin1String(k.control))
            return true;
    return false;
}

// Qt takes an ampersand in a button's caption as the mark of its shortcut letter and does not draw
// it, so "&Save" has to be measured as "Save" or it would seem wider than it is.
QString plainOf(const QString& caption) {
    QString t = caption;
    return t.remove(QLatin1Char('&'));
}

// What a caption needs and what its control gives it, or nothing when it fits.
struct Misfit {
    // The caption as the report quotes it, or a ready sentence about a tooltip when the two sizes
    // are left invalid.
    QString text;
    // Default-made sizes are -1 by -1 and so invalid, which is how describe tells a tooltip misfit
    // from one of size.
    QSize needs, has;
};

// Both directions must hold, and an exact match still fits: a caption of 80x13 fits a box of
// 80x13, while one of 81x13 comes back as a misfit with both sizes for the report.
std::optional<Misfit> fits(const QString& text, QSize needs, QSize has) {
    if (needs.width() <= has.width() && needs.height() <= has.height())
        return std::nullopt;
    return Misfit{text, needs, has};
}

// The width is that of the longest line and the height is one font height for each line, so
// "Open\nfile" in a font 13 pixels high needs 26. Splitting an empty text still gives one line, so
// it counts as one line high.
QSize textSize(const QFont& font, const QString& text) {
    const QFontMetrics fm(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    int w = 0;
    for (const QString& line : lines)
        w = std::max(w, fm.horizontalAdvance(line));
    return {w, fm.height() * int(lines.size())};
}

// A label that elides fits when what it draws fits and, cut, its tooltip shows the whole text.
std::optional<Misfit> elidingLabelFits(const fw::ElidingLabel* l) {
    // The text as drawn is measured first, since the whole text may well be wider than the label
    // without being a misfit.
    if (auto m = fits(l->ShownText(), textSize(l->font(), l->ShownText()), l->contentsRect().size()))
        return m;
    if (!l->IsElided())
        return std::nullopt;
    // The tooltip text belongs to the application, not to a label, so one left from an earlier
    // label is dismissed before this label is asked for its own.
    QToolTip::hideText();
    // The help event that a resting mouse would cause is made by hand, at the label's centre in
    // both local and screen coordinates, so the test neither moves a pointer nor waits for the
    // tooltip delay.
    QHelpEvent help(QEvent::ToolTip, l->rect().center(), l->mapToGlobal(l->rect().center()));
    // sendEvent delivers before it returns, so the tooltip can be read on the next line. It takes
    // a receiver that is not const, hence the cast.
    QCoreApplication::sendEvent(const_cast<fw::ElidingLabel*>(l), &help);
    const QString tip = QToolTip::text();
    QToolTip::hideText();
    // Only the whole text, letter for letter, makes up for the cut; an empty or shortened tooltip
    // is a misfit.
    if (tip == l->text())
        return std::nullopt;
    return Misfit{QStringLiteral("tooltip \"%1\" of \"%2\"").arg(tip, l->text()), {}, {}};
}

std::optional<Misfit> labelFits(const QLabel* l) {
    // All null pixmaps share one cache key, so a different key means the label shows a picture and
    // has no caption to measure.
    if (l->text().isEmpty() || l->pixmap().cacheKey() != QPixmap().cacheKey())
        return std::nullopt;
    // This has to come before the general measuring below, which would report every cut label by
    // its full text.
    if (auto* eliding = qobject_cast<const fw::ElidingLabel*>(l))
        return elidingLabelFits(eliding);
    // contentsRect leaves out the frame but not the label's own margin, which is taken off each
    // side here: a frameless label of 100x20 with a margin of 2 leaves 96x16 for text.
    const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    // Measured as plain text, the tags would count as letters, so marked-up text is laid out in a
    // document and the size of the result is taken.
    if (Qt::mightBeRichText(l->text()) || l->textFormat() == Qt::RichText) {
        QTextDocument doc;
        // A text document starts with a margin of its own on every side, which the label's
        // rectangle does not have to hold.
        doc.setDocumentMargin(0);
        doc.setDefaultFont(l->font());
        doc.setHtml(l->text());
        // Without a text width the document keeps each paragraph on one line and would ask for its
        // full length.
        if (l->wordWrap())
            doc.setTextWidth(r.width());
        return fits(doc.toPlainText(), doc.size().toSize(), r.size());
    }
    const QFontMetrics fm(l->font());
    if (!l->wordWrap())
        return fits(l->text(), textSize(l->font(), l->text()), r.size());
    // A wrapped label fits when no word is wider than the box and its lines fit the box's height.
    int widest = 0;
    // Wrapping breaks between words, so a single word wider than the box would stick out however
    // many lines there are.
    for (const QString& word : l->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    // The width is the label's own, so the lines break as they do on screen; the height of 10000
    // only leaves room for as many lines as come. A text that breaks into two lines of 13 pixels
    // needs a height of 26.
    const QRect wrapped = fm.boundingRect(QRect(0, 0, r.width(), 10000), Qt::TextWordWrap, l->text());
    return fits(l->text(), {widest, wrapped.height()}, r.size());
}

std::optional<Misfit> pushButtonFits(const QPushButton* b) {
    if (b->text().isEmpty())
        return std::nullopt;
    QStyleOptionButton opt;
    // initFrom copies the widget's state, rectangle and font metrics but not its caption or icon,
    // which are therefore set one by one before the style is asked for the contents rectangle.
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    const QRect r = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    QSize needs = textSize(b->font(), plainOf(b->text()));
    // With the picture above the caption the two heights add up, and the room is the whole button
    // less 2 pixels at each edge instead of the style's contents. A picture of side 24 over a
    // caption of 40x13 needs 40x39, which a button of 44x43 just holds.
    if (auto* bevel = qobject_cast<const fw::BevelButton*>(b); bevel && bevel->CaptionBelowPicture()) {
        const int side = bevel->PictureSide();
        return fits(b->text(), {std::max(needs.width(), side), side + 2 + needs.height()}, b->size() - QSize(4, 4));
    }
    // Here the picture stands beside the caption with a gap of 4 pixels, so the widths add and the
    // taller of the two sets the height: 50x13 with an icon of 16x16 needs 70x16.
    if (!b->icon().isNull()) {
        needs.rwidth() += b->iconSize().width() + 4;
        needs.setHeight(std::max(needs.height(), b->iconSize().height()));
    }
    return fits(b->text(), needs, r.size());
}

std::optional<Misfit> toolButtonFits(const QToolButton* b) {
    // A button that shows its icon alone never draws its text, so however long that is it cannot
    // be cut.
    if (b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return std::nullopt;
    const QSize text = textSize(b->font(), plainOf(b->text()));
    // A default QSize counts as empty, so without an icon neither branch below is taken and the
    // text alone is measured, whatever the button's style.
    const QSize icon = b->icon().isNull() ? QSize() : b->iconSize();
    QSize needs = text;
    // The sizes combine as the style places them: text of 40x13 with an icon of 24x24 needs 40x37
    // with the text below, and 68x24 with it beside.
    if (b->toolButtonStyle() == Qt::ToolButtonTextUnderIcon && !icon.isEmpty())
        needs = {std::max(text.width(), icon.width()), text.height() + icon.height()};
    else if (b->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !icon.isEmpty())
        needs = {text.width() + icon.width() + 4, std::max(text.height(), icon.height())};
    return fits(b->text(), needs, b->size() - QSize(4, 4));
}

std::optional<Misfit> checkFits(const QAbstractButton* b) {
    if (b->text().isEmpty())
        return std::nullopt;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const bool radio = qobject_cast<const QRadioButton*>(b);
    // The style's contents rectangle starts after the box or the dot, and it differs between the
    // two kinds, so asking for the wrong one would measure against the wrong room.
    const QRect r =
        b->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, b);
    return fits(b->text(), textSize(b->font(), plainOf(b->text())), r.size());
}

std::optional<Misfit> comboFits(const QComboBox* c) {
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    // The edit field is what remains of the box without its frame and arrow, and that is where the
    // chosen entry is drawn.
    const QRect r = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    // An editable box's line edit keeps a small margin of its own each side.
    const QSize has = c->isEditable() ? r.size() - QSize(4, 0) : r.size();
    // Each entry can become the one shown, so all are measured and the first that is too long is
    // reported. A box without entries fits.
    for (int i = 0; i < c->count(); ++i)
        if (auto m = fits(c->itemText(i), textSize(c->font(), c->itemText(i)), has))
            return m;
    return std::nullopt;
}

std::optional<Misfit> tabsFit(const QTabWidget* t) {
    const QTabBar* bar = t->tabBar();
    QStringList captions;
    for (int i = 0; i < bar->count(); ++i)
        captions << bar->tabText(i);
    // The bar's size hint spans all its tabs, so one wider than the tab widget means tabs that
    // cannot all be seen at once. The joined captions serve only to name the bar in the report.
    return fits(captions.join(QLatin1Char('|')), bar->sizeHint(), t->size());
}

std::optional<Misfit> groupFits(const QGroupBox* g) {
    if (g->title().isEmpty())
        return std::nullopt;
    // The 16 pixels are an allowance across the width for the frame beside the title.
    return fits(g->title(), textSize(g->font(), g->title()) + QSize(16, 0), g->size());
}

// A heading fits when its text and the header's margins fit the column.
std::optional<Misfit> headingsFit(const QTreeWidget* list) {
    const QHeaderView* h = list->header();
    if (list->isHeaderHidden() || !list->headerItem())
        return std::nullopt;
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int i = 0; i < h->count(); ++i) {
        // A column that is hidden or of zero width draws no heading. A column of a few pixels
        // still counts, which is why such a column needs an entry in kKnownMisfits.
        if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
            continue;
        // Text, size and hidden state all go by the logical column number, so they stay together
        // even if columns have been moved.
        const QString text = list->headerItem()->text(i);
        if (text.isEmpty())
            continue;
        // Only the width is judged: a needed height of 0 against a given 1 always passes. A
        // heading 40 pixels wide with margins of 4 needs a column of 48.
        const QSize needs(QFontMetrics(h->font()).horizontalAdvance(text) + 2 * margin, 0);
        if (auto m = fits(text, needs, QSize(h->sectionSize(i), 1)))
            return m;
    }
    return std::nullopt;
}

// Picks the measuring by Qt base class, so eliding labels and bevel buttons arrive with their base
// and are told apart there. A control of a kind not listed gives no misfit; a new kind needs its
// branch here.
std::optional<Misfit> controlFits(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w))
        return labelFits(l);
    if (auto* b = qobject_cast<const QPushButton*>(w))
        return pushButtonFits(b);
    if (auto* b = qobject_cast<const QToolButton*>(w))
        return toolButtonFits(b);
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return checkFits(static_cast<const QAbstractButton*>(w));
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return comboFits(c);
    if (auto* t = qobject_cast<const QTabWidget*>(w))
        return tabsFit(t);
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return groupFits(g);
    if (auto* t = qobject_cast<const QTreeWidget*>(w))
        return headingsFit(t);
    return std::nullopt;
}

// The window's own controls: named by their property blocks, not Qt's inner parts.
QList<QWidget*> controlsOf(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Qt gives its own helper widgets no name or one beginning with "qt_". The last condition
        // leaves out widgets that sit in a separate window owned by this one. Hidden controls stay
        // in, so captions on pages not now in front are measured too.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) || w->window() != window)
            continue;
        out << w;
    }
    return out;
}

QString describe(const char* window, const QWidget* control, const Misfit& m) {
    if (!m.needs.isValid())
        return QStringLiteral("%1 / %2: %3").arg(QLatin1String(window), control->objectName(), m.text);
    return QStringLiteral("%1 / %2: \"%3\" needs %4x%5, has %6x%7")
        .arg(QLatin1String(window), control->objectName(), m.text)
        .arg(m.needs.width())
        .arg(m.needs.height())
        .arg(m.has.width())
        .arg(m.has.height());
}

// Each test below runs once for each entry of the catalogue, and each run builds its window anew
// through the fixture.
class EveryWindow : public WindowsFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(EveryWindow, CaptionsFitTheirControls) {
    const WindowCase& c = GetParam();
    QWidget* window = build(c);
    // Misfits are gathered and reported together, so one run shows all the controls of a window
    // that need attention.
    QStringList misfits;
    for (QWidget* control : controlsOf(window))
        if (auto m = controlFits(control); m && !isKnown(QLatin1String(c.name), control->objectName()))
            misfits << describe(c.name, control, *m);
    EXPECT_TRUE(misfits.isEmpty()) << misfits.join(QLatin1Char('\n')).toStdString();

    // The expectation above does not end the test, so a window with misfits gets its picture too.
    // save does not create folders, hence mkpath first, which also succeeds when the folder is
    // there.
    QDir().mkpath(QStringLiteral(ARDVELS_SCREENSHOT_FOLDER));
    const QString file = QStringLiteral(ARDVELS_SCREENSHOT_FOLDER "/%1.png").arg(QLatin1String(c.name));
    EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
}

TEST_P(EveryWindow, FitsTheSmallestScreenAndOpensWhollyOnIt) {
    const WindowCase& c = GetParam();
    QWidget* window = build(c);
    const QScreen* screen = window->screen();
    // On a screen of another size the checks below would prove nothing, so the test stops here.
    ASSERT_EQ(screen->geometry().size(), QSize(1024, 768)) << "the tests' screen is not the smallest one";
    const QRect area = screen->availableGeometry();
    EXPECT_TRUE(area.contains(window->frameGeometry())) << c.name;
    // With the title bar and borders a window manager draws around it.
    const QMargins frame(4, 30, 4, 4);
    // The minimum size is checked as well, because a window cannot be shrunk below it. The margins
    // add 8 to the width and 34 to the height, so with the whole screen available the largest
    // window is 1016x734.
    for (const QSize size : {window->size(), window->minimumSize()})
        EXPECT_TRUE(size.grownBy(frame).width() <= area.width() && size.grownBy(frame).height() <= area.height())
            << c.name;
}

// The window manager's title bar: its label in an 8-point bold sans, drawn about a twentieth wider
// than Qt measures it, between the window's icon and its iconify, maximize and close buttons
// (measured on the window manager's screenshots).
constexpr int kTitleBarButtons = 80;

// Windows whose title the layout makes too narrow for any title bar, with the reason.
const KnownMisfit kUntitledBars[] = {
    {"ToolBarWindow", "", "the floating tools palette is one button wide; its buttons say what it is"},
};

TEST_P(EveryWindow, TitleFitsItsTitleBar) {
    const WindowCase& c = GetParam();
    QWidget* window = build(c);
    // Such windows have no title bar, or nothing to show in it, so there is nothing to measure.
    if (window->windowTitle().isEmpty() || window->windowFlags().testFlag(Qt::FramelessWindowHint) ||
        window->windowType() == Qt::SplashScreen)
        return;
    for (const auto& k : kUntitledBars)
        if (QLatin1String(c.name) == QLatin1String(k.window))
            return;
    QFont title(QStringLiteral("Sans"));
    title.setPointSize(8);
    title.setBold(true);
    // Multiplying before dividing keeps the twentieth in whole numbers: a title measured at 200
    // pixels counts as 210, and with the buttons the window must be at least 290 wide.
    const int needs = QFontMetrics(title).horizontalAdvance(window->windowTitle()) * 105 / 100 + kTitleBarButtons;
    EXPECT_LE(needs, window->width()) << c.name << ": \"" << window->windowTitle().toStdString() << "\"";
}

TEST_P(EveryWindow, EveryPictureItNamesIsShipped) {
    const QStringList before = fw::PicturesNotFound();
    build(GetParam());
    QStringList missing = fw::PicturesNotFound();
    // The list is kept for the whole run, so names noted before this window was built are cut from
    // its front: with 3 before and 5 after, the last 2 are this window's. This relies on new names
    // being added at the end.
    missing.erase(missing.begin(), missing.begin() + before.size());
    EXPECT_TRUE(missing.isEmpty()) << GetParam().name << ": " << missing.join(QStringLiteral(", ")).toStdString();
}

TEST_P(EveryWindow, NoControlUnderTheMenuBar) {
    const WindowCase& c = GetParam();
    auto* window = qobject_cast<fw::Window*>(build(c));
    ASSERT_NE(window, nullptr);
    QWidget* bar = window->MenuBarWidget();
    if (!bar || !bar->isVisible())
        return;
    QCoreApplication::processEvents(); // a control may raise itself once the layout has settled
    // Siblings later in the list are drawn over earlier ones: a control over the bar is not covered.
    const QObjectList& stack = window->children();
    QStringList covered;
    // Only direct children are compared, since their geometry and drawing order are relative to
    // the same parent as the bar's. A control counts as covered when it overlaps the bar and comes
    // before it in the list of children.
    for (QWidget* control : controlsOf(window))
        if (control != bar && control->parentWidget() == window && control->isVisible() &&
            control->geometry().intersects(bar->geometry()) && stack.indexOf(control) < stack.indexOf(bar) &&
            !isKnown(QLatin1String(c.name), control->objectName()))
            covered << control->objectName();
    EXPECT_TRUE(covered.isEmpty()) << c.name << ": " << covered.join(QStringLiteral(", ")).toStdString();
}

// The window's name becomes the end of the test's name, so catalogue names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Windows, EveryWindow, ::testing::ValuesIn(AllWindows()),
                         [](const auto& info) { return std::string(info.param.name); });

// What windows fill in at run time, at its longest: a 20-character project ID, a 60-character task
// name four levels down (so its task ID carries a four-part reference), and what else a window
// fills a label with.
const QString kLongProjectID = QStringLiteral("ACME-HOLDINGS-FY2026");
const QString kLongTaskName = QStringLiteral("Announcement & Preliminary Discussion of the Audit Programme");

struct RunTimeText {
    const char* window;
    // Casts the widget to the window's own class without a check, so the name beside it must
    // belong to a window of exactly that class.
    std::function<void(QWidget*)> fill;
};
const RunTimeText kRunTimeTexts[] = {
    {"NoteWindow",
     [](QWidget* w) {
         NoteStore::Note stored;
         // Reference, project ID and time stamp together make 48 characters: 8, 20 and 20.
         stored.avTaskID = QStringLiteral("1.1.1.1-") + kLongProjectID + QStringLiteral("-2026-12-27 14:30:05");
         stored.projectID = kLongProjectID;
         stored.noteCreator = NoteStore::UnassignedCreator();
         stored.avName = kLongTaskName;
         stored.noteDate = QStringLiteral("2026-12-27 14:30:05");
         static_cast<NoteWindow*>(w)->LoadStored(stored);
     }},
    {"RenameTabWindow",
     [](QWidget* w) {
         for (int n = 1; n <= 4; ++n)
             static_cast<RenameTabWindow*>(w)->CurrentTabStaticText(n)->setText(
                 QStringLiteral("Analytical Review Procedures"));
     }},
};

class EveryWindowLongTexts : public WindowsFixture, public ::testing::WithParamInterface<WindowCase> {
protected:
    // Tasks go in from the top level down, the last argument giving the depth, and the pair
    // returned names the project and the deepest task, the one with the long name.
    std::pair<QString, QString> addProjectData() override {
        addProject(kLongProjectID, QStringLiteral("ACME Holdings International Ltd."));
        addTask(kLongProjectID, QStringLiteral("1"), QStringLiteral("Planning"), 1);
        addTask(kLongProjectID, QStringLiteral("1.1"), QStringLiteral("Engagement"), 2);
        addTask(kLongProjectID, QStringLiteral("1.1.1"), QStringLiteral("Kick-off"), 3);
        addTask(kLongProjectID, QStringLiteral("1.1.1.1"), kLongTaskName, 4);
        return {kLongProjectID, QStringLiteral("1.1.1.1")};
    }
};

TEST_P(EveryWindowLongTexts, RunTimeTextsFitOrElide) {
    const WindowCase& c = GetParam();
    QWidget* window = build(c);
    // Windows without an entry are still measured, with the long project and task they were built
    // on.
    for (const RunTimeText& t : kRunTimeTexts)
        if (QLatin1String(t.window) == QLatin1String(c.name))
            t.fill(window);
    // Lets changes of layout caused by the new texts take place before anything is measured.
    QCoreApplication::processEvents();
    QStringList misfits;
    for (QWidget* control : controlsOf(window))
        if (auto m = controlFits(control); m && !isKnown(QLatin1String(c.name), control->objectName()))
            misfits << describe(c.name, control, *m);
    EXPECT_TRUE(misfits.isEmpty()) << misfits.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryWindowLongTexts, ::testing::ValuesIn(AllWindows()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
