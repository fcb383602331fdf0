#include "framework/controls/DateControl.h"

#include "framework/Clock.h"
#include "framework/Window.h"

#include <QDateEdit>

namespace fw {

DateControl::DateControl(QWidget* parent) : QWidget(parent), m_edit(new QDateEdit(this)) {
    m_edit->setCalendarPopup(true);
    m_edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_edit->setDate(Today());
    setFocusProxy(m_edit);
    connect(m_edit, &QDateEdit::dateChanged, this, [this] { emit Change(); });
}

QDate DateControl::DateValue() const {
    return m_edit->date();
}

void DateControl::SetDateValue(const QDate& date) {
    if (date.isValid())
        m_edit->setDate(date);
}

void DateControl::RegisterControlKind() {
    Window::RegisterControlKind(QStringLiteral("DateControl"),
                                [](QWidget* parent, const ControlSpec&) { return new DateControl(parent); });
}

void DateControl::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    m_edit->setGeometry(rect());
}

} // namespace fw
