/*
 * Drives the schedule, archive and help windows by clicking fixed layout positions and typing, and
 * judges what they show by comparing pixels of screenshots. The functions that open these windows
 * wait with the layout's height, which gives the returned XWindow its inset; that XWindow is then
 * passed to the click and grab helpers. No state is kept between calls: the Session carries the
 * display, and a wait that runs out ends the journey as a failure. Grabs share one scratch file,
 * so each image is loaded before the next grab overwrites it.
 */
#include "tests/journeys/support/PlanningWindows.h"

#include <cstdlib>

namespace journey {

namespace {
// Layout heights for WaitWindow, which derives the inset from them: a schedule window 730 high
// would get an inset of 25. A height that no longer matches the layout shifts the clicks and grabs
// in that window.
constexpr int kScheduleHeight = 705;
constexpr int kArchiveHeight = 536;
constexpr int kHelpHeight = 400;
// The day view's time grid: left edge, width and a row between two half-hour lines.
constexpr int kGridLeft = 470, kGridRight = 976, kGridRow = 125;

// Two null images would compare equal, so null is ruled out first: a missing picture never counts
// as a match.
bool Same(const QImage& a, const QImage& b) {
    return !a.isNull() && a == b;
}
} // namespace

QImage Grab(Session& s, const XWindow& w, const QRect& r) {
    const Geometry g = s.GeometryOf(w);
    const QString file = s.TempDir() + QStringLiteral("/grab.png");
    s.Screenshot(file);
    const QImage screen(file);
    if (screen.isNull())
        s.Fail(QStringLiteral("no screenshot to look at"));
    // The rectangle moves from layout to screen coordinates, the inset included. The fixed RGB32
    // format lets grabs be compared with each other and with opaque colours such as the link's.
    return screen.copy(r.translated(g.x, g.y + w.inset)).convertToFormat(QImage::Format_RGB32);
}

// Returns the very grab that ended the wait, so the caller's picture is the one found to differ. A
// null before counts as changed at the first grab.
QImage WaitChanged(Session& s, const XWindow& w, const QRect& r, const QImage& before, const QString& what) {
    QImage now;
    s.WaitUntil(
        [&] {
            now = Grab(s, w, r);
            return !Same(now, before);
        },
        what);
    return now;
}

void WaitShows(Session& s, const XWindow& w, const QRect& r, const QImage& expected, const QString& what) {
    s.WaitUntil([&] { return Same(Grab(s, w, r), expected); }, what);
}

// The three channel differences are summed and must stay below 40: against pure red, (240, 10, 10)
// differs by 35 and counts, (235, 10, 10) differs by 40 and does not.
int PixelsOf(const QImage& image, const QColor& color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) <
                40)
                ++n;
        }
    return n;
}

XWindow OpenSchedule(Session& s, const XWindow& main) {
    s.Step(QStringLiteral("the schedule opens from the main window"));
    s.Activate(main);
    s.Key(QStringLiteral("ctrl+shift+s"));
    return s.WaitWindow(PlanningTitles::Schedule, kScheduleHeight);
}

void ClickScheduleTask(Session& s, const XWindow& schedule, int row) {
    // Rows are 14 pixels apart, so row 3 is clicked at y = 96 + 28 = 124.
    s.Click(schedule, 40, 96 + 14 * (row - 1));
}

void TypeScheduleDate(Session& s, const XWindow& schedule, ScheduleDate field, const QDate& date) {
    // Indexed by the enum's value: the order must follow ScheduleDate.
    static const QPoint at[] = {{20, 52}, {135, 52}, {506, 12}, {506, 35}};
    const QPoint p = at[int(field)];
    s.TypeInto(schedule, p.x(), p.y(), date.toString(QStringLiteral("yyyy-MM-dd")));
    s.Key(QStringLiteral("Tab"));
}

void ClickSchedule(Session& s, const XWindow& schedule, ScheduleButton button) {
    // In the order of ScheduleButton, whose value is the index.
    static const QPoint at[] = {{350, 43}, {644, 24}, {793, 20}, {847, 20}, {901, 20}, {955, 20}};
    const QPoint p = at[int(button)];
    s.Click(schedule, p.x(), p.y());
}

void PickProjectColor(Session& s, const XWindow& schedule, const QString& hex) {
    s.Click(schedule, 506, 57);
    const XWindow picker = s.WaitWindow(PlanningTitles::ColorPicker);
    s.TypeInto(picker, 440, 348, hex); // the "HTML:" field
    s.Click(picker, 391, 383);         // OK
    s.WaitGone(PlanningTitles::ColorPicker);
    // The schedule must have the focus back before the next keys are typed.
    s.WaitWindow(schedule.title);
}

// The middle of the day's column when seven share the grid: each is 506 / 7, about 72.3 wide, so
// day 0 gives x = 506 and day 6 gives x = 939.
QPoint DayHeader(int day) {
    const double width = double(kGridRight - kGridLeft) / 7;
    return {int(kGridLeft + width * (day + 0.5)), 80};
}

