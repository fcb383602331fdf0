/*
 * Moves a bar between the controls registered on its two sides and resizes or shifts them to
 * match. Dragging, SetPosition, Dock, Undock and a double click all end in moveBy, which decides
 * on docking, places the bar and the controls, and then emits SplitterMoved. A press sets the drag
 * state that the move and release handlers follow, until the last button is up. The orientation
 * comes from the bar's own shape, renewed by SetPosition and by each drawing, and the geometry
 * helpers measure along it. The first show records the position that Undock returns to.
 */
#include "plugins/splitter/WindowSplitter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kBandHalf = 3; // the active area reaches this far either side of the bar's middle
constexpr int kOutlineThickness = 6;
const QColor kDotDark(32, 32, 32);
const QColor kGrooveGray(136, 136, 136);
} // namespace

WindowSplitter::WindowSplitter(QWidget* parent) : QWidget(parent) {
    // Taller than wide, so the bar starts as an upright one, with its controls to the left and
    // right.
    resize(14, 150);
    // Without tracking, Qt sends moves only while a button is held, and the cursor would not
    // change on hovering.
    setMouseTracking(true);
}

WindowSplitter::~WindowSplitter() {
    // The outline is a child of the bar's parent, so Qt would not delete it along with the bar.
    delete m_outline;
}

// ---- managed controls and iteration

void WindowSplitter::append(QWidget* ctrl, bool before, bool held, bool noResize) {
    if (!ctrl)
        return;
    // There is no check for duplicates: a control added twice has two entries and is adjusted
    // twice by each move.
    m_entries.append({ctrl, before, held, noResize});
    // Adding a control starts the iteration over, even in the middle of a loop.
    m_cursor = 0;
}

void WindowSplitter::AddControl(QWidget* ctrl, bool beforeSplitter) {
    append(ctrl, beforeSplitter, true, false);
}

void WindowSplitter::AddControlNoResize(QWidget* ctrl, bool beforeSplitter) {
    append(ctrl, beforeSplitter, true, true);
}

void WindowSplitter::AddUnmanagedControl(QWidget* ctrl, bool beforeSplitter) {
    // Not held, yet guarded like the others: a control its owner deleted must not be touched by a move.
    append(ctrl, beforeSplitter, false, false);
}

// Entries of deleted controls stay in the list and are stepped over. With the second of three
// controls gone, a search from 1 gives 2; -1 means that none is left.
int WindowSplitter::nextLive(int from) const {
    for (int i = from; i < m_entries.size(); ++i)
        if (m_entries[i].object)
            return i;
    return -1;
}

bool WindowSplitter::HasNext() const {
    return nextLive(m_cursor) >= 0;
}

QWidget* WindowSplitter::GetNext() {
    const int i = nextLive(m_cursor);
    if (i < 0)
        return nullptr;
    // Counts from the entry found, not from the old cursor, so deleted entries are not searched
    // again.
    m_cursor = i + 1;
    return m_entries[i].object;
}

QWidget* WindowSplitter::PeekNext() const {
    const int i = nextLive(m_cursor);
    return i < 0 ? nullptr : m_entries[i].object.data();
}

void WindowSplitter::MoveFirst() {
    m_cursor = 0;
}

bool WindowSplitter::NextIsBefore() const {
    const int i = nextLive(m_cursor);
    return i >= 0 && m_entries[i].before;
}

// ---- position, moves and docking

int WindowSplitter::start() const {
    return m_horizontal ? y() : x();
}

int WindowSplitter::thickness() const {
    return m_horizontal ? height() : width();
}

// The parent's size along the direction of travel.
int WindowSplitter::extent() const {
    const QWidget* area = parentWidget();
    if (!area)
        return 0;
    return m_horizontal ? area->height() : area->width();
}

int WindowSplitter::Position() const {
    return start();
}

// Both the bar and its controls are placed here, so an installed placing function replaces
// setGeometry for all of them.
void WindowSplitter::place(QWidget* w, const QRect& r) {
    if (m_placer)
        m_placer(w, r);
    else
        w->setGeometry(r);
}

