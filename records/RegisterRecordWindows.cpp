/*
 * Registers an opening function for each record window under a name, so the main window can open
 * one without knowing its class. Three of them just show their shared window modally; the finding
 * form also receives a map of column values, which findingOf turns into a finding.
 */
#include "records/RegisterRecordWindows.h"

#include "mainwindow/FeatureWindows.h"
#include "records/AttachmentsWindow.h"
#include "records/FindingListingWindow.h"
#include "records/FindingWindow.h"
#include "records/NoteListingWindow.h"

namespace {

// The values follow the member order of FindingWindow::Finding. A key absent from the map does not
// fail: it yields an empty text, an empty stamp or a rowid of 0.
FindingWindow::Finding findingOf(const QVariantMap& what) {
    auto text = [&what](const char* column) { return what.value(QLatin1String(column)).toString(); };
    return {text("findingCategory"),
            text("avTaskID"),
            text("projectID"),
            text("findingDetail"),
            text("findingReference"),
            text("owner"),
            text("recommendation"),
            text("targetDate"),
            text("findingDate"),
            text("findingTitle"),
            text("avName"),
            what.value(QStringLiteral("stamp")).toByteArray(),
            what.value(QStringLiteral("rowid")).toLongLong()};
}

} // namespace

void RegisterRecordWindows() {
    // The main window has checked the selection and the role before it opens any of these.
    FeatureWindows::Register(QStringLiteral("AttachmentsWindow"), [] { AttachmentsWindow::Shared()->ShowModal(); });
    FeatureWindows::Register(QStringLiteral("NoteListingWindow"), [] { NoteListingWindow::Shared()->ShowModal(); });
    FeatureWindows::Register(QStringLiteral("FindingListingWindow"),
                             [] { FindingListingWindow::Shared()->ShowModal(); });
    // RegisterWith is used because this window needs to be told which stored finding to open.
    FeatureWindows::RegisterWith(QStringLiteral("FindingWindow"),
                                 [](const QVariantMap& what) { FindingWindow::OpenStored(findingOf(what)); });
}
