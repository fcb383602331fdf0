#pragma once
#include <QPixmap>
#include <QString>

// The pictures of the record windows' buttons, from this folder's resources.
class RecordPictures {
public:
    static QPixmap Picture(const QString& name);
};