void WindowSplitter::moveBy(int d) {
    const int pos = start();
    const int thick = thickness();
    const int end = pos + thick;
    // Without a parent there is no extent to measure the docking zones against.
    if (parentWidget()) {
        const int lim = limit();
        if (m_dockAfter) {
            // With a limit of 365 and a zone of 40, a bar 14 thick at 200, with no grab offset,
            // docks once its end would pass 325. A d of 115 gives 329, so d becomes 365 - 14 - 200
            // = 151 and the bar ends on the limit.
            if (end + m_grabOffset + d > lim - m_dockAfterSize) {
                if (m_dockedAfter)
                    return;
                setDocked(false, true);
                d = lim - thick - pos;
            } else if (m_dockedAfter) {
                setDocked(false, false);
            }
        }
        if (m_dockBefore) {
            // The same at the other end: with a minimum of 35 and a zone of 40, a target below 75
            // puts the bar on 35. If it is already docked there, nothing moves and no signal is
            // sent.
            if (pos + m_grabOffset + d < m_minBeforeArea + m_dockBeforeSize) {
                if (m_dockedBefore)
                    return;
                setDocked(true, true);
                d = m_minBeforeArea - pos;
            } else if (m_dockedBefore) {
                setDocked(true, false);
            }
        }
    }

    QRect bar = geometry();
    if (m_horizontal)
        bar.moveTop(pos + d);
    else
        bar.moveLeft(pos + d);
    place(this, bar);

    // By index: a placing function may add entries.
    for (int i = 0; i < m_entries.size(); ++i) {
        // A copy, because a reference into the list would dangle if the placing function made the
        // list grow.
        const Entry e = m_entries[i];
        if (!e.object)
            continue;
        QRect r = e.object->geometry();
        // For d = 10, a control before the bar grows from 100 to 110 wide. One after it moves from
        // x 114 to 124 and shrinks from 200 to 190, so its far edge stays at 314. With noResize
        // the first stays as it is and the second only shifts.
        if (e.before) {
            if (!e.noResize) {
                if (m_horizontal)
                    r.setHeight(r.height() + d);
                else
                    r.setWidth(r.width() + d);
            }
        } else {
            const QSize size = r.size();
            r.translate(m_horizontal ? 0 : d, m_horizontal ? d : 0);
            if (!e.noResize)
                r.setSize(m_horizontal ? QSize(size.width(), size.height() - d)
                                       : QSize(size.width() - d, size.height()));
        }
        place(e.object, r);
        update();
    }
    emit SplitterMoved(m_horizontal ? 0 : d, m_horizontal ? d : 0);
}

// The signal goes out first and the flag changes last, so a handler of Docked or Undocked still
// finds the controls as they were and the old docked state.
void WindowSplitter::setDocked(bool before, bool docked) {
    if (docked)
        emit Docked(before);
    else
        emit Undocked(before);
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry e = m_entries[i];
        if (e.object && e.before == before)
            e.object->setVisible(!docked);
    }
    (before ? m_dockedBefore : m_dockedAfter) = docked;
}

void WindowSplitter::SetPosition(int p) {
    // Read again here, since a call may come before the first drawing has set it.
    m_horizontal = width() > height();
    moveBy(p - start());
    // Remembers the position asked for, even if docking put the bar elsewhere; Undock returns to
    // it.
    m_rememberedPosition = p;
}

void WindowSplitter::Dock(bool before) {
    if (before ? m_dockedBefore : m_dockedAfter)
        return;
    int remember;
    if (before ? m_dockedAfter : m_dockedBefore) {
        // Changing sides goes through the undocked position, which then stays the one to return
        // to.
        Undock();
        remember = m_rememberedPosition;
    } else {
        remember = Position();
    }
    // The target lies inside the docking zone, so the move itself docks the bar.
    if (!before && m_dockAfter)
        SetPosition(limit() - thickness());
    else if (before && m_dockBefore)
        SetPosition(m_minBeforeArea);
    // SetPosition has just stored the docked position. For a bar docked from 200, this puts 200
    // back, or Undock would leave it where it is.
    m_rememberedPosition = remember;
}

void WindowSplitter::Undock() {
    if (IsDocked())
        SetPosition(m_rememberedPosition);
}

// ---- mouse

bool WindowSplitter::hitTest(const QPoint& local) const {
    if (HitTest)
        return HitTest(local.x(), local.y(), m_horizontal);
    // For a thickness of 14 the middle is 7, so 4 to 10 count as a hit, both ends included.
    const int middle = thickness() / 2;
    const int v = m_horizontal ? local.y() : local.x();
    return v >= middle - kBandHalf && v <= middle + kBandHalf;
}

