/*
 * Keeps named values in the order first set, one entry per name as TextEquals compares them; a
 * later set replaces the value but keeps the position and spelling first given.
 */
#include "framework/database/DatabaseRecord.h"

#include "framework/Text.h"

namespace fw {

void DatabaseRecord::SetColumnValue(const QString& name, const QVariant& value) {
    for (auto& column : m_columns) {
        if (TextEquals(column.first, name)) {
            column.second = value;
            return;
        }
    }
    m_columns.append({name, value});
}

QVariant DatabaseRecord::ColumnValue(const QString& name) const {
    for (const auto& column : m_columns) {
        if (TextEquals(column.first, name))
            return column.second;
    }
    return QVariant();
}

} // namespace fw
