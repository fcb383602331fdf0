/*
 * Copies the rows of one working table into the replica table of the same name, guided by a static
 * list of stages that says which columns go across and in what form. Copy finds the stage by name,
 * counts the selection to size the progress bar, then streams the rows: copyRecord builds each
 * record through copyValue, and the insert is followed by the caller's callback with the new row
 * id. Nothing is committed here, so the caller runs the stages in turn and commits the replica
 * itself.
 */
#include "replica/ReplicaCopyStages.h"

#include "framework/Clock.h"
#include "framework/Heartbeat.h"
#include "framework/Text.h"
#include "framework/database/Database.h"
#include "replica/ReplicaProgress.h"

#include <vector>

namespace {

// Decides what a column without a value does. IfNotNull leaves a NULL out of the record, IfPresent
// leaves out only a field that is not valid, and Always hands the field to copyValue whatever it
// holds. So a NULL endDate is left out for Ardvel, where it is N, but written as NULL for
// Assignments, where it is P.
enum class Kind { IfNotNull, IfPresent, Always };
// Text is only the default treatment: copyValue still writes a value held as bytes as a blob.
enum class Form { Text, Blob };

struct CopyColumn {
    const char* name;
    Kind kind;
    Form form = Form::Text;
};

// One table's copying rules; each column has the same name on both sides.
struct Stage {
    const char* table;
    bool redraw; // the bar is redrawn at once after each Value
    std::vector<CopyColumn> columns;
};

constexpr Kind N = Kind::IfNotNull, P = Kind::IfPresent, A = Kind::Always;
constexpr Form B = Form::Blob;

// Built once, on the first call. A column not listed here is read with its row but not copied, so
// a new column needs an entry to reach the replica.
const std::vector<Stage>& stages() {
    static const std::vector<Stage> s{
        {"Tabs",
         false,
         {{"toptab1", A},
          {"toptab2", A},
          {"toptab3", A},
          {"toptab4", A},
          {"bottomtab1", A},
          {"bottomtab2", A},
          {"bottomtab3", A},
          {"bottomtab4", A},
          {"projectID", A}}},
        {"Ardvel", false, {{"priority", N},          {"endDate", N},           {"avDepth", N},
                           {"avTaskID", N},          {"projectID", N},         {"completeDate", P},
                           {"currentUser", P},       {"avName", N, B},         {"prepareDate", P},
                           {"avDate1", A},           {"results", A, B},        {"results1", A, B},
                           {"results2", A, B},       {"results3", A, B},       {"reviewDate", N},
                           {"startDate", P},         {"workStep", A, B},       {"workStep1", A, B},
                           {"workStep2", A, B},      {"workStep3", A, B},      {"avDate", A},
                           {"avReference", A},       {"prepareUser", P},       {"reviewUser", P},
                           {"completeUser", P},      {"completeStatus", P},    {"workStep3Style", P, B},
                           {"workStep2Style", P, B}, {"workStep1Style", P, B}, {"workStepStyle", P, B},
                           {"results3Style", P, B},  {"results2Style", P, B},  {"results1Style", P, B},
                           {"resultsStyle", P, B}}},
        {"Assignments",
         false,
         {{"projectID", A},
          {"avTaskID", A},
          {"endDate", P},
          {"startDate", P},
          {"loginName", P},
          {"avReference", P},
          {"avName", P}}},
        {"Users",
         true,
         {{"address", P},
          {"userID", A},
          {"cellPhoneNumber", P},
          {"certifications", P},
          {"email", P},
          {"fax", P},
          {"firstName", A},
          {"lastName", A},
          {"other", P},
          {"phoneNumberWork", P},
          {"phoneNumberHome", P},
          {"phoneNumberOther", P},
          {"chat", P},
          {"role", P},
          {"title", P},
          {"loginName", P},
          {"password", P}}},
        {"Note",
         true,
         {{"projectID", A},
          {"avTaskID", A},
          {"noteCreator", A},
          {"avName", A},
          {"noteDate", A},
          {"note", A},
          {"clearNote", P},
          {"reviewNote", P}}},
        {"Finding",
         true,
         {{"findingCategory", A},
          {"projectID", A},
          {"avTaskID", A},
          {"findingDetail", A},
          {"findingReference", A},
          {"owner", A},
          {"recommendation", A},
          {"targetDate", A},
          {"findingDate", A},
          {"findingTitle", A},
          {"avName", A}}},
        {"FindingCategory", true, {{"category", A}, {"projectID", A}}},
        {"Attachments",
         true,
         {{"projectID", A}, {"Description", P}, {"Name", A}, {"avTaskID", A}, {"Attachment", P, B}}},
    };
    return s;
}

// NULL stays NULL, so the merge reads the same as the working database holds. A stored blob is kept
// as it is even where the column is copied as text: its bytes are never re-encoded.
void copyValue(fw::DatabaseRecord& record, const QString& name, const fw::DatabaseField& field, Form form) {
    const QVariant value = field.Value();
    if (!value.isValid())
        record.NullColumn(name);
    else if (form == Form::Blob || value.metaType().id() == QMetaType::QByteArray)
        record.BlobColumn(name, field.BlobValue());
    else
        record.Column(name, field.StringValue());
}

fw::DatabaseRecord copyRecord(const Stage& stage, fw::RecordSet& rs) {
    fw::DatabaseRecord record;
    for (const CopyColumn& c : stage.columns) {
        const QString name = QLatin1String(c.name);
        const fw::DatabaseField field = rs.Field(name);
        if (c.kind == Kind::IfNotNull && field.IsNull())
            continue;
        if (c.kind == Kind::IfPresent && !field.IsValid())
            continue;
        copyValue(record, name, field, c.form);
    }
    return record;
}

} // namespace

