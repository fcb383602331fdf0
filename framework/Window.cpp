/*
 * Builds a window's controls from property blocks, then keeps them placed, wired and closed in
 * order. AddControl takes a registered factory or a built-in kind, and AdoptControl records a
 * placement that resizing, the menu bar and handler binding read later. Resizing computes each
 * control from its recorded rectangle, not its current one, so repeated resizes add up no error. A
 * close settles typed input first, then lets the subclass refuse, and marks the window closing
 * after both.
 */
#include "Window.h"
#include "BevelButton.h"
#include "Clock.h"
#include "ElidingLabel.h"
#include "FreedMemory.h"
#include "ModalWait.h"
#include "ScreenFit.h"
#include "SessionEnd.h"
#include "TabOrder.h"
#include "TextArea.h"
#include "UiFont.h"
#include "UiServices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <cstdio>

namespace fw {
namespace {

// Built on first use, so a kind can be registered even while other files' statics are being
// initialised.
QHash<QString, Window::ControlFactory>& factories() {
    static QHash<QString, Window::ControlFactory> f;
    return f;
}

// Options come from s.extra, where a missing key reads as false or an empty list unless a fallback
// is given. An unknown kind returns null and AddControl deals with it; an empty kind is a plain
// widget.
QWidget* makeBuiltIn(QWidget* parent, const ControlSpec& s) {
    const QString& k = s.kind;
    if (k == QLatin1String("PushButton") || k == QLatin1String("BevelButton")) {
        auto* b =
            k == QLatin1String("BevelButton") ? new BevelButton(s.caption, parent) : new QPushButton(s.caption, parent);
        // Qt lets a focused auto-default button take over as a dialog's default; with that off,
        // the block marked "default" keeps the role.
        b->setAutoDefault(false);
        if (s.extra.value(QStringLiteral("default")).toBool())
            b->setDefault(true);
        return b;
    }
    if (k == QLatin1String("StaticText")) {
        // A text filled in at run time that may outgrow its box.
        if (s.extra.value(QStringLiteral("elide")).toBool()) {
            auto* l = new ElidingLabel(s.caption, parent);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return l;
        }
        auto* l = new QLabel(s.caption, parent);
        // The fallback is true: a text wraps unless its block sets "multiline" to false.
        l->setWordWrap(s.extra.value(QStringLiteral("multiline"), true).toBool());
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    }
    if (k == QLatin1String("EditField")) {
        auto* e = new QLineEdit(s.caption, parent);
        if (s.extra.value(QStringLiteral("password")).toBool())
            e->setEchoMode(QLineEdit::Password);
        e->setReadOnly(s.extra.value(QStringLiteral("readOnly")).toBool());
        return e;
    }
    if (k == QLatin1String("TextArea")) {
        auto* t = new TextArea(parent);
        t->setAcceptRichText(s.extra.value(QStringLiteral("styled"), true).toBool());
        t->setReadOnly(s.extra.value(QStringLiteral("readOnly")).toBool());
        // A field of a form passes Tab on; only a field that asks for it types Tab as a character.
        t->setTabChangesFocus(!s.extra.value(QStringLiteral("acceptTabs")).toBool());
        // The caption goes in as plain text even in a styled area, so markup in it shows as typed.
        if (!s.caption.isEmpty())
            t->setPlainText(s.caption);
        return t;
    }
    if (k == QLatin1String("ListBox")) {
        auto* l = new QListWidget(parent);
        l->addItems(s.extra.value(QStringLiteral("items")).toStringList());
        return l;
    }
    if (k == QLatin1String("PopupMenu") || k == QLatin1String("ComboBox")) {
        auto* c = new QComboBox(parent);
        c->setEditable(k == QLatin1String("ComboBox"));
        c->addItems(s.extra.value(QStringLiteral("items")).toStringList());
        return c;
    }
    if (k == QLatin1String("CheckBox"))
        return new QCheckBox(s.caption, parent);
    if (k == QLatin1String("RadioButton"))
        return new QRadioButton(s.caption, parent);
    if (k == QLatin1String("GroupBox"))
        return new QGroupBox(s.caption, parent);
    if (k == QLatin1String("ProgressBar"))
        return new QProgressBar(parent);
    if (k == QLatin1String("Slider"))
        return new QSlider(Qt::Horizontal, parent);
    // The shape decides the direction: 200 by 16 is horizontal, 16 by 200 vertical, and a square
    // one horizontal.
    if (k == QLatin1String("ScrollBar"))
        return new QScrollBar(s.width >= s.height ? Qt::Horizontal : Qt::Vertical, parent);
    if (k == QLatin1String("TabPanel")) {
        auto* t = new QTabWidget(parent);
        for (const QString& cap : s.extra.value(QStringLiteral("tabs")).toStringList())
            t->addTab(new QWidget(t), cap);
        return t;
    }
    if (k == QLatin1String("PagePanel"))
        return new QStackedWidget(parent);
    if (k == QLatin1String("Rectangle") || k == QLatin1String("Separator")) {
        auto* f = new QFrame(parent);
        f->setFrameShape(k == QLatin1String("Separator") ? QFrame::HLine : QFrame::Box);
        return f;
    }
    if (k == QLatin1String("Canvas") || k.isEmpty())
        return new QWidget(parent);
    return nullptr;
}

// The events a kind of control reports, as (signal, handler suffix).
QList<QPair<const char*, const char*>> eventsOf(const QWidget* w) {
    // BevelButton derives from QPushButton and is caught here too. Signatures must be spelled in
    // Qt's normalized form, since BindHandlers looks them up as text and skips what it does not
    // find.
    if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QCheckBox*>(w) ||
        qobject_cast<const QRadioButton*>(w))
        return {{"clicked()", "_Action"}};
    if (qobject_cast<const QLineEdit*>(w))
        return {{"textChanged(QString)", "_TextChange"},
                {"returnPressed()", "_KeyReturn"},
                {"editingFinished()", "_LostFocus"}};
    if (qobject_cast<const QTextEdit*>(w))
        return {{"textChanged()", "_TextChange"}, {"selectionChanged()", "_SelChange"}};
    if (qobject_cast<const QListWidget*>(w))
        return {{"itemSelectionChanged()", "_Change"}, {"itemDoubleClicked(QListWidgetItem*)", "_DoubleClick"}};
    if (qobject_cast<const QComboBox*>(w))
        return {{"currentIndexChanged(int)", "_Change"}};
    if (qobject_cast<const QTabWidget*>(w))
        return {{"currentChanged(int)", "_Change"}};
    if (qobject_cast<const QSlider*>(w) || qobject_cast<const QScrollBar*>(w))
        return {{"valueChanged(int)", "_ValueChanged"}};
    return {};
}

} // namespace

