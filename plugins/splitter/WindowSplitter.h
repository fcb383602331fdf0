#pragma once
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

class QPainter;

// A thin bar between two groups of controls. Dragging it moves it along one axis: every control listed on
// the before side (left of a vertical bar, above a horizontal one) grows or shrinks with it, every control
// on the after side moves with it and changes size the other way. The bar can dock against either edge of
// the widget it lives in, hiding the controls on that side, and come back.
//
// A bar wider than high is horizontal and moves up and down. Coordinates (Position, limits, docking zones)
// are those of the bar's parent widget; the parent's size is the extent the limits are measured in.
//
// Managed controls are guarded: a control deleted while listed is skipped by moves and by the iteration.
class WindowSplitter : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int MinBeforeArea READ MinBeforeArea WRITE SetMinBeforeArea)
    Q_PROPERTY(int MinAfterArea READ MinAfterArea WRITE SetMinAfterArea)
    Q_PROPERTY(bool CarbonLiveMove READ CarbonLiveMove WRITE SetCarbonLiveMove)
    Q_PROPERTY(bool ClassicLiveMove READ ClassicLiveMove WRITE SetClassicLiveMove)
    Q_PROPERTY(bool WinLiveMove READ WinLiveMove WRITE SetWinLiveMove)
    Q_PROPERTY(bool DockBefore READ DockBefore WRITE SetDockBefore)
    Q_PROPERTY(int DockBeforeSize READ DockBeforeSize WRITE SetDockBeforeSize)
    Q_PROPERTY(bool DockAfter READ DockAfter WRITE SetDockAfter)
    Q_PROPERTY(int DockAfterSize READ DockAfterSize WRITE SetDockAfterSize)
    Q_PROPERTY(int MacStyle READ MacStyle WRITE SetMacStyle)
    Q_PROPERTY(int MacFailStyle READ MacFailStyle WRITE SetMacFailStyle)
    Q_PROPERTY(int WinStyle READ WinStyle WRITE SetWinStyle)
    Q_PROPERTY(int LinuxStyle READ LinuxStyle WRITE SetLinuxStyle)
    Q_PROPERTY(int DoubleClickAction READ DoubleClickAction WRITE SetDoubleClickAction)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(bool IsDocked READ IsDocked)

public:
    // Values of WinStyle (and of the other style properties): "Brindle", "Outlook", "None".
    static constexpr int StyleBrindle = 0; // three etched grooves
    static constexpr int StyleOutlook = 1; // five dots
    static constexpr int StyleNone = 2;
    // Values of DoubleClickAction: "None", "DockBack", "DockForward".
    static constexpr int ActionNone = 0;
    static constexpr int ActionDockBack = 1;
    static constexpr int ActionDockForward = 2;

    // A new bar is 14 x 150, a vertical one.
    explicit WindowSplitter(QWidget* parent = nullptr);
    ~WindowSplitter() override;

    // Managed controls. Each addition appends an entry (the same control twice is listed and moved twice)
    // and puts the iteration cursor back to the start. An embedded window is a QWidget too and is added
    // through the same calls.
    void AddControl(QWidget* ctrl, bool beforeSplitter);
    // Moved, never resized.
    void AddControlNoResize(QWidget* ctrl, bool beforeSplitter);
    // Moved and resized, but not held: its owner keeps it alive.
    void AddUnmanagedControl(QWidget* ctrl, bool beforeSplitter);

    // Iteration over the listed controls, in the order they were added.
    bool HasNext() const;
    // The next control, and the cursor moves past it; nullptr at the end, cursor unchanged.
    QWidget* GetNext();
    QWidget* PeekNext() const;
    void MoveFirst();
    // The next control lies on the before side; false at the end.
    bool NextIsBefore() const;

    // Docks against the before edge (true) or the after edge (false), when that side's docking is on.
    void Dock(bool before);
    // Returns a docked bar to the position remembered when it was docked or last set.
    void Undock();

    // Left of a vertical bar, top of a horizontal one, as the orientation last stood (it is taken at each
    // drawing and each setting; before either, the left is read whatever the shape).
    int Position() const;
    void SetPosition(int p);
    bool IsDocked() const { return m_dockedBefore || m_dockedAfter; }

    int MinBeforeArea() const { return m_minBeforeArea; }
    void SetMinBeforeArea(int v) { m_minBeforeArea = v; }
    int MinAfterArea() const { return m_minAfterArea; }
    void SetMinAfterArea(int v) { m_minAfterArea = v; }
    // Only WinLiveMove chooses the way of dragging here; the other two are kept for the window designs. Live:
    // the controls follow during the drag. Otherwise an outline follows the mouse and the bar moves once, on
    // release. A bar whose native parent is embedded in another window always drags live.
    bool CarbonLiveMove() const { return m_carbonLiveMove; }
    void SetCarbonLiveMove(bool v) { m_carbonLiveMove = v; }
    bool ClassicLiveMove() const { return m_classicLiveMove; }
    void SetClassicLiveMove(bool v) { m_classicLiveMove = v; }
    bool WinLiveMove() const { return m_winLiveMove; }
    void SetWinLiveMove(bool v) { m_winLiveMove = v; }
    bool DockBefore() const { return m_dockBefore; }
    void SetDockBefore(bool v) { m_dockBefore = v; }
    int DockBeforeSize() const { return m_dockBeforeSize; }
    void SetDockBeforeSize(int v) { m_dockBeforeSize = v; }
    bool DockAfter() const { return m_dockAfter; }
    void SetDockAfter(bool v) { m_dockAfter = v; }
    int DockAfterSize() const { return m_dockAfterSize; }
    void SetDockAfterSize(int v) { m_dockAfterSize = v; }
    // Only WinStyle chooses the drawing here; the other three are kept for the window designs.
    int MacStyle() const { return m_macStyle; }
    void SetMacStyle(int v) { m_macStyle = v; }
    int MacFailStyle() const { return m_macFailStyle; }
    void SetMacFailStyle(int v) { m_macFailStyle = v; }
    int WinStyle() const { return m_winStyle; }
    void SetWinStyle(int v);
    int LinuxStyle() const { return m_linuxStyle; }
    void SetLinuxStyle(int v) { m_linuxStyle = v; }
    // A button-down within the double-click time of the previous one (right clicks aside), anywhere on the
    // bar, undocks a docked bar or docks it (DockBack: before, DockForward: after).
    int DoubleClickAction() const { return m_doubleClickAction; }
    void SetDoubleClickAction(int v) { m_doubleClickAction = v; }

    // When set, replaces the built-in test (a band of 7 pixels across the middle of the bar). Coordinates
    // are relative to the bar.
    std::function<bool(int X, int Y, bool IsHorizontal)> HitTest;
    // When set, replaces the built-in cursor setting.
    std::function<void(bool mouseOverActiveArea, bool clicked)> ChangeMouseCursor;

    // Draws the grip into g (in the bar's coordinates) and raises Paint, without the first-drawing steps.
    void DrawInto(QPainter& g) { draw(g); }

    // Every geometry change the bar makes, to itself and to the listed controls, goes through this; a window
    // that keeps its own record of control placements (anchors) passes its placing function here.
    using Placer = std::function<void(QWidget* control, const QRect& r)>;
    void SetPlacer(Placer placer) { m_placer = std::move(placer); }