void WindowSplitter::updateCursor(bool over, bool clicked) {
    m_mouseOver = over;
    // An installed callback takes over the cursor completely, also during a click.
    if (ChangeMouseCursor) {
        ChangeMouseCursor(over, clicked);
        return;
    }
    if (clicked)
        return;
    if (over)
        setCursor(m_horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void WindowSplitter::mousePressEvent(QMouseEvent* e) {
    if (m_drag != Drag::Idle) {
        e->accept(); // another button during a drag
        return;
    }
    const QPoint local = e->position().toPoint();

    // A second button-down within the double-click time docks or undocks, anywhere on the bar. The click
    // time is the event's own, so the rule does not depend on when the event gets handled. Event clocks may
    // start near zero, so the very first click never pairs with an imagined click at time 0.
    if (e->button() != Qt::RightButton && m_doubleClickAction > 0) {
        const auto now = static_cast<quint32>(e->timestamp());
        // The unsigned difference stays right when the 32-bit time wraps: from 4294967200 to 104
        // is 200 ms.
        const bool doubleClick =
            m_lastClick && now - *m_lastClick <= static_cast<quint32>(QApplication::doubleClickInterval());
        // Stored after a double click too, so a quick third click pairs with the second and acts
        // again.
        m_lastClick = now;
        if (doubleClick) {
            if (IsDocked())
                Undock();
            else
                Dock(m_doubleClickAction == ActionDockBack);
            // No drag has begun, so the release that follows is ignored as well.
            e->ignore();
            return;
        }
    }

    if (!hitTest(local)) {
        e->ignore();
        return;
    }
    emit MouseDown(local.x(), local.y());
    updateCursor(true, true);
    e->accept();

    if (m_winLiveMove) {
        // The spot where the bar was gripped; liveDrag keeps it under the pointer.
        m_grabOffset = m_horizontal ? local.y() : local.x();
        m_drag = Drag::Live;
        return;
    }
    // The outline follows the left button only; any other click ends with nothing moved.
    if (e->button() == Qt::LeftButton && parentWidget()) {
        m_pressGlobal = e->globalPosition().toPoint();
        startOutline();
        m_drag = Drag::Outline;
    } else {
        // Nothing will move, but the release still emits MouseUp to match the MouseDown.
        m_drag = Drag::Taken;
    }
}

void WindowSplitter::mouseMoveEvent(QMouseEvent* e) {
    switch (m_drag) {
    case Drag::Live:
        // Local coordinates suit a bar that travels with the pointer: after each step only the
        // distance not yet covered remains.
        liveDrag(e->position().toPoint());
        break;
    case Drag::Outline:
        followOutline(e->globalPosition().toPoint());
        break;
    case Drag::Taken:
        break;
    case Drag::Idle: {
        const bool over = hitTest(e->position().toPoint());
        if (over != m_mouseOver)
            updateCursor(over, false);
        break;
    }
    }
}

void WindowSplitter::mouseReleaseEvent(QMouseEvent* e) {
    if (m_drag == Drag::Idle) {
        e->ignore();
        return;
    }
    if (e->buttons() != Qt::NoButton)
        return; // the drag lasts until the last button is up
    if (m_drag == Drag::Outline) {
        // The release may lie beyond the last move event, so the outline is brought up to date
        // before the bar follows it.
        followOutline(e->globalPosition().toPoint());
        finishOutline();
    }
    m_drag = Drag::Idle;
    const QPoint local = e->position().toPoint();
    updateCursor(hitTest(local), false);
    emit MouseUp(local.x(), local.y());
}

void WindowSplitter::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    emit MouseEnter();
}

void WindowSplitter::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    emit MouseExit();
}

void WindowSplitter::liveDrag(const QPoint& local) {
    if (!parentWidget())
        return;
    const int v = m_horizontal ? local.y() : local.x();
    if (v == m_grabOffset)
        return;
    int d = v - m_grabOffset;
    const int s = start();
    const int end = s + thickness();
    const int lim = limit();
    // Beyond the limit the bar stops one pixel short: with a limit of 365 and its end at 214, a d
    // of 200 becomes 150. At the other end it stops one pixel past the minimum area.
    if (end + d > lim)
        d = lim - 1 - end;
    else if (s + d < m_minBeforeArea)
        d = m_minBeforeArea + 1 - s;
    if (d != 0)
        moveBy(d);
}

QRect WindowSplitter::outlineRect(int outlineStart) const {
    if (m_horizontal)
        return QRect(x(), outlineStart, width(), kOutlineThickness);
    return QRect(outlineStart, y(), kOutlineThickness, height());
}