Window::Window(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    // An accepted close deletes the window, so a pointer kept across a close must be a QPointer,
    // as in SettleAllUnsavedInput.
    setAttribute(Qt::WA_DeleteOnClose);
    InstallUiFont();
}

Window::~Window() {
    // A window that showed a report or a list of the project freed what it held.
    GiveBackFreedMemoryLater();
}

void Window::RegisterControlKind(const QString& kind, ControlFactory factory) {
    // Registering a kind again replaces its factory. AddControl looks here before the built-in
    // kinds, so a registered "ListBox" would take the place of the built-in one.
    factories()[kind] = std::move(factory);
}

QWidget* Window::AddControl(const ControlSpec& desc) {
    QWidget* w = nullptr;
    if (auto it = factories().constFind(desc.kind); it != factories().constEnd())
        w = (*it)(this, desc);
    else
        w = makeBuiltIn(this, desc);
    Q_ASSERT_X(w, "Window::AddControl", qPrintable(desc.kind));
    // Where assertions are compiled out, an unknown kind becomes an empty widget that still has
    // its name and place, so callers never get null.
    if (!w)
        w = new QWidget(this);
    AdoptControl(w, desc);
    return w;
}

void Window::AddControls(std::initializer_list<ControlSpec> descs) {
    for (const auto& s : descs)
        AddControl(s);
}

