#pragma once
#include <QDate>
#include <QWidget>

class QDateEdit;

namespace fw {

struct ControlSpec;

// A date field with a calendar pop-up. DateValue is the date shown; it starts on today's date
// (the clock's), since a design date of 0/0/0 leaves the choice to the control.
class DateControl : public QWidget {
    Q_OBJECT
public:
    explicit DateControl(QWidget* parent = nullptr);

    QDate DateValue() const;
    // An invalid date is ignored, so a text that does not parse leaves the date shown.
    void SetDateValue(const QDate& date);

    // Makes the kind "DateControl" known to fw::Window::AddControl.
    static void RegisterControlKind();

signals:
    // The date shown changed, by the user or by SetDateValue.
    void Change();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QDateEdit* m_edit;
};

} // namespace fw
