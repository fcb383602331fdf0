#pragma once
#include "tests/journeys/support/Journey.h"

#include <QDate>
#include <QImage>
#include <QRect>

// The planning windows journeys drive: the schedule, the archive and the help viewer, in their
// layout coordinates.
namespace journey {

namespace PlanningTitles {
inline const QString Schedule = QStringLiteral("Ardvels Scheduler");
inline const QString Palette = QStringLiteral("Tools");
inline const QString Archive = QStringLiteral("Ardvels Archive/Import");
inline const QString Help = QStringLiteral("Ardvels User Guide");
inline const QString SaveAs = QStringLiteral("Save As");
inline const QString ColorPicker = QStringLiteral("Select a Text Color");
} // namespace PlanningTitles

// What the screen shows of a window's layout rectangle now.
QImage Grab(Session& s, const XWindow& w, const QRect& r);
// Waits until the rectangle shows something other than before; returns what it shows then.
QImage WaitChanged(Session& s, const XWindow& w, const QRect& r, const QImage& before, const QString& what);
void WaitShows(Session& s, const XWindow& w, const QRect& r, const QImage& expected, const QString& what);
// How many pixels of the image have about this colour.
int PixelsOf(const QImage& image, const QColor& color);

// The schedule, opened with the main window's Ctrl+Shift+S.
XWindow OpenSchedule(Session& s, const XWindow& main);
// Clicks the task list's row (from 1).
void ClickScheduleTask(Session& s, const XWindow& schedule, int row);
enum class ScheduleDate { TaskStart, TaskEnd, ProjectStart, ProjectEnd };
void TypeScheduleDate(Session& s, const XWindow& schedule, ScheduleDate field, const QDate& date);
enum class ScheduleButton { UpdateTask, UpdateProject, OneDay, Week, Month, Export };
void ClickSchedule(Session& s, const XWindow& schedule, ScheduleButton button);
// The project colour rectangle, and the colour typed into the picker as "#rrggbb".
void PickProjectColor(Session& s, const XWindow& schedule, const QString& hex);
// The day or week view's header of the shown day (from 0) and the vertical lines its time grid shows
// in one row: a week shows six between its days, a single day none.
QPoint DayHeader(int day);
int DayViewColumnLines(Session& s, const XWindow& schedule);
// Export, and the path typed into the save dialog.
void ExportCalendar(Session& s, const XWindow& schedule, const QString& path);

// The tools palette's Archive button.
XWindow OpenArchive(Session& s);
enum class ArchiveTab { Archive, Import };
void ClickArchiveTab(Session& s, const XWindow& archive, ArchiveTab tab);
void ClickArchiveTree(Session& s, const XWindow& archive, int row);
void ClickArchiveAll(Session& s, const XWindow& archive);
void ClickArchiveButton(Session& s, const XWindow& archive);
void ClickArchivedProject(Session& s, const XWindow& archive, int row);
void ClickImportButton(Session& s, const XWindow& archive);
void CloseArchive(Session& s, const XWindow& archive);

// The help viewer, from the main window's Help menu.
XWindow OpenHelp(Session& s, const XWindow& main);
enum class HelpTab { Contents, Index, Search };
void ClickHelpTab(Session& s, const XWindow& help, HelpTab tab);
// The row (from 1) of the list under the tabs: contents, index or search results.
void ClickHelpList(Session& s, const XWindow& help, HelpTab tab, int row);
void HelpSearch(Session& s, const XWindow& help, const QString& words);
void ClickHelpBack(Session& s, const XWindow& help);
// The page view, without its scroll bar.
QRect HelpPage();
// Clicks the first link (its underline, in reading order) the page shows; fails when it shows none.
void ClickHelpLink(Session& s, const XWindow& help, const QImage& page);

} // namespace journey
