#pragma once
#include <QHash>
#include <QString>

// The attributes of one tag; keys ignore letter case. The tag's name is kept under "<>".
class qmTagAttributes {
public:
    void Clear();
    void Set(const QString& key, const QString& value);
    bool HasKey(const QString& key) const;
    QString Value(const QString& key, const QString& defaultValue = QString()) const;
    int Count() const;

private:
    QHash<QString, QString> m_values;
};
