#pragma once
#include <QColor>
#include <QDateTime>
#include <QString>
#include <memory>

// One calendar event. The views keep the owner's object itself, never a copy, so one record added
// to the day view and to the month view is one object; a later change of a field shows at the next
// paint. The views write only gUID.
class mcEventDataClass {
public:
    QDateTime startDate;
    QDateTime endDate;
    QString subject;
    bool allDay = false;
    QString gUID;
    QColor eventColor = QColor(0, 0, 0);
};

using mcEventDataRef = std::shared_ptr<mcEventDataClass>;
