// Every control of a window, and above all each one a person types into, is reached from the keyboard
// once per round, in reading order: Tab from one control to the next, and Ctrl+Tab out of an editor
// that keeps Tab as a character.
#include "tests/windows/WindowCatalog.h"

#include "framework/TabOrder.h"
#include "framework/controls/DateControl.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

bool takesTyping(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return !t->isReadOnly();
    if (auto* list = qobject_cast<const QTreeWidget*>(w)) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->flags() & Qt::ItemIsEditable)
                return true;
        return false;
    }
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const fw::DateControl*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

// The outermost control of a typed-into kind that holds w: a combo box's or date field's inner
// line edit stands for the box.
QWidget* typedControlOf(QWidget* w, QWidget* window) {
    QWidget* found = nullptr;
    for (QWidget* p = w; p && p != window; p = p->parentWidget())
        if (takesTyping(p))
            found = p;
    return found;
}

// The controls Tab stops at, a typed-into control once for all its inner parts, in reading order.
// The order is that of the whole design, hidden and disabled controls too; Tab reaches those shown
// and enabled now.
QList<QWidget*> reachableInReadingOrder(QWidget* window) {
    QList<QWidget*> stops;
    QList<QRect> rects;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || w->focusProxy() || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        QWidget* typed = typedControlOf(w, window);
        QWidget* stop = typed ? typed : w;
        if (stops.contains(stop))
            continue;
        stops << stop;
        rects << QRect(stop->mapTo(window, QPoint()), stop->size());
    }
    QList<QWidget*> out;
    for (int i : fw::ReadingOrder(rects))
        if (stops[i]->isVisibleTo(window) && stops[i]->isEnabled())
            out << stops[i];
    return out;
}

QString namesOf(const QList<QWidget*>& controls) {
    QStringList names;
    for (const QWidget* w : controls)
        names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return names.join(QStringLiteral(", "));
}

// Presses the key that moves on from the focused control, as a person would: Tab, or Ctrl+Tab in an
// editor that types Tab as a character.
void moveOn(QWidget* focused) {
    auto* editor = qobject_cast<QTextEdit*>(focused);
    for (QWidget* p = focused; !editor && p; p = p->parentWidget())
        editor = qobject_cast<QTextEdit*>(p);
    const bool tabIsText = editor && !editor->tabChangesFocus() && !editor->isReadOnly();
    QTest::keyClick(focused, Qt::Key_Tab, tabIsText ? Qt::ControlModifier : Qt::NoModifier);
}

class EveryWindowTabs : public WindowsFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(EveryWindowTabs, TabReachesEachControlOnceInReadingOrder) {
    const WindowCase& c = GetParam();
    QWidget* window = build(c);
    window->activateWindow();
    const QList<QWidget*> expected = reachableInReadingOrder(window);
    if (expected.isEmpty())
        return;
    expected.first()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> reached{expected.first()};
    int stayed = 0; // a date field takes Tab from section to section before it lets go
    // One round: until the focus comes back to the first control, or has clearly gone astray.
    for (int step = 0; step < 4 * int(expected.size()) + 10; ++step) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << c.name << ": the focus left the window after " << namesOf(reached).toStdString();
        moveOn(focused);
        QWidget* now = QApplication::focusWidget();
        if (!now || now->window() != window)
            break;
        QWidget* typed = typedControlOf(now, window);
        QWidget* stop = typed ? typed : now;
        if (stop == expected.first() && reached.size() > 1)
            break;
        if (stop != reached.last())
            reached << stop;
        stayed = now == focused ? stayed + 1 : 0;
        if (stayed == 3)
            break; // the key moves nothing
    }
    EXPECT_EQ(namesOf(reached), namesOf(expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryWindowTabs, ::testing::ValuesIn(AllWindows()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
