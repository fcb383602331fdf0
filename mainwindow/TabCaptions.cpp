/*
 * Lays a project's saved tab captions over the defaults and records a stamp of what was read.
 * Columns, Defaults and the caption array share one order, indexes 0 to 3 for the top panel and 4
 * to 7 for the bottom one, so a change to one must be made in the others.
 */
#include "mainwindow/TabCaptions.h"

#include "framework/database/Database.h"
#include "ui/texts/Strings.h"

const std::array<const char*, TabCaptions::kCount>& TabCaptions::Columns() {
    static const std::array<const char*, kCount> columns{"toptab1",    "toptab2",    "toptab3",    "toptab4",
                                                         "bottomtab1", "bottomtab2", "bottomtab3", "bottomtab4"};
    return columns;
}

TabCaptions::Captions TabCaptions::Defaults() {
    return {Strings::WorkStepStr(), Strings::PolicyStr(),     Strings::BestPracticeStr(), Strings::GuidanceStr(),
            Strings::ResponseStr(), Strings::ConclusionStr(), Strings::ReferencesStr(),   Strings::OtherStr()};
}

// The leading "row" marks that a row exists: a row of eight empty captions yields nine values, a
// missing row none, so the two go into StampOf as different lists.
fw::RowStamp TabCaptions::Stamp(fw::RecordSet* row) {
    QStringList values;
    if (row) {
        values << QStringLiteral("row");
        for (const char* column : Columns())
            values << row->Field(QLatin1String(column)).StringValue();
    }
    return fw::StampOf(values);
}

TabCaptions::Captions TabCaptions::Load(fw::Database* db, const QString& projectID, fw::RowStamp* stamp) {
    Captions captions = Defaults();
    // Cleared before any early return, so a failed read cannot leave the caller with the stamp of
    // an earlier one.
    if (stamp)
        stamp->clear();
    if (!db)
        return captions;
    auto rs = db->SQLSelect(QStringLiteral("SELECT * FROM Tabs WHERE projectID = ?"), {projectID});
    if (!rs)
        return captions;
    // A project without a row is a successful read, so it gets a stamp, unlike a failed select.
    if (rs->RecordCount() == 0) {
        if (stamp)
            *stamp = Stamp(nullptr);
        return captions;
    }
    rs->MoveFirst();
    // Taken from the raw columns and not from captions, so an empty column and a saved text equal
    // to the default remain different states.
    if (stamp)
        *stamp = Stamp(rs.get());
    for (int i = 0; i < kCount; ++i) {
        const QString saved = rs->Field(QLatin1String(Columns()[i])).StringValue();
        if (!saved.isEmpty())
            captions[i] = saved;
    }
    rs->Close();
    return captions;
}