void Window::AdoptControl(QWidget* control, const ControlSpec& desc) {
    // A control already inside one of this window's containers keeps that parent. setParent hides
    // a widget and resets its position, so it must come before the geometry and show() below.
    if (control->parentWidget() != this && !isAncestorOf(control))
        control->setParent(this);
    control->setObjectName(desc.name);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // One button is remembered for each role, so a later block with the same mark replaces the
        // earlier one for keyPressEvent.
        if (desc.extra.value(QStringLiteral("default")).toBool())
            m_defaultButton = button;
        if (desc.extra.value(QStringLiteral("cancel")).toBool())
            m_cancelButton = button;
    }
    if (!desc.fontName.isEmpty() || desc.fontSize > 0 || desc.bold)
        control->setFont(StoredFont(desc.fontName, desc.fontSize, desc.bold, control->font()));
    // Blocks count from the content area: top 40 under a menu bar 24 high becomes y 64.
    const QRect r(desc.left, desc.top + m_topInset, desc.width, desc.height);
    // The current window size becomes the reference for the anchors, so the window should have its
    // design size before controls are added; a later resize counts as growth.
    m_placements.append({control, desc.anchors, r, size()});
    control->setGeometry(r);
    control->show();
}

QWidget* Window::Control(const QString& name) const {
    return findChild<QWidget*>(name);
}

Window::Placement* Window::placementOf(const QWidget* control) {
    for (auto& p : m_placements)
        if (p.control == control)
            return &p;
    return nullptr;
}

Anchors Window::AnchorsOf(const QWidget* control) const {
    for (const auto& p : m_placements)
        if (p.control == control)
            return p.anchors;
    return {};
}

// The present geometry becomes the new reference, so changing anchors moves nothing now and
// affects the next resize. A control without a placement is ignored.
void Window::SetAnchors(QWidget* control, const Anchors& a) {
    if (auto* p = placementOf(control)) {
        p->anchors = a;
        p->rect = control->geometry();
        p->refSize = size();
    }
}

void Window::PlaceControl(QWidget* control, const QRect& r) {
    control->setGeometry(r);
    if (auto* p = placementOf(control)) {
        p->rect = r;
        p->refSize = size();
    }
}

// Takes growth since the reference size. If a window 400 wide is now 460, dw is 60: a control at
// left 10, width 100 becomes 160 wide with both sides locked, moves to left 70 with right alone,
// and otherwise stays.
void Window::applyAnchors() {
    const QSize now = size();
    // Controls deleted since the last resize leave null pointers, which the loop below would
    // dereference.
    m_placements.removeIf([](const Placement& p) { return p.control.isNull(); });
    for (auto& p : m_placements) {
        // A control placed while the window had no size has nothing to measure from; it stays put
        // and this size becomes its reference.
        if (!p.refSize.isValid() || p.refSize.isEmpty()) {
            p.refSize = now;
            continue;
        }
        const int dw = now.width() - p.refSize.width();
        const int dh = now.height() - p.refSize.height();
        QRect r = p.rect;
        // Both edges locked: stretch. Only the far edge: move. Neither: keep the distance to the near edge.
        if (p.anchors.right && p.anchors.left)
            r.setWidth(std::max(0, r.width() + dw));
        else if (p.anchors.right)
            r.moveLeft(r.left() + dw);
        if (p.anchors.bottom && p.anchors.top)
            r.setHeight(std::max(0, r.height() + dh));
        else if (p.anchors.bottom)
            r.moveTop(r.top() + dh);
        p.control->setGeometry(r);
    }
}

