#pragma once
#include "app/store/StoreResult.h"
#include "framework/database/RowStamp.h"

#include <QString>
#include <array>

namespace fw {
class Database;
}

// A project's own captions of the eight editor tabs, kept in its row of Tabs. They change on screen
// only when the project is next opened.
class TabCaptionStore {
public:
    enum class Panel { Top, Bottom }; // TabPanel1 (work steps), TabPanel2 (results)
    using Labels = std::array<QString, 4>;

    // toptab1 ... toptab4, or bottomtab1 ... bottomtab4.
    static std::array<QString, 4> Columns(Panel panel);

    // Stores the panel's four labels, exactly as typed, in the project's first row of Tabs (a new
    // row when it has none), and commits. Nothing is stored when a label is empty: Skipped. Unless
    // check is Overwrite, the row must still be as shown read it (TabCaptions::Stamp), else Changed.
    static StoreResult RenameTabs(fw::Database& db, const QString& projectID, Panel panel, const Labels& labels,
                                  const fw::RowStamp& shown, SaveCheck check);

    // Deletes the project's rows of Tabs, so both panels show their defaults at the next open.
    static StoreResult ResetTabs(fw::Database& db, const QString& projectID);

    // Said when the captions could not be written: the file, why, and that they stay as they were.
    static QString NotSavedMsg(const QString& databaseFile, const QString& why);
    static QString NotResetMsg(const QString& databaseFile, const QString& why);

    // What the window says once captions were stored or reset.
    static QString ChangedMessage();
};
