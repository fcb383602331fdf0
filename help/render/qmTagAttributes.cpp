/*
 * Stores attribute values in a hash under lower-cased keys and lowers them again on lookup, so
 * "WIDTH" finds "width"; setting a key twice keeps the later value.
 */
#include "help/render/qmTagAttributes.h"

void qmTagAttributes::Clear() {
    m_values.clear();
}

void qmTagAttributes::Set(const QString& key, const QString& value) {
    m_values.insert(key.toLower(), value);
}

bool qmTagAttributes::HasKey(const QString& key) const {
    return m_values.contains(key.toLower());
}

QString qmTagAttributes::Value(const QString& key, const QString& defaultValue) const {
    return m_values.value(key.toLower(), defaultValue);
}

int qmTagAttributes::Count() const {
    return int(m_values.size());
}