// The caller loops over these names and passes each to Copy, so each must match a table in
// stages() exactly.
const char* const ReplicaCopyStages::kTables[8] = {"Tabs", "Ardvel",  "Assignments",     "Users",
                                                   "Note", "Finding", "FindingCategory", "Attachments"};

bool ReplicaCopyStages::Copy(const QString& table, fw::Database& working, const QString& where,
                             const QVariantList& params, fw::Database& replica, ReplicaProgress& progress, int* rows,
                             const CopiedRow& copied) {
    // Set before the early returns, so that they report 0 rows.
    if (rows)
        *rows = 0;
    const Stage* stage = nullptr;
    for (const Stage& s : stages())
        if (table == QLatin1String(s.table))
            stage = &s;
    // A name without a stage ends here with true and 0 rows, before it could be joined into the
    // SQL text below.
    if (!stage)
        return true;
    // Counted first: the bar's measure is set before the first row.
    auto count = working.SQLSelect(QStringLiteral("SELECT COUNT(*) FROM ") + table + where, params);
    if (!count)
        return false;
    count->MoveFirst();
    const int total = count->Eof() ? 0 : int(count->IdxField(1).IntegerValue());
    // Leaving here also keeps the bar's maximum from becoming -1.
    if (total == 0)
        return true;
    const bool tasks = table == QLatin1String("Ardvel");
    // One moment for every task row: the merge compares each task's last save against it.
    const QString replicaDate = tasks ? fw::SQLDateTime(fw::Now()) : QString();
    if (tasks)
        progress.SetEnabled(true);
    // Outside the task stage the bar takes the zero-based row index: 5 rows run from 0 to 4.
    progress.SetMaximum(total - 1);
    int i = 0;
    bool inserted = true;
    const bool read =
        working.SQLSelectEach(QStringLiteral("SELECT * FROM ") + table + where, params, [&](fw::RecordSet& row) {
            fw::Heartbeat();
            // Tasks count on from where the bar stands, so that stage relies on the caller having
            // set it to 0.
            progress.SetValue(tasks ? progress.Value() + 1 : i);
            if (stage->redraw)
                progress.Refresh();
            fw::DatabaseRecord record = copyRecord(*stage, row);
            // Not in the stage's column list, as it is made here. Every task row carries the same
            // value, so the caller can take it from the first row as the replica's moment.
            if (tasks)
                record.Column(QStringLiteral("replicaDate"), replicaDate);
            inserted = replica.InsertRecord(table, record);
            // The row id must be taken before anything else is inserted into the replica, and
            // while row still stands on the source row it belongs to.
            if (inserted && copied)
                copied(row, replica.LastRowID());
            // A refused insert is not counted, so i is both the next row's index and the number
            // copied.
            i += inserted ? 1 : 0;
            return inserted;
        });
    // Filled in on failure too: if the third insert fails, it tells 2.
    if (rows)
        *rows = i;
    // Both are needed: read speaks for the working database, inserted for the replica.
    return read && inserted;
}
