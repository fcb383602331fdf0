/*
 * Prepares the main window for tests of the record windows and offers helpers that read its side
 * lists and counters. Set-up builds on the base fixture, and teardown empties the window
 * registrations before handing back to it.
 */
#pragma once
#include "tests/mainwindow/TaskWindowFixture.h"

#include "mainwindow/FeatureWindows.h"
#include "records/RegisterRecordWindows.h"

#include <QLabel>
#include <QTreeWidget>

// The main window on project P1 with two tasks, the record windows registered, task 1 selected.
class RecordWindowFixture : public TaskWindowFixture {
protected:
    void SetUp() override {
        TaskWindowFixture::SetUp();
        RegisterRecordWindows();
        addProject("P1");
        first = addTask("P1", "1", "Cash", 1);
        second = addTask("P1", "2", "Sales", 1);
        openProject("P1");
        clickTask("1");
    }
    // The registrations are made through static calls, not held by the fixture, so each is
    // replaced with an empty one here.
    void TearDown() override {
        for (const char* name : {"AttachmentsWindow", "NoteListingWindow", "FindingListingWindow"})
            FeatureWindows::Register(QLatin1String(name), {});
        FeatureWindows::RegisterWith(QStringLiteral("FindingWindow"), {});
        TaskWindowFixture::TearDown();
    }

    QTreeWidget* sideList(const char* name) const { return window()->Control<QTreeWidget>(QLatin1String(name)); }
    QStringList column(const QTreeWidget* list, int c) const {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }
    // The count of a status-bar pair, or "hidden".
    QString shownCount(const char* name) const {
        // isVisibleTo asks whether the label would show if the window did, so the answer holds
        // even when the window itself is not on screen.
        auto* label = window()->Control<QLabel>(QLatin1String(name));
        return label->isVisibleTo(window()) ? label->text() : QStringLiteral("hidden");
    }
    static void select(QTreeWidget* list, int row) { list->setCurrentItem(list->topLevelItem(row)); }

    ArdvelPtr first, second;
};