// metaObject() is virtual, so slots of the most derived class are found, but not while a base
// constructor is still running. A second call would connect the same pairs again and run each
// handler twice.
void Window::BindHandlers() {
    const QMetaObject* mo = metaObject();
    for (const auto& p : std::as_const(m_placements)) {
        if (!p.control)
            continue;
        const QString name = p.control->objectName();
        if (name.isEmpty())
            continue;
        for (const auto& [signal, suffix] : eventsOf(p.control)) {
            // A control "bbSave" with suffix "_Action" gives "bbSave_Action()". A missing slot is
            // normal and skipped silently, so a misspelled handler simply never runs.
            const QByteArray slot = name.toLatin1() + suffix + "()";
            const int slotIndex = mo->indexOfSlot(slot.constData());
            if (slotIndex < 0)
                continue;
            const int signalIndex = p.control->metaObject()->indexOfSignal(signal);
            if (signalIndex < 0)
                continue;
            // Qt lets a slot take fewer arguments than its signal, so textChanged(QString) can
            // reach a handler without parameters, which reads the value from the control.
            connect(p.control, p.control->metaObject()->method(signalIndex), this, mo->method(slotIndex));
        }
    }
}

void Window::ShowModal() {
    ShowModalAndWait(this);
}

void Window::SetMenuBar(QWidget* bar) {
    const int h = bar ? std::max(bar->sizeHint().height(), 1) : 0;
    // The change against the bar already there: 24 for a first bar of that height, 6 when one of
    // 30 replaces it, and minus 30 when null then removes it.
    const int delta = h - m_topInset;
    m_menuBar = bar;
    m_topInset = h;
    if (bar)
        bar->setGeometry(0, 0, width(), h);
    if (delta == 0)
        return;
    // Rectangles and reference heights shift before the window is resized. With a bar of 24, a
    // reference height of 300 becomes 324, so applyAnchors then finds dh 0; otherwise
    // bottom-anchored controls would move or stretch a second time.
    for (auto& p : m_placements) {
        p.rect.translate(0, delta);
        p.refSize.rheight() += delta;
        if (p.control)
            p.control->move(p.control->x(), p.control->y() + delta);
    }
    resize(width(), height() + delta);
}

void Window::showEvent(QShowEvent* e) {
    // A window can be hidden and shown again; Open and the placing steps belong to its first
    // showing.
    if (!m_opened) {
        m_opened = true;
        for (auto& p : m_placements)
            if (!p.refSize.isValid() || p.refSize.isEmpty())
                p.refSize = size();
        // Runs ahead of the screen fit and the Tab ordering, so both see the controls and sizes
        // that Open leaves behind.
        Open();
        // Placed by the window manager, a tall window opened past the screen's foot.
        if (isWindow())
            KeepOnScreenWhenShown(this);
        // Made in the order of their property blocks, the controls would take Tab in that order.
        OrderTabsByReading(this);
        emit windowOpened();
    }
    QWidget::showEvent(e);
}

UnsavedInputQuestion Window::DropQuestion() const {
    return {QStringLiteral("What you typed has not been saved.")};
}

// Action saves, Alternate discards and Cancel goes back; SettleUnsavedInput relies on this
// mapping. cancelIsDefault stays false, so Return saves.
MessageDialogSpec Window::UnsavedInputDialog(const QString& title, const UnsavedInputQuestion& question) {
    MessageDialogSpec d;
    d.icon = MessageDialogSpec::Icon::Caution;
    d.title = title;
    d.message = question.message;
    d.explanation = QStringLiteral("Select '%1' to keep it, 'Discard' to close the window without it, or 'Cancel' "
                                   "to go back to it.")
                        .arg(question.saveCaption);
    d.actionCaption = question.saveCaption;
    d.alternateCaption = QStringLiteral("Discard");
    d.cancelCaption = QStringLiteral("Cancel");
    return d;
}

// True means the close may go on. The answer is remembered, so a window settled by
// SettleAllUnsavedInput does not ask again when it is then closed.
bool Window::SettleUnsavedInput() {
    if (m_inputAnswered || !HasUnsavedInput())
        return true;
    if (SessionEnd::Ending())
        return SettleAtSessionEnd();
    switch (Ui().MessageDialog(UnsavedInputDialog(windowTitle(), DropQuestion()))) {
    case MessageDialogSpec::Button::Action:
        // A refused save leaves the input unanswered, so the window stays and the next close asks
        // again.
        if (!StoreUnsavedInput())
            return false;
        break;
    case MessageDialogSpec::Button::Alternate:
        break;
    case MessageDialogSpec::Button::Cancel:
        return false;
    }
    m_inputAnswered = true;
    return true;
}

