/*
 * Puts a splitter control of a plug-in library behind a Qt class. Calls go down: a public method
 * names its table entry, and the entry's function is cast to a matching type and called with the
 * control's object. Events come back up: OpenControl registers free functions under the events'
 * signatures, and those find the SplitterControl through the object's user pointer, then emit a
 * signal or ask a callback. A function or object that is absent turns a call into a no-op or a
 * false, null or 0 answer. HitTest and ChangeMouseCursor have to be set before OpenControl, which
 * decides there whether to register them.
 */
#include "SplitterControl.h"
#include "PluginEntryTable.h"

#include <QPainter>

namespace fw {
namespace {

using Add = void (*)(ArdvelsObject*, ArdvelsObject*, uint8_t);
using BooleanResult = uint8_t (*)(ArdvelsObject*);
using ObjectResult = ArdvelsObject* (*)(ArdvelsObject*);
using Plain = void (*)(ArdvelsObject*);
using Docking = void (*)(ArdvelsObject*, uint8_t);
using PositionGet = int32_t (*)(ArdvelsObject*, intptr_t);
using PositionSet = void (*)(ArdvelsObject*, intptr_t, int32_t);
using IsDockedGet = uint8_t (*)(ArdvelsObject*, intptr_t);

// Null for a null object, or when the user pointer is empty or names something other than a
// SplitterControl. The handlers test for that and drop the event.
SplitterControl* owner(ArdvelsObject* o) {
    return o ? qobject_cast<SplitterControl*>(o->user.data()) : nullptr;
}

// The handlers the control's events reach; each passes the event on as a signal.
void onSplitterMoved(ArdvelsObject* o, int32_t x, int32_t y) {
    if (auto* c = owner(o))
        emit c->SplitterMoved(x, y);
}
// A signal carries no answer back, so the event's Boolean is fixed at false whatever the connected
// slots do.
uint8_t onMouseDown(ArdvelsObject* o, int32_t x, int32_t y) {
    if (auto* c = owner(o))
        emit c->MouseDown(x, y);
    return 0;
}
void onMouseUp(ArdvelsObject* o, int32_t x, int32_t y) {
    if (auto* c = owner(o))
        emit c->MouseUp(x, y);
}
// The cast from the graphics context to QPainter is unchecked: it relies on the plug-in's g being
// backed by a QPainter.
void onPaint(ArdvelsObject* o, ArdvelsObject* g, uint8_t horizontal) {
    if (auto* c = owner(o))
        emit c->Paint(static_cast<QPainter*>(HostObject::GraphicsContext(g)), horizontal != 0);
}
// The condition covers the whole && chain: without an owner or a callback the answer is 0, and a
// callback's true becomes 1.
uint8_t onHitTest(ArdvelsObject* o, int32_t x, int32_t y, uint8_t horizontal) {
    auto* c = owner(o);
    return c && c->HitTest && c->HitTest(x, y, horizontal != 0) ? 1 : 0;
}
void onDocked(ArdvelsObject* o, uint8_t before) {
    if (auto* c = owner(o))
        emit c->Docked(before != 0);
}
void onUndocked(ArdvelsObject* o, uint8_t before) {
    if (auto* c = owner(o))
        emit c->Undocked(before != 0);
}
void onInitialPosition(ArdvelsObject* o) {
    if (auto* c = owner(o))
        emit c->InitialPosition();
}
// The callback is tested again here although OpenControl tested it: it is a public member that can
// be emptied after opening, and calling an empty std::function throws.
void onChangeMouseCursor(ArdvelsObject* o, uint8_t over, uint8_t clicked) {
    if (auto* c = owner(o); c && c->ChangeMouseCursor)
        c->ChangeMouseCursor(over != 0, clicked != 0);
}

// Erases the handler's type so that one registration call takes them all. The compiler can then no
// longer compare a handler with its signature text, so parameters and result must be kept in step
// by hand: Integer is int32_t, Boolean is uint8_t, an object is ArdvelsObject*.
template <class F> ArdvelsFunction handler(F f) {
    return reinterpret_cast<ArdvelsFunction>(f);
}

} // namespace

// The control's record is read from the table entry of one of its methods, SplitterAddControl, so
// that entry is needed to make the control as well as to call the method.
SplitterControl::SplitterControl(QWidget* parent)
    : PluginControl(PluginEntries().Member(PluginEntry::SplitterAddControl).controlRecord, parent) {
    if (QWidget* w = Widget()) {
        // The common control events come from the widget itself.
        connect(w, SIGNAL(Open()), this, SIGNAL(Open()));
        // Connected by name because w is typed as a plain QWidget, which declares no such signals.
        // A misspelt name shows up at run time, not when compiling.
        connect(w, SIGNAL(MouseEnter()), this, SIGNAL(MouseEnter()));
        connect(w, SIGNAL(MouseExit()), this, SIGNAL(MouseExit()));
    }
}

void SplitterControl::OpenControl() {
    SetEventHandler("SplitterMoved(X as Integer,Y as Integer)", handler(&onSplitterMoved));
    SetEventHandler("MouseDown(X as Integer,Y as Integer) as Boolean", handler(&onMouseDown));
    SetEventHandler("MouseUp(X as Integer,Y as Integer)", handler(&onMouseUp));
    SetEventHandler("Paint(g as Graphics,IsHorizontal as Boolean)", handler(&onPaint));
    SetEventHandler("Docked(before as Boolean)", handler(&onDocked));
    SetEventHandler("Undocked(before as Boolean)", handler(&onUndocked));
    SetEventHandler("InitialPosition()", handler(&onInitialPosition));
    // Implemented only when asked for: an implemented handler replaces the built-in behaviour.
    SetEventHandler("HitTest(X as Integer,Y as Integer,IsHorizontal as Boolean) as Boolean",
                    HitTest ? handler(&onHitTest) : nullptr);
    SetEventHandler("ChangeMouseCursor(mouseOverActiveArea as Boolean,clicked as Boolean)",
                    ChangeMouseCursor ? handler(&onChangeMouseCursor) : nullptr);
    // Comes last, so that an event raised while the base class opens the control already finds its
    // handler.
    PluginControl::OpenControl();
}

// Shared by the five Add methods, whose entries must all have the Add signature. A null widget is
// ignored.
void SplitterControl::add(PluginEntry entry, QWidget* widget, bool beforeSplitter) {
    auto f = PluginEntries().Function<Add>(entry);
    if (!f || !Object() || !widget)
        return;
    // Both handles are named locals so that they live until f returns; the raw pointers handed
    // over come from them.
    const HostObject held = Object();
    const HostObject ctrl = HostObject::ForNative(widget);
    f(held.Get(), ctrl.Get(), beforeSplitter ? 1 : 0);
}

// Any non-zero byte counts as true. False also stands for an unbound entry or a control without an
// object, so a caller can't tell these apart.
bool SplitterControl::boolean(PluginEntry entry) {
    auto f = PluginEntries().Function<BooleanResult>(entry);
    if (!f || !Object())
        return false;
    const HostObject held = Object();
    return f(held.Get()) != 0;
}

QWidget* SplitterControl::object(PluginEntry entry) {
    auto f = PluginEntries().Function<ObjectResult>(entry);
    if (!f || !Object())
        return nullptr;
    const HostObject held = Object();
    // This handle ends with the method, and the caller receives a bare widget pointer that carries
    // no ownership. A native object that is not a QWidget gives null.
    const HostObject result = HostObject::Adopt(f(held.Get()));
    return qobject_cast<QWidget*>(result.Native());
}

void SplitterControl::call(PluginEntry entry) {
    auto f = PluginEntries().Function<Plain>(entry);
    if (!f || !Object())
        return;
    const HostObject held = Object();
    f(held.Get());
}

void SplitterControl::AddControl(QWidget* ctrl, bool before) {
    add(PluginEntry::SplitterAddControl, ctrl, before);
}
void SplitterControl::AddWindow(QWidget* container, bool before) {
    add(PluginEntry::SplitterAddWindow, container, before);
}
void SplitterControl::AddControlNoResize(QWidget* ctrl, bool before) {
    add(PluginEntry::SplitterAddControlNoResize, ctrl, before);
}
void SplitterControl::AddWindowNoResize(QWidget* container, bool before) {
    add(PluginEntry::SplitterAddWindowNoResize, container, before);
}
void SplitterControl::AddUnmanagedControl(QWidget* ctrl, bool before) {
    add(PluginEntry::SplitterAddUnmanagedControl, ctrl, before);
}
// The place in the walk is not recorded in this class; HasNext, GetNext, PeekNext and MoveFirst
// just pass the request on. With the entry unbound HasNext is false, so a loop on it ends at once.
bool SplitterControl::HasNext() {
    return boolean(PluginEntry::SplitterHasNext);
}
QWidget* SplitterControl::GetNext() {
    return object(PluginEntry::SplitterGetNext);
}
QWidget* SplitterControl::PeekNext() {
    return object(PluginEntry::SplitterPeekNext);
}
void SplitterControl::MoveFirst() {
    call(PluginEntry::SplitterMoveFirst);
}
bool SplitterControl::NextIsBefore() {
    return boolean(PluginEntry::SplitterNextIsBefore);
}
void SplitterControl::Undock() {
    call(PluginEntry::SplitterUndock);
}

void SplitterControl::Dock(bool before) {
    auto f = PluginEntries().Function<Docking>(PluginEntry::SplitterDock);
    if (!f || !Object())
        return;
    const HostObject held = Object();
    f(held.Get(), before ? 1 : 0);
}

// The accessor types have an extra intptr_t after the object, passed as 0, which the method types
// lack. The 0 returned without a function or object looks the same as a real position of 0.
int SplitterControl::Position() {
    auto f = PluginEntries().Function<PositionGet>(PluginEntry::SplitterPositionGet);
    if (!f || !Object())
        return 0;
    const HostObject held = Object();
    return f(held.Get(), 0);
}

// The new value goes last, after the extra argument; swapping the two would still compile.
void SplitterControl::SetPosition(int position) {
    auto f = PluginEntries().Function<PositionSet>(PluginEntry::SplitterPositionSet);
    if (!f || !Object())
        return;
    const HostObject held = Object();
    f(held.Get(), 0, position);
}

// Doesn't use boolean(), because this entry takes the extra argument and BooleanResult has no room
// for it.
bool SplitterControl::IsDocked() {
    auto f = PluginEntries().Function<IsDockedGet>(PluginEntry::SplitterIsDockedGet);
    if (!f || !Object())
        return false;
    const HostObject held = Object();
    return f(held.Get(), 0) != 0;
}

} // namespace fw