signals:
    // Once, when the bar is first shown; the window lists its controls here.
    void Open();
    // After every move, with the distance moved: X for a vertical bar, Y for a horizontal one.
    void SplitterMoved(int X, int Y);
    // A click hit the active area, before the drag. Coordinates relative to the bar.
    void MouseDown(int X, int Y);
    // The button was released after a click the bar took.
    void MouseUp(int X, int Y);
    void MouseEnter();
    void MouseExit();
    // After the built-in drawing.
    void Paint(QPainter* g, bool IsHorizontal);
    void Docked(bool before);
    void Undocked(bool before);
    // Once, at the first drawing, before anything is drawn.
    void InitialPosition();

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    struct Entry {
        QPointer<QWidget> object;
        bool before = false;
        bool held = false;
        bool noResize = false;
    };
    // Taken: a click the bar took that nothing follows but its mouse up.
    enum class Drag { Idle, Taken, Live, Outline };

    void append(QWidget* ctrl, bool before, bool held, bool noResize);
    int nextLive(int from) const;

    int start() const;
    int thickness() const;
    int extent() const;
    int limit() const { return extent() - m_minAfterArea; }
    void place(QWidget* w, const QRect& r);
    void moveBy(int d);
    void setDocked(bool before, bool docked);

    bool hitTest(const QPoint& local) const;
    void updateCursor(bool over, bool clicked);
    void liveDrag(const QPoint& local);
    QRect outlineRect(int outlineStart) const;
    void startOutline();
    void followOutline(const QPoint& global);
    void finishOutline();
    void draw(QPainter& g);

    int m_minBeforeArea = 35;
    int m_minAfterArea = 35;
    bool m_carbonLiveMove = true;
    bool m_classicLiveMove = false;
    bool m_winLiveMove = false;
    bool m_horizontal = false;
    int m_macStyle = 3;
    int m_macFailStyle = 0;
    int m_winStyle = StyleBrindle;
    int m_linuxStyle = 3;
    bool m_dockAfter = false;
    bool m_dockBefore = false;
    int m_dockAfterSize = 40;
    int m_dockBeforeSize = 40;
    int m_doubleClickAction = ActionNone;

    QList<Entry> m_entries;
    int m_cursor = 0; // index of the entry the next GetNext starts looking at

    bool m_dockedBefore = false;
    bool m_dockedAfter = false;
    int m_grabOffset = 0;
    int m_rememberedPosition = 0;
    std::optional<quint32> m_lastClick;
    bool m_opened = false;
    bool m_drawn = false;
    bool m_mouseOver = false;

    Drag m_drag = Drag::Idle;
    QPoint m_pressGlobal;
    int m_outlineFirst = 0;
    int m_outlineStart = 0;
    QPointer<QWidget> m_outline;
    Placer m_placer;
};
