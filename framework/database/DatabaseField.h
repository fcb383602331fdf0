#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace fw {

class RecordSet;

// One column of a record set's current row. A light handle: it must not outlive its record set.
// A field that names no column of the selection is invalid; it reads as NULL and cannot be set.
class DatabaseField {
public:
    bool IsValid() const { return m_recordSet && m_index >= 0; }
    QString Name() const;

    // The native value: invalid QVariant for NULL, qint64, double, QString or QByteArray (blob).
    QVariant Value() const;
    bool IsNull() const;
    QString StringValue() const; // NULL gives the empty text; a blob is read as UTF-8 text
    qint64 IntegerValue() const;
    double DoubleValue() const;
    bool BooleanValue() const; // a non-zero number or the text "true" (any case)
    QByteArray BlobValue() const;
    QDateTime DateValue() const; // SQL date or date-time text; invalid for anything else

    // Only between the record set's Edit and Update.
    bool SetValue(const QVariant& value);
    bool SetStringValue(const QString& value) { return SetValue(QVariant(value)); }
    bool SetIntegerValue(qint64 value) { return SetValue(QVariant(value)); }
    bool SetDoubleValue(double value) { return SetValue(QVariant(value)); }
    bool SetBooleanValue(bool value) { return SetValue(QVariant(qint64(value ? 1 : 0))); }
    bool SetBlobValue(const QByteArray& value) { return SetValue(QVariant(value)); }
    bool SetNull() { return SetValue(QVariant()); }

private:
    friend class RecordSet;
    DatabaseField(RecordSet* recordSet, int index) : m_recordSet(recordSet), m_index(index) {}

    RecordSet* m_recordSet = nullptr;
    int m_index = -1; // 0-based column of the selection
};

} // namespace fw
