// Registration of the WindowSplitter control with the host. The bar is a widget of its own that draws
// itself and takes its mouse events; the glue hands it to the host, carries its stored settings in
// the instance data, and passes its events to the handlers the control's user implemented.
#include "framework/plugin/PluginServices.h"
#include "plugins/splitter/WindowSplitter.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cstddef>
#include <iterator>
#include <memory>

namespace {

// The callbacks look up host services through this one object, so ArdvelsPluginEntry starts it
// before it registers the control.
ardvels_plugin::PluginServices services;
// Declared early because data() needs the record's dataOffset, while the record can be built only
// after the tables and callbacks that themselves rely on data().
ArdvelsControlRecord* WindowSplitterControl();

// The stored settings, in the order of their property records; the host reads and writes them.
struct SplitterSettings {
    int32_t MinBeforeArea;
    int32_t MinAfterArea;
    // Field widths have to match the property records: uint8_t for a Boolean, int32_t for an
    // Integer.
    uint8_t CarbonLiveMove;
    uint8_t ClassicLiveMove;
    uint8_t WinLiveMove;
    int32_t MacStyle;
    int32_t MacFailStyle;
    int32_t WinStyle;
    int32_t LinuxStyle;
    uint8_t DockAfter;
    uint8_t DockBefore;
    int32_t DockAfterSize;
    int32_t DockBeforeSize;
    int32_t DoubleClickAction;
};

struct SplitterState;

// The bar with its event handlers open to the host's callbacks.
class HostedSplitter : public WindowSplitter {
public:
    ~HostedSplitter() override;
    using WindowSplitter::mouseMoveEvent;
    using WindowSplitter::mousePressEvent;
    using WindowSplitter::mouseReleaseEvent;
    // Set by Construct and cleared by Close; null means that no state is left to be told of the
    // bar's end.
    SplitterState* owner = nullptr;
};

// One for each control, made in Construct and deleted in Close. It does not own the bar, which may
// be destroyed first and then reads as null here.
struct SplitterState {
    QPointer<HostedSplitter> bar;
    std::unique_ptr<QObject> connections; // the hooks to the user's handlers, renewed at each opening
};

// The host closes the control from the bar's destroyed signal, which comes after this destructor; a
// QPointer still points at the bar then, so the state forgets it here, while the bar is whole.
HostedSplitter::~HostedSplitter() {
    if (owner)
        owner->bar = nullptr;
}

struct SplitterData {
    // Must stay the first member: the property records give offsets within SplitterSettings, and
    // these hold for the whole block only while the settings start at 0.
    SplitterSettings settings;
    // Null after Close; bar() tests it, so a late call from the host finds no bar and does
    // nothing.
    SplitterState* state;
};

// The control record declares the instance data's size as the library always has.
constexpr intptr_t kSplitterDataSize = 124;
// On a 64-bit build the settings take 44 bytes and the pointer follows at 48, so 56 of the 124
// bytes are in use.
static_assert(sizeof(SplitterData) <= kSplitterDataSize, "SplitterData must fit the declared instance data");

// Adds the record's dataOffset to the object's address. The offset is read at each call, from the
// same static record that was registered with the host.
SplitterData* data(ArdvelsObject* o) {
    return o ? reinterpret_cast<SplitterData*>(reinterpret_cast<unsigned char*>(o) +
                                               WindowSplitterControl()->dataOffset)
             : nullptr;
}

// The one way the methods reach the widget. Null covers three cases: no object, a control already
// closed, and a bar already destroyed.
HostedSplitter* bar(ArdvelsObject* o) {
    SplitterData* d = data(o);
    return d && d->state ? d->state->bar.data() : nullptr;
}

// Handles travel as void pointers made from a QObject*, so they must come back as QObject* before
// the cast to QWidget, which has a second base class. An object without a widget gives null, and
// the bar's append ignores null.
QWidget* widgetOf(ArdvelsObject* control) {
    auto handle = services.Service<void* (*)(ArdvelsObject*)>(ARDVELS_SERVICE_CONTROL_HANDLE);
    return handle ? qobject_cast<QWidget*>(static_cast<QObject*>(handle(control))) : nullptr;
}

// Hands over the QObject* form that Construct uses too. The null widget that GetNext gives at the
// end of the list becomes a null object without asking the host.
ArdvelsObject* objectFor(QWidget* widget) {
    auto make = services.Service<ArdvelsObject* (*)(void*)>(ARDVELS_SERVICE_OBJECT_FOR_HANDLE);
    return widget && make ? make(static_cast<QObject*>(widget)) : nullptr;
}

// ---- Methods ----

void AddControl(ArdvelsObject* o, ArdvelsObject* ctrl, uint8_t before) {
    // A nonzero byte means the control lies before the bar, that is, to its left or above it.
    if (HostedSplitter* b = bar(o))
        b->AddControl(widgetOf(ctrl), before != 0);
}
void AddControlNoResize(ArdvelsObject* o, ArdvelsObject* ctrl, uint8_t before) {
    if (HostedSplitter* b = bar(o))
        b->AddControlNoResize(widgetOf(ctrl), before != 0);
}
void AddUnmanagedControl(ArdvelsObject* o, ArdvelsObject* ctrl, uint8_t before) {
    if (HostedSplitter* b = bar(o))
        b->AddUnmanagedControl(widgetOf(ctrl), before != 0);
}
uint8_t HasNext(ArdvelsObject* o) {
    HostedSplitter* b = bar(o);
    return b && b->HasNext() ? 1 : 0;
}
ArdvelsObject* GetNext(ArdvelsObject* o) {
    HostedSplitter* b = bar(o);
    // The bar's iteration steps on even if the host service is missing and the result is null.
    return b ? objectFor(b->GetNext()) : nullptr;
}
ArdvelsObject* PeekNext(ArdvelsObject* o) {
    HostedSplitter* b = bar(o);
    return b ? objectFor(b->PeekNext()) : nullptr;
}
void MoveFirst(ArdvelsObject* o) {
    if (HostedSplitter* b = bar(o))
        b->MoveFirst();
}
uint8_t NextIsBefore(ArdvelsObject* o) {
    HostedSplitter* b = bar(o);
    // Speaks of the control that GetNext would return next, so a loop has to ask this before it
    // calls GetNext.
    return b && b->NextIsBefore() ? 1 : 0;
}
void Dock(ArdvelsObject* o, uint8_t before) {
    if (HostedSplitter* b = bar(o))
        b->Dock(before != 0);
}
void Undock(ArdvelsObject* o) {
    if (HostedSplitter* b = bar(o))
        b->Undock();
}
// The second parameter belongs to the accessor's signature and is not used. Without a bar the
// answer is 0, which can also be a real position.
int32_t PositionGet(ArdvelsObject* o, intptr_t) {
    HostedSplitter* b = bar(o);
    return b ? b->Position() : 0;
}
void PositionSet(ArdvelsObject* o, intptr_t, int32_t value) {
    // Runs the bar's full move: the controls on both sides follow, and a value inside an enabled
    // docking zone docks the bar instead of leaving it there.
    if (HostedSplitter* b = bar(o))
        b->SetPosition(value);
}
uint8_t IsDockedGet(ArdvelsObject* o, intptr_t) {
    HostedSplitter* b = bar(o);
    return b && b->IsDocked() ? 1 : 0;
}

// ---- Records ----

template <class F> ArdvelsFunction fn(F f) {
    // All callbacks share one pointer type in the records. The declaration text is then the only
    // statement of the signature, and it must match the function.
    return reinterpret_cast<ArdvelsFunction>(f);
}

// The Control and Window forms of a method share one function, since both arguments arrive as
// ArdvelsObject* and go through widgetOf.
ArdvelsMethodRecord splitterMethods[] = {
    {fn(&AddControl), nullptr, "AddControl(ctrl as Control,beforeSplitter as Boolean)"},
    {fn(&AddControl), nullptr, "AddControl(container as Window,beforeSplitter as Boolean)"},
    {fn(&AddControlNoResize), nullptr, "AddControlNoResize(ctrl as Control,beforeSplitter as Boolean)"},
    {fn(&AddControlNoResize), nullptr, "AddControlNoResize(container as Window,beforeSplitter as Boolean)"},
    {fn(&AddUnmanagedControl), nullptr, "AddUnmanagedControl(ctrl as Control,beforeSplitter as Boolean)"},
    {fn(&HasNext), nullptr, "HasNext() as Boolean"},
    {fn(&GetNext), nullptr, "GetNext() as Object"},
    {fn(&PeekNext), nullptr, "PeekNext() as Object"},
    {fn(&MoveFirst), nullptr, "MoveFirst()"},
    {fn(&NextIsBefore), nullptr, "NextIsBefore() as Boolean"},
    {fn(&Dock), nullptr, "Dock(before as Boolean)"},
    {fn(&Undock), nullptr, "Undock()"},
};

// The property holds an Integer, so the order of the labels matters. Counted from 0, the defaults
// of 3 for MacStyle and LinuxStyle fall on OS-X here and on Linux Native in linuxStyles.
const char* const fiveStyles[] = {"Brindle", "Outlook", "None", "OS-X", "OS-X-Metal"};
const char* const threeStyles[] = {"Brindle", "Outlook", "None"};
const char* const linuxStyles[] = {"Brindle", "Outlook", "None", "Linux Native"};
const char* const doubleClickActions[] = {"None", "DockBack", "DockForward"};

// A setting without accessors, found by its offset. Taking name both as text and as field keeps
// the property's name and its storage together.
#define STORED(group, name, type)                                                                                      \
    {                                                                                                                  \
        group, #name, type, ARDVELS_PROPERTY_STORED, ARDVELS_NO_ACCESSOR, ARDVELS_NO_ACCESSOR,                         \
            offsetof(SplitterSettings, name), 0, 0, nullptr                                                            \
    }
// As STORED, with a list of labels; it must be given a real array, as std::size does not accept a
// bare pointer.
#define LABELLED(group, name, labels)                                                                                  \
    {                                                                                                                  \
        group, #name, "Integer", ARDVELS_PROPERTY_STORED_LABELLED, ARDVELS_NO_ACCESSOR, ARDVELS_NO_ACCESSOR,           \
            offsetof(SplitterSettings, name), 0, std::size(labels), labels                                             \
    }

// The order of the records is free, because each one carries its own offset: DockBefore stands
// ahead of DockAfter here and behind it in the struct. Position and IsDocked have no storage and
// ask the bar.
ArdvelsPropertyRecord splitterProperties[] = {
    STORED("Behavior", MinBeforeArea, "Integer"),
    STORED("Behavior", MinAfterArea, "Integer"),
    STORED("Behavior", CarbonLiveMove, "Boolean"),
    STORED("Behavior", ClassicLiveMove, "Boolean"),
    STORED("Behavior", WinLiveMove, "Boolean"),
    STORED("Docking", DockBefore, "Boolean"),
    STORED("Docking", DockBeforeSize, "Integer"),
    STORED("Docking", DockAfter, "Boolean"),
    STORED("Docking", DockAfterSize, "Integer"),
    LABELLED("Appearance", MacStyle, fiveStyles),
    LABELLED("Appearance", MacFailStyle, threeStyles),
    LABELLED("Appearance", WinStyle, threeStyles),
    LABELLED("Appearance", LinuxStyle, linuxStyles),
    LABELLED("Behavior", DoubleClickAction, doubleClickActions),
    {nullptr, "Position", "Integer", ARDVELS_PROPERTY_ACCESSORS, fn(&PositionGet), fn(&PositionSet), 0, 0, 0, nullptr},
    {nullptr, "IsDocked", "Boolean", ARDVELS_PROPERTY_ACCESSORS, fn(&IsDockedGet), ARDVELS_NO_ACCESSOR, 0, 0, 0,
     nullptr},
};

#undef STORED
#undef LABELLED

// The values index splitterEvents, so a new event goes before EventCount and its record at the
// same place in the table. A record left out would still compile and leave an empty one at the
// end.
enum Event {
    SplitterMovedEvent,
    MouseDownEvent,
    MouseUpEvent,
    PaintEvent,
    HitTestEvent,
    DockedEvent,
    UndockedEvent,
    InitialPositionEvent,
    ChangeMouseCursorEvent,
    EventCount
};

ArdvelsEventRecord splitterEvents[EventCount] = {
    {"SplitterMoved(X as Integer,Y as Integer)", 0},
    {"MouseDown(X as Integer,Y as Integer) as Boolean", 0},
    {"MouseUp(X as Integer,Y as Integer)", 0},
    {"Paint(g as Graphics,IsHorizontal as Boolean)", 0},
    {"HitTest(X as Integer,Y as Integer,IsHorizontal as Boolean) as Boolean", 0},
    {"Docked(before as Boolean)", 0},
    {"Undocked(before as Boolean)", 0},
    {"InitialPosition()", 0},
    {"ChangeMouseCursor(mouseOverActiveArea as Boolean,clicked as Boolean)", 0},
};

// ---- Callbacks ----

void Construct(ArdvelsObject* o) {
    SplitterData* d = data(o);
    // Filled by position in the order of the struct: 35 for both minimum areas, CarbonLiveMove on,
    // style 3 for Mac and Linux, docking off with zones of 40, and no double-click action. Moving
    // a field means moving its value here.
    d->settings = {35, 35, 1, 0, 0, 3, 0, 0, 3, 0, 0, 40, 40, 0};
    d->state = new SplitterState;
    // The bar starts without a parent. Until it gets one, a move cannot dock it and a drag cannot
    // show an outline.
    d->state->bar = new HostedSplitter;
    // The link back lets the bar's destructor clear the pointer held in the state.
    d->state->bar->owner = d->state;
    if (auto hand = services.Service<void (*)(ArdvelsObject*, void*)>(ARDVELS_SERVICE_SET_CONTROL_HANDLE))
        hand(o, static_cast<QObject*>(d->state->bar.data()));
}

// Copies the stored values into the bar. Only Open calls this, so a change the host writes to the
// instance data reaches the bar at the next opening.
void applySettings(WindowSplitter* b, const SplitterSettings& s) {
    b->SetMinBeforeArea(s.MinBeforeArea);
    b->SetMinAfterArea(s.MinAfterArea);
    b->SetCarbonLiveMove(s.CarbonLiveMove != 0);
    b->SetClassicLiveMove(s.ClassicLiveMove != 0);
    b->SetWinLiveMove(s.WinLiveMove != 0);
    b->SetMacStyle(s.MacStyle);
    b->SetMacFailStyle(s.MacFailStyle);
    b->SetWinStyle(s.WinStyle);
    b->SetLinuxStyle(s.LinuxStyle);
    b->SetDockAfter(s.DockAfter != 0);
    b->SetDockBefore(s.DockBefore != 0);
    b->SetDockAfterSize(s.DockAfterSize);
    b->SetDockBeforeSize(s.DockBeforeSize);
    b->SetDoubleClickAction(s.DoubleClickAction);
}

// Returns null if the user has not implemented the event or the host lacks the service. F is
// unchecked and has to match the parameters in the event's declaration, with the object put first.
template <class F> F handlerOf(ArdvelsObject* o, Event e) {
    auto find = services.Service<ArdvelsFunction (*)(ArdvelsObject*, intptr_t)>(ARDVELS_SERVICE_EVENT_HANDLER);
    return find ? reinterpret_cast<F>(find(o, splitterEvents[e].hostWord)) : nullptr;
}

void Open(ArdvelsObject* o) {
    SplitterData* d = data(o);
    HostedSplitter* b = bar(o);
    if (!b)
        return;
    // Settings go in before the hooks, so no user handler is connected while they are applied.
    applySettings(b, d->settings);
    // Replacing the object deletes the earlier one, and Qt drops the connections that had it as
    // context. A second opening therefore does not make a handler run twice for one signal.
    d->state->connections = std::make_unique<QObject>();
    QObject* hooks = d->state->connections.get();

    // The two values are the distance moved, not a position; the one across the bar's direction of
    // travel is 0.
    if (auto h = handlerOf<void (*)(ArdvelsObject*, int32_t, int32_t)>(o, SplitterMovedEvent))
        QObject::connect(b, &WindowSplitter::SplitterMoved, hooks, [o, h](int x, int y) { h(o, x, y); });
    if (auto h = handlerOf<uint8_t (*)(ArdvelsObject*, int32_t, int32_t)>(o, MouseDownEvent))
        QObject::connect(b, &WindowSplitter::MouseDown, hooks, [o, h](int x, int y) { h(o, x, y); });
    if (auto h = handlerOf<void (*)(ArdvelsObject*, int32_t, int32_t)>(o, MouseUpEvent))
        QObject::connect(b, &WindowSplitter::MouseUp, hooks, [o, h](int x, int y) { h(o, x, y); });
    if (auto h = handlerOf<void (*)(ArdvelsObject*, ArdvelsObject*, uint8_t)>(o, PaintEvent)) {
        QObject::connect(b, &WindowSplitter::Paint, hooks, [o, h](QPainter* g, bool horizontal) {
            auto wrap = services.Service<ArdvelsObject* (*)(void*)>(ARDVELS_SERVICE_GRAPHICS_FOR_CONTEXT);
            // The painter lives only as long as the signal is being handled, so it gets a fresh
            // Graphics object for each call. That object is unlocked right after the handler,
            // which should not keep it.
            ArdvelsObject* graphics = wrap ? wrap(g) : nullptr;
            h(o, graphics, horizontal ? 1 : 0);
            services.UnlockObject(graphics);
        });
    }
    if (auto h = handlerOf<void (*)(ArdvelsObject*, uint8_t)>(o, DockedEvent))
        QObject::connect(b, &WindowSplitter::Docked, hooks, [o, h](bool before) { h(o, before ? 1 : 0); });
    if (auto h = handlerOf<void (*)(ArdvelsObject*, uint8_t)>(o, UndockedEvent))
        QObject::connect(b, &WindowSplitter::Undocked, hooks, [o, h](bool before) { h(o, before ? 1 : 0); });
    if (auto h = handlerOf<void (*)(ArdvelsObject*)>(o, InitialPositionEvent))
        QObject::connect(b, &WindowSplitter::InitialPosition, hooks, [o, h] { h(o); });

    auto hit = handlerOf<uint8_t (*)(ArdvelsObject*, int32_t, int32_t, uint8_t)>(o, HitTestEvent);
    // Cleared first, so that a control reopened without this handler goes back to the bar's own
    // hit test.
    b->HitTest = nullptr;
    if (hit)
        b->HitTest = [o, hit](int x, int y, bool horizontal) { return hit(o, x, y, horizontal ? 1 : 0) != 0; };
    auto cursor = handlerOf<void (*)(ArdvelsObject*, uint8_t, uint8_t)>(o, ChangeMouseCursorEvent);
    // Likewise: without a handler the bar chooses the cursor itself.
    b->ChangeMouseCursor = nullptr;
    if (cursor)
        b->ChangeMouseCursor = [o, cursor](bool over, bool clicked) { cursor(o, over ? 1 : 0, clicked ? 1 : 0); };
}

void Close(ArdvelsObject* o) {
    SplitterData* d = data(o);
    // A second Close, or one for a control that was never constructed, ends here.
    if (!d || !d->state)
        return;
    // Null if the bar went first, as its destructor has then already cleared the pointer. A bar
    // still alive has to lose its callbacks, which captured this object.
    if (HostedSplitter* b = d->state->bar) {
        b->HitTest = nullptr;
        b->ChangeMouseCursor = nullptr;
        // Without this the bar's later destructor would write into the state deleted below.
        b->owner = nullptr;
    }
    delete d->state; // drops the hooks; the bar itself belongs to its window
    d->state = nullptr;
}

// The callers treat null differently: render falls back to a repaint request, drawInto gives up.
QPainter* painterOf(ArdvelsObject* graphics) {
    auto context = services.Service<void* (*)(ArdvelsObject*)>(ARDVELS_SERVICE_GRAPHICS_CONTEXT);
    return context ? static_cast<QPainter*>(context(graphics)) : nullptr;
}

void render(ArdvelsObject* o, ArdvelsObject* graphics) {
    HostedSplitter* b = bar(o);
    QPainter* painter = painterOf(graphics);
    if (!b)
        return;
    // QWidget::render runs the bar's paintEvent on the host's painter, including the steps of the
    // first redraw. The offset puts the bar at its place in the parent.
    if (painter)
        b->render(painter, b->pos());
    else
        b->update();
}

// The second drawing entry only draws: the first-redraw steps (embedded-window test,
// InitialPosition) belong to the redraw.
void drawInto(ArdvelsObject* o, ArdvelsObject* graphics) {
    HostedSplitter* b = bar(o);
    QPainter* painter = painterOf(graphics);
    if (!b || !painter)
        return;
    // The bar draws from its own corner, so the painter is shifted by the bar's position. Save and
    // restore keep that shift, and the pens set while drawing, from the host's later drawing.
    painter->save();
    painter->translate(b->pos());
    b->DrawInto(*painter);
    painter->restore();
}

// The host's own test whether the current click asks for a contextual menu; looked up again only
// while the host has none.
bool contextualMenuClick() {
    using IsCMMClick = uint8_t (*)();
    // Kept for all controls once it is found.
    static IsCMMClick isCMMClick = nullptr;
    if (!isCMMClick) {
        auto load =
            services.Service<ArdvelsFunction (*)(const char*, const char*)>(ARDVELS_SERVICE_LOAD_GLOBAL_FUNCTION);
        if (load)
            isCMMClick = reinterpret_cast<IsCMMClick>(load("", "IsCMMClick() as Boolean"));
    }
    // On a host without this function each click counts as an ordinary one.
    return isCMMClick && isCMMClick() != 0;
}

// A host that hands the mouse over in window coordinates: the bar gets the matching mouse event.
bool sendMouse(ArdvelsObject* o, QEvent::Type type, int32_t x, int32_t y, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    HostedSplitter* b = bar(o);
    if (!b)
        return false;
    // For a bar at (200, 0) in its window, the window point (207, 50) becomes (7, 50), the form in
    // which the bar's hit test measures.
    const QPoint local = b->mapFrom(b->window(), QPoint(x, y));
    QMouseEvent e(type, QPointF(local), QPointF(b->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    // An event built by hand has no time of its own, and mousePressEvent compares timestamps to
    // recognise a double click.
    e.setTimestamp(quint64(QDateTime::currentMSecsSinceEpoch()));
    if (type == QEvent::MouseButtonPress)
        b->mousePressEvent(&e);
    else if (type == QEvent::MouseButtonRelease)
        b->mouseReleaseEvent(&e);
    else
        b->mouseMoveEvent(&e);
    // A new event counts as accepted. The bar's press handler ignores it for a miss or a double
    // click, and MouseDown then answers 0.
    return e.isAccepted();
}

uint8_t MouseDown(ArdvelsObject* o, int32_t x, int32_t y, int32_t) {
    // A contextual-menu click neither counts towards a double click nor drags.
    const Qt::MouseButton button = contextualMenuClick() ? Qt::RightButton : Qt::LeftButton;
    return sendMouse(o, QEvent::MouseButtonPress, x, y, button, button) ? 1 : 0;
}
void MouseDrag(ArdvelsObject* o, int32_t x, int32_t y) {
    // The bar goes by its own drag state, set at the press, so a drag and a plain move end in the
    // same handler.
    sendMouse(o, QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton);
}
void MouseUp(ArdvelsObject* o, int32_t x, int32_t y) {
    // No button may be reported as still held, or mouseReleaseEvent would keep the drag going. It
    // does not look at which button was released, so Left also serves after a contextual click.
    sendMouse(o, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}
void MouseMove(ArdvelsObject* o, int32_t x, int32_t y) {
    sendMouse(o, QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton);
}

ArdvelsControlCallbacks splitterCallbacks = [] {
    // The braces set every callback to null, so those not assigned below stay empty.
    ArdvelsControlCallbacks c{};
    c.constructor = &Construct;
    c.redraw = &render;
    c.mouseDown = &MouseDown;
    c.mouseDrag = &MouseDrag;
    c.mouseUp = &MouseUp;
    c.open = &Open;
    c.close = &Close;
    c.drawInto = &drawInto;
    c.mouseMove = &MouseMove;
    return c;
}();

// The record is built at the first call and stays the same object after that, so the dataOffset
// that data() reads is that of the registered record. The 14 and 150 are also the size the
// WindowSplitter constructor gives the bar.
ArdvelsControlRecord* WindowSplitterControl() {
    static ArdvelsControlRecord record = {
        6,
        "WindowSplitter",
        kSplitterDataSize,
        64,
        128,
        128,
        14,
        150,
        splitterProperties,
        std::size(splitterProperties),
        splitterMethods,
        std::size(splitterMethods),
        splitterEvents,
        EventCount,
        &splitterCallbacks,
        0,
        0,
        0,
        "IIterator",
        {},
    };
    return &record;
}

} // namespace

extern "C" ARDVELS_PLUGIN_EXPORT void ArdvelsPluginEntry(ArdvelsHostResolver resolver) {
    services.Start(resolver);
    services.AnnounceInterfaceVersion(6);
    // An older host, say 5.0, has been told the interface version but gets no control.
    if (services.HostVersion() < 5.5)
        return;
    // The object and control services are taken all at once, before the control exists.
    for (const char* name :
         {ARDVELS_SERVICE_CONTROL_HANDLE, ARDVELS_SERVICE_SET_CONTROL_HANDLE, ARDVELS_SERVICE_OBJECT_FOR_HANDLE,
          ARDVELS_SERVICE_GRAPHICS_CONTEXT, ARDVELS_SERVICE_GRAPHICS_FOR_CONTEXT, ARDVELS_SERVICE_LOCK_OBJECT,
          ARDVELS_SERVICE_UNLOCK_OBJECT})
        services.Service<ArdvelsFunction>(name);
    // Last, since the host may create controls once it knows the record, and Construct already
    // needs the services.
    services.RegisterControl(WindowSplitterControl());
}
