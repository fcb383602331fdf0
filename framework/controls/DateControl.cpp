#include "framework/controls/DateControl.h"

#include "framework/Clock.h"
#include "framework/Window.h"

#include <QDateEdit>
#include <QKeyEvent>

namespace fw {

namespace {

// The toolkit's date field takes typed digits section by section, and drops some: over a selection
// of the whole field the year is lost, and a "-" typed after a full year skips the month. What a
// person types in one go is therefore also read as a whole date, and when it is one it is the date.
class TypedDateEdit : public QDateEdit {
public:
    explicit TypedDateEdit(QWidget* parent) : QDateEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const QString text = e->text();
        const bool typing = text.size() == 1 && (text.at(0).isDigit() || text == QLatin1String("-") ||
                                                 text == QLatin1String("/") || text == QLatin1String("."));
        if (!typing || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            m_typed.clear();
        QDateEdit::keyPressEvent(e);
        if (!typing)
            return;
        m_typed += text;
        if (const QDate typed = typedDate(); typed.isValid()) {
            m_typed.clear();
            setDate(typed);
        }
    }
    void focusInEvent(QFocusEvent* e) override {
        m_typed.clear();
        QDateEdit::focusInEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        m_typed.clear();
        QDateEdit::mousePressEvent(e);
    }

private:
    QDate typedDate() const {
        QString t = m_typed;
        t.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
        // A whole date only: four digits of year, then month and day.
        for (const char* format : {"yyyy-MM-dd", "yyyyMMdd"})
            if (t.size() == QLatin1String(format).size())
                if (const QDate d = QDate::fromString(t, QLatin1String(format)); d.isValid())
                    return d;
        return {};
    }
    QString m_typed;
};

} // namespace

DateControl::DateControl(QWidget* parent) : QWidget(parent), m_edit(new TypedDateEdit(this)) {
    m_edit->setCalendarPopup(true);
    m_edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_edit->setDate(Today());
    setFocusProxy(m_edit);
    // A control that takes no focus of its own cannot be given a place in the Tab order.
    setFocusPolicy(m_edit->focusPolicy());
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