int DayViewColumnLines(Session& s, const XWindow& schedule) {
    // One pixel row between two half-hour lines, which would otherwise darken its whole width; 4
    // pixels are left off at both ends to keep the grid's border out.
    const QImage row = Grab(s, schedule, QRect(kGridLeft + 4, kGridRow, kGridRight - kGridLeft - 8, 1));
    int lines = 0;
    bool inLine = false;
    for (int x = 0; x < row.width(); ++x) {
        const bool dark = qGray(row.pixel(x, 0)) < 200;
        // A line several pixels thick counts once, at its first dark pixel.
        if (dark && !inLine)
            ++lines;
        inLine = dark;
    }
    return lines;
}

void ExportCalendar(Session& s, const XWindow& schedule, const QString& path) {
    ClickSchedule(s, schedule, ScheduleButton::Export);
    s.Step(QStringLiteral("the export asks where to save the calendar"));
    s.AcceptPath(s.WaitWindow(PlanningTitles::SaveAs), path);
}

XWindow OpenArchive(Session& s) {
    s.Step(QStringLiteral("the archive opens from the tools palette"));
    // The palette need not hold the focus, so the wait asks just for it to be shown.
    const XWindow palette = s.WaitWindow(PlanningTitles::Palette, 20s, false);
    s.Click(palette, 27, 99);
    return s.WaitWindow(PlanningTitles::Archive, kArchiveHeight);
}

void ClickArchiveTab(Session& s, const XWindow& archive, ArchiveTab tab) {
    s.Click(archive, tab == ArchiveTab::Archive ? 286 : 347, 14);
}

void ClickArchiveTree(Session& s, const XWindow& archive, int row) {
    s.Click(archive, 60, 28 + 18 * (row - 1));
}

void ClickArchiveAll(Session& s, const XWindow& archive) {
    s.Click(archive, 309, 153);
}

void ClickArchiveButton(Session& s, const XWindow& archive) {
    s.Click(archive, 385, 257);
}

void ClickArchivedProject(Session& s, const XWindow& archive, int row) {
    s.Click(archive, 300, 219 + 18 * (row - 1));
}

void ClickImportButton(Session& s, const XWindow& archive) {
    s.Click(archive, 392, 450);
}

void CloseArchive(Session& s, const XWindow& archive) {
    s.Click(archive, 461, 518);
    s.WaitGone(archive.title);
}

XWindow OpenHelp(Session& s, const XWindow& main) {
    s.Step(QStringLiteral("the help viewer opens from the Help menu"));
    s.Activate(main);
    s.Key(QStringLiteral("alt+h"));
    s.Key(QStringLiteral("Return")); // its first item, the guide
    return s.WaitWindow(PlanningTitles::Help, kHelpHeight);
}

void ClickHelpTab(Session& s, const XWindow& help, HelpTab tab) {
    s.Click(help, 40 + 80 * int(tab), 15);
}

// The tab must already be in front, as this does not switch to it. Row spacing differs by list:
// row 3 is at y = 74 in the contents, 96 in the index and 109 in the search results.
void ClickHelpList(Session& s, const XWindow& help, HelpTab tab, int row) {
    switch (tab) {
    case HelpTab::Contents:
        s.Click(help, 120, 38 + 18 * (row - 1));
        break;
    case HelpTab::Index:
        s.Click(help, 60, 70 + 13 * (row - 1));
        break;
    case HelpTab::Search:
        s.Click(help, 60, 73 + 18 * (row - 1));
        break;
    }
}

void HelpSearch(Session& s, const XWindow& help, const QString& words) {
    s.TypeInto(help, 80, 46, words);
    s.Click(help, 200, 45); // Find
}

void ClickHelpBack(Session& s, const XWindow& help) {
    s.Click(help, 263, 14);
}

QRect HelpPage() {
    return {250, 30, 430, 345};
}

// The page must be a grab of HelpPage(), because positions found in it are offset by that
// rectangle's corner.
void ClickHelpLink(Session& s, const XWindow& help, const QImage& page) {
    // A link is drawn in this blue and underlined: the first run of it wide enough for an underline.
    const QRgb link = qRgb(0x1f, 0x4e, 0x9a);
    constexpr int kUnderline = 12;
    for (int y = 0; y < page.height(); ++y) {
        int run = 0;
        for (int x = 0; x < page.width(); ++x) {
            // The colour must match exactly, and any other pixel restarts the run, so the short
            // strokes of letters do not reach the underline's length.
            run = page.pixel(x, y) == link ? run + 1 : 0;
            if (run == kUnderline) {
                // Aims at the middle of the run and 4 pixels up, into the link's text. A run from
                // x = 20 to 31 at y = 50 is clicked at (275, 76).
                const QPoint at = HelpPage().topLeft() + QPoint(x - kUnderline / 2, y - 4);
                s.Click(help, at.x(), at.y());
                return;
            }
        }
    }
    s.Fail(QStringLiteral("the help page shows no link"));
}

} // namespace journey
