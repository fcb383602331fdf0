#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace fw {

// A row to insert: named column values, each text, integer, double, blob or NULL. A column that is
// not set gets no value in the insert. Setting a name again (in any letter case) replaces its value.
class DatabaseRecord {
public:
    void Column(const QString& name, const QString& value) { SetColumnValue(name, QVariant(value)); }
    void IntegerColumn(const QString& name, qint64 value) { SetColumnValue(name, QVariant(value)); }
    void DoubleColumn(const QString& name, double value) { SetColumnValue(name, QVariant(value)); }
    void BlobColumn(const QString& name, const QByteArray& value) { SetColumnValue(name, QVariant(value)); }
    void NullColumn(const QString& name) { SetColumnValue(name, QVariant()); }
    // An invalid QVariant is NULL, a QByteArray a blob, a QString text; other types as Database binds them.
    void SetColumnValue(const QString& name, const QVariant& value);

    int ColumnCount() const { return int(m_columns.size()); }
    QString ColumnName(int index) const { return m_columns.at(index).first; }    // 0-based
    QVariant ColumnValue(int index) const { return m_columns.at(index).second; } // 0-based
    // The value set for a name, or an invalid QVariant when none was set.
    QVariant ColumnValue(const QString& name) const;

private:
    QList<QPair<QString, QVariant>> m_columns;
};

} // namespace fw