void WindowSplitter::startOutline() {
    // Centres the outline on the bar: 200 + 7 - 3 = 204 for a bar 14 thick at 200.
    m_outlineFirst = start() + thickness() / 2 - kOutlineThickness / 2;
    m_outlineStart = m_outlineFirst;
    auto* outline = new QWidget(parentWidget());
    outline->setObjectName(QStringLiteral("WindowSplitterOutline"));
    // Lets mouse events pass through the outline, which lies above the bar.
    outline->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette pal = outline->palette();
    pal.setBrush(QPalette::Window, QBrush(Qt::black, Qt::Dense4Pattern));
    outline->setPalette(pal);
    outline->setAutoFillBackground(true);
    outline->setGeometry(outlineRect(m_outlineStart));
    outline->raise();
    // A child added to a parent already on screen stays hidden until it is shown.
    outline->show();
    m_outline = outline;
}

void WindowSplitter::followOutline(const QPoint& global) {
    const QPoint moved = global - m_pressGlobal;
    // Measured from the press and not from the last event, so stopping at a limit adds up no
    // error.
    int s = m_outlineFirst + (m_horizontal ? moved.y() : moved.x());
    const int clientExtent = extent();
    if (s < m_minBeforeArea - 3)
        s = m_minBeforeArea - 2;
    // For an extent of 400 and a minimum of 35, the outline may end at 360 at most; past that its
    // start is set to 354. The 11 is the 5 plus the outline's thickness, so both must change
    // together.
    if (s + kOutlineThickness > clientExtent - m_minAfterArea - 5)
        s = clientExtent - m_minAfterArea - 11;
    if (s == m_outlineStart)
        return;
    m_outlineStart = s;
    if (m_outline)
        m_outline->setGeometry(outlineRect(s));
}

void WindowSplitter::finishOutline() {
    delete m_outline;
    // The bar moves by the distance the outline travelled; a drag back to its start moves nothing
    // and emits no SplitterMoved.
    if (m_outlineStart != m_outlineFirst)
        moveBy(m_outlineStart - m_outlineFirst);
}

// ---- drawing

void WindowSplitter::SetWinStyle(int v) {
    m_winStyle = v;
    update();
}

void WindowSplitter::showEvent(QShowEvent* e) {
    if (!m_opened) {
        m_opened = true;
        // Taken at the first show, when the owner has had the chance to place the bar.
        m_rememberedPosition = Position();
        emit Open();
    }
    QWidget::showEvent(e);
}

void WindowSplitter::paintEvent(QPaintEvent*) {
    if (!m_drawn) {
        m_drawn = true;
        // A bar inside a window embedded in another window always drags live.
        const QWidget* native = nativeParentWidget();
        if (native && !native->isWindow())
            m_winLiveMove = true;
        // Sent before the painter is opened, so a handler can still move the bar ahead of its
        // first drawing.
        emit InitialPosition();
    }
    QPainter g(this);
    draw(g);
}

void WindowSplitter::draw(QPainter& g) {
    m_horizontal = width() > height();
    const int cx = width() / 2;
    const int cy = height() / 2;
    if (m_winStyle == StyleOutlook) {
        // Five dark dots 4 pixels apart, each with a white one a pixel further right and down.
        // Together they cover -9 to 8 around the centre.
        for (const int offset : {-9, -5, -1, 3, 7}) {
            g.setPen(kDotDark);
            if (m_horizontal)
                g.drawPoint(cx + offset, cy - 1);
            else
                g.drawPoint(cx - 1, cy + offset);
            g.setPen(Qt::white);
            if (m_horizontal)
                g.drawPoint(cx + offset + 1, cy);
            else
                g.drawPoint(cx, cy + offset + 1);
        }
    } else if (m_winStyle != StyleNone) {
        // Reached by each style other than Outlook and None. Gray lines at -3, -1 and 1 alternate
        // with white ones at -2, 0 and 2.
        for (const int groove : {-3, -1, 1}) {
            g.setPen(kGrooveGray);
            if (m_horizontal)
                g.drawLine(cx - 8, cy + groove, cx + 6, cy + groove);
            else
                g.drawLine(cx + groove, cy - 8, cx + groove, cy + 6);
            g.setPen(Qt::white);
            if (m_horizontal)
                g.drawLine(cx - 7, cy + groove + 1, cx + 7, cy + groove + 1);
            else
                g.drawLine(cx + groove + 1, cy - 7, cx + groove + 1, cy + 7);
        }
    }
    // Handlers of Paint start with a black pen, not with the one the marks left behind.
    g.setPen(Qt::black);
    emit Paint(&g, m_horizontal);
}
