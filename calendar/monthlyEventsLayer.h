#pragma once
#include "mcDisplayDataClass.h"
#include "mcEventDataClass.h"
#include "monthlyCalendar.h"

// The month view with its events: one bar per event and day in the cells, an overflow box in a
// full cell, one selected event, and presses, releases and the Return key reported to the owner.
// The owner may empty eventData itself and repaint; the selection index stays as it was.
class monthlyEventsLayer : public monthlyCalendar {
    Q_OBJECT
public:
    explicit monthlyEventsLayer(QWidget* parent = nullptr);

    QString addEvent(const mcEventDataRef& evt, const QString& gUID, bool refresh);
    int DoubleClickInterval(int X, int Y);
    void deleteEvent(const QString& gUID, bool refresh);
    void selectEvent(const QString& gUID);
    void deselectEvents();

    // The canvas's release and key, at view coordinates; KeyDown takes the key's text.
    void MouseUp(int X, int Y);
    bool KeyDown(const QString& key);

    // True when c is not earlier than the earlier of a and b.
    bool isWithin(const QDateTime& a, const QDateTime& b, const QDateTime& c) const;

    QImage eventBarPicture(int eventID) const;
    static QString truncateString(const QString& text, int width, bool flag);

    QList<mcEventDataRef> eventData;
    QList<mcDisplayDataClass> displayData;
    int selectedEvent = 0;
    double lastClick = 0;
    bool isDoubleClick = false;
    bool moreSelected = false;
    int dbLastY = 0;
    int dblLastX = 0;

signals:
    void eventClicked(const mcEventDataRef& evt);
    void eventDoubleClicked(const mcEventDataRef& evt);
    void moreClicked(const QDateTime& d);
    void moreDoubleClicked(const QDateTime& d);
    void noEventSelected();
    void rightClickOnEvent(const mcEventDataRef& evt);
    void rightClickOnDate(const QDateTime& d);
    void doubleClickedOnDate(const QDateTime& d);
    void rightClickOnMore(const QDateTime& d);
    void returnKeyOnDate(const QDateTime& d);
    void returnKeyOnEvent(const mcEventDataRef& evt);

protected:
    bool MouseDown(int X, int Y) override;
    void Paint(QPainter& g) override;
    void Open() override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void paintSelectedDay(QPainter& g);
};
