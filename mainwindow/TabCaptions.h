#pragma once
#include "framework/database/RowStamp.h"

#include <QString>
#include <array>

namespace fw {
class Database;
class RecordSet;
} // namespace fw

// The captions of the eight editor tabs of a project: the four work-step tabs of TabPanel1, then
// the four result tabs of TabPanel2, from the project's row of Tabs.
class TabCaptions {
public:
    static constexpr int kCount = 8;
    using Captions = std::array<QString, kCount>;

    // toptab1 ... toptab4, bottomtab1 ... bottomtab4.
    static const std::array<const char*, kCount>& Columns();
    // Work Step, Policy, Best Practice, Guidance, Response, Conclusion, References, Other.
    static Captions Defaults();

    // The saved captions; an empty or missing value, a project without a row and a failed select
    // give the defaults. A null database gives the defaults too.
    // stamp, when given, gets the row as read (see Stamp); empty when the select failed.
    static Captions Load(fw::Database* db, const QString& projectID, fw::RowStamp* stamp = nullptr);
    // The eight caption columns of the current row of a select of every column of Tabs; null for a
    // project without a row, which is a state of its own.
    static fw::RowStamp Stamp(fw::RecordSet* row);
};
