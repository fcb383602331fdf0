#include "replica/TaskRowTransfer.h"

#include "framework/database/RecordSet.h"

namespace {

struct TransferColumn {
    const char* name;
    bool whenNotNull; // else: whenever the replica rows have the column
};

// Positions 1 to 33 of the select.
const TransferColumn kColumns[] = {
    {"avName", true},          {"avReference", false},    {"workStep", false},      {"workStep1", false},
    {"workStep2", false},      {"workStep3", false},      {"results", false},       {"results1", false},
    {"results2", false},       {"results3", false},       {"workStepStyle", false}, {"workStep1Style", false},
    {"workStep2Style", false}, {"workStep3Style", false}, {"resultsStyle", false},  {"results1Style", false},
    {"results2Style", false},  {"results3Style", false},  {"avDate1", false},       {"projectID", false},
    {"avDepth", true},         {"priority", true},        {"endDate", true},        {"completeDate", false},
    {"currentUser", false},    {"prepareDate", false},    {"reviewDate", true},     {"avDate", false},
    {"prepareUser", false},    {"reviewUser", false},     {"completeUser", false},  {"completeStatus", false},
    {"startDate", false},
};

constexpr int kProjectIDPosition = 20;

} // namespace

QString TaskRowTransfer::SelectSQL() {
    QString columns;
    for (const TransferColumn& c : kColumns) {
        if (!columns.isEmpty())
            columns += QStringLiteral(", ");
        columns += QLatin1String(c.name);
    }
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Ardvel WHERE avTaskID = ?");
}

bool TaskRowTransfer::Transfer(fw::RecordSet& selectedRow, fw::RecordSet& replicaRows) {
    if (selectedRow.RecordCount() == 0)
        return true;
    selectedRow.MoveFirst();
    if (!selectedRow.Edit())
        return false;
    int position = 0;
    for (const TransferColumn& c : kColumns) {
        ++position;
        if (position == kProjectIDPosition)
            continue;
        const fw::DatabaseField source = replicaRows.Field(QLatin1String(c.name));
        if (!source.IsValid() || (c.whenNotNull && source.IsNull()))
            continue;
        if (!selectedRow.IdxField(position).SetValue(source.Value()))
            return false;
    }
    const bool written = selectedRow.Update();
    selectedRow.Close();
    return written;
}
