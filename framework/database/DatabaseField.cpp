/*
 * Reads one column of a record set's current row and converts it to the type asked for. Value
 * fetches from the record set at each call, so a field follows the current row, and the typed
 * getters build on it and on StringValue.
 */
#include "framework/database/DatabaseField.h"

#include "framework/Text.h"
#include "framework/database/RecordSet.h"

#include <QRegularExpression>

namespace fw {

namespace {

// Only these two types count as numbers; values of other types are converted through their text.
bool IsNumber(const QVariant& v) {
    const int type = v.metaType().id();
    return type == QMetaType::LongLong || type == QMetaType::Double;
}

// Texts read as numbers the way the engine casts them: leading blanks skipped, junk after the number ignored.
double LeadingNumber(const QString& text) {
    // "  12.5abc" gives 12.5 and "abc" gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

} // namespace

QString DatabaseField::Name() const {
    return IsValid() ? m_recordSet->ColumnName(m_index) : QString();
}

QVariant DatabaseField::Value() const {
    return IsValid() ? m_recordSet->CurrentValue(m_index) : QVariant();
}

// True also for a field that is not valid, as Value is empty then.
bool DatabaseField::IsNull() const {
    return !Value().isValid();
}

QString DatabaseField::StringValue() const {
    const QVariant v = Value();
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::Double:
        // Fifteen digits hide binary rounding: 0.1 + 0.2 reads "0.3".
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

qint64 DatabaseField::IntegerValue() const {
    const QVariant v = Value();
    if (v.metaType().id() == QMetaType::LongLong)
        return v.toLongLong();
    if (v.metaType().id() == QMetaType::Double)
        return qint64(v.toDouble());
    const QString text = StringValue().trimmed();
    bool ok = false;
    // Whole numbers are tried first because a double is exact only up to 2^53: 9007199254740993
    // would lose its last digit. "12abc" fails here and gives 12 below.
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    return qint64(LeadingNumber(text));
}

double DatabaseField::DoubleValue() const {
    const QVariant v = Value();
    if (IsNumber(v))
        return v.toDouble();
    return LeadingNumber(StringValue());
}

bool DatabaseField::BooleanValue() const {
    const QVariant v = Value();
    if (IsNumber(v))
        return v.toDouble() != 0;
    // Text other than "true" goes by its leading number, so "2" is true and "yes" is false.
    const QString text = StringValue().trimmed();
    if (TextEquals(text, QStringLiteral("true")))
        return true;
    return DoubleValue() != 0;
}

QByteArray DatabaseField::BlobValue() const {
    const QVariant v = Value();
    if (v.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray();
    // A number becomes its text, so 5 gives the single byte "5".
    return StringValue().toUtf8();
}

QDateTime DatabaseField::DateValue() const {
    return IsNull() ? QDateTime() : DateTimeFromSQL(StringValue());
}

bool DatabaseField::SetValue(const QVariant& value) {
    if (!m_recordSet)
        return false;
    return m_recordSet->SetCurrentValue(m_index, value);
}

} // namespace fw