bool Window::SettleAtSessionEnd() {
    if (m_inputAnswered || !HasUnsavedInput())
        return true;
    // Nobody is there to answer: what can be stored is, what its save refuses is kept for the next
    // start, and the form gives way.
    if (!SessionEnd::Quitting()) {
        // The session manager asks to save and may still cancel the logout: the form stays as it is
        // unless its input is stored.
        if (!StoredUnasked() || !StoreUnsavedInput())
            return false;
        m_inputAnswered = true;
        return true;
    }
    // The order of the tests matters: unconfirmed input is dropped at once, a successful save ends
    // the chain, and Keep is tried when the save failed and input remains. The message goes to
    // stderr because a dialog would wait for an answer.
    if (StoredUnasked() && !StoreUnsavedInput() && HasUnsavedInput() && !InputRecovery::Keep(RecoverableInput()))
        std::fprintf(stderr, "Ardvels: what was typed into \"%s\" could not be kept at the session's end.\n",
                     qPrintable(windowTitle()));
    m_inputAnswered = true;
    return true;
}

InputRecovery::RecoveredInput Window::RecoverableInput() const {
    return {windowTitle(), InputTask(), Now(), InputRecovery::TypedTexts(*this)};
}

// CancelClose can still refuse this close; closeEvent then clears the answer.
void Window::CloseWithoutAsking() {
    m_inputAnswered = true;
    close();
}

QList<Window*> Window::WithUnsavedInput(const QWidget* except) {
    QList<Window*> found;
    // A closed window stays in this list until Qt deletes it, hence the m_closing test. Hidden
    // windows with input count too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(w);
            window && window != except && !window->m_closing && !window->m_inputAnswered && window->HasUnsavedInput())
            found.append(window);
    return found;
}

bool Window::SettleAllUnsavedInput(const QWidget* except) {
    QList<QPointer<Window>> windows;
    for (Window* window : WithUnsavedInput(except))
        windows.append(window);
    // A question's answer may close or delete another window.
    for (const QPointer<Window>& window : std::as_const(windows)) {
        if (!window)
            continue;
        // Brings the window forward so the person sees which input the question is about.
        if (window->isVisible())
            window->raise();
        if (!window->SettleUnsavedInput())
            return false;
    }
    return true;
}

void Window::closeEvent(QCloseEvent* e) {
    // Read before settling, because a save may hide the window. Shown before and hidden after
    // means the caller still needs it, and accepting would delete it; a window hidden from the
    // start closes normally.
    const bool shown = isVisible();
    if (!SettleUnsavedInput()) {
        e->ignore();
        return;
    }
    // A dialog whose save hands the input to its caller by hiding (a rename's OK) stays for the caller.
    if (shown && !isVisible()) {
        e->ignore();
        return;
    }
    if (CancelClose()) {
        // The window lives on, so input typed from now on must be asked about again.
        m_inputAnswered = false;
        e->ignore();
        return;
    }
    // Set before Close() and the signal, so a handler that calls Shared() gets a fresh window
    // instead of this dying one.
    m_closing = true;
    Close();
    emit windowClosed();
    e->accept();
}

void Window::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (m_menuBar)
        m_menuBar->setGeometry(0, 0, width(), m_topInset);
    applyAnchors();
}

void Window::keyPressEvent(QKeyEvent* e) {
    // Reached only when the focused control left the key alone (a line edit does; a text area not).
    const bool confirm = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    QAbstractButton* button = confirm                      ? m_defaultButton.data()
                              : e->key() == Qt::Key_Escape ? m_cancelButton.data()
                                                           : nullptr;
    // click() emits clicked, so the bound _Action handler runs as for a mouse click. With no such
    // button, or a disabled one, the key goes on to QWidget.
    if (button && button->isEnabled()) {
        button->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Window::changeEvent(QEvent* e) {
    // Qt sends this event both on gaining and on losing activation; isActiveWindow() tells which.
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Activate();
        else
            Deactivate();
    }
    QWidget::changeEvent(e);
}

} // namespace fw
