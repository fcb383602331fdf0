/*
 * Shows the current project's task counts in a fixed-size, application-modal window with a
 * three-column list and a button that closes it. The constructor builds the controls and headings
 * but reads no data; the rows arrive in Open, which has TaskStatus count the project and turns
 * each string list into one list item. Row colours go by position, so this code depends on the row
 * order that TaskStatus::Rows produces.
 */
#include "reports/StatusWindow.h"

#include "app/store/DatabaseMethods.h"
#include "framework/Resources.h"
#include "framework/database/Database.h"
#include "reports/TaskStatus.h"
#include "ui/texts/Strings.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

StatusWindow::StatusWindow()
    : fw::Window(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(Strings::SWTitleStr());
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(375, 223);
    auto* list = new QTreeWidget(this);
    list->setColumnCount(3);
    list->setRootIsDecorated(false);
    list->setSortingEnabled(false);
    list->setHeaderLabels({QStringLiteral("Status Item"), QStringLiteral("No."), QStringLiteral("%")});
    // The three widths, 275 + 50 + 50, add up to the list's 375, which is also the window's fixed
    // width.
    list->setColumnWidth(0, 275);
    list->setColumnWidth(1, 50);
    list->setColumnWidth(2, 50);
    // With sorting off, the header has to be made clickable here, or sectionClicked would not be
    // emitted.
    list->header()->setSectionsClickable(true);
    AdoptControl(list, {"TaskStatusListBox", "ListBox", 0, 0, 375, 184});
    connect(list->header(), &QHeaderView::sectionClicked, this, &StatusWindow::TaskStatusListBox_HeaderPressed);
    // Escape closes the window as Close does.
    AddControl(
        {"BevelButton1", "BevelButton", 154, 192, 69, 25, Strings::CloseStr(), {}, 12, false, {}, {{"cancel", true}}});
    Control<QPushButton>(QStringLiteral("BevelButton1"))->setIcon(fw::Picture(QStringLiteral("Logout")));
    BindHandlers();
    TaskStatusListBox_Open();
}

StatusWindow* StatusWindow::Shared() {
    return fw::Window::Shared<StatusWindow>();
}

QTreeWidget* StatusWindow::List() const {
    return Control<QTreeWidget>(QStringLiteral("TaskStatusListBox"));
}

// Positions follow TaskStatus::Rows, counted from 0: 1 is awaiting review, 2 awaiting completion,
// 3 complete and 6 findings. A row inserted there shifts the colours unless these cases move too.
std::optional<QColor> StatusWindow::TaskStatusListBox_CellBackgroundPaint(int row, int column) {
    Q_UNUSED(column);
    switch (row) {
    case 1:
        return QColor(152, 251, 152);
    case 2:
        return QColor(255, 250, 205);
    case 3:
    case 6:
        return QColor(255, 99, 71);
    default:
        return std::nullopt;
    }
}

void StatusWindow::TaskStatusListBox_Open() {
    List()->setHeaderLabels({Strings::SWHead1Str(), Strings::SWHead2Str(), QStringLiteral("%")});
}

void StatusWindow::TaskStatusListBox_HeaderPressed(int column) {
    Q_UNUSED(column);
    repaint();
}

void StatusWindow::BevelButton1_Action() {
    close();
}

void StatusWindow::Open() {
    if (!DatabaseMethods::DB)
        return;
    // For a project without tasks, or on a failed read, Count gives nothing and the list stays
    // without rows.
    const std::optional<TaskStatus> status = TaskStatus::Count(*DatabaseMethods::DB, DatabaseMethods::projectID);
    if (!status)
        return;
    const QList<QStringList> rows = status->Rows();
    for (int r = 0; r < rows.size(); ++r) {
        auto* item = new QTreeWidgetItem(List(), rows.at(r));
        for (int c = 0; c < 3; ++c)
            if (const auto color = TaskStatusListBox_CellBackgroundPaint(r, c))
                item->setBackground(c, *color);
    }
}
