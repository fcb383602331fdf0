#pragma once
#include "framework/plugin/PluginControl.h"

#include <functional>

class QPainter;

namespace fw {

enum class PluginEntry : int;

// A WindowSplitter control of the splitter library, made through its registration; its members
// are called through the program's table of plug-in members and its events arrive as signals.
// Settings ("MinBeforeArea", "DockBefore", "WinStyle"...) go through SetSetting.
class SplitterControl : public PluginControl {
    Q_OBJECT
public:
    explicit SplitterControl(QWidget* parent);

    void AddControl(QWidget* ctrl, bool beforeSplitter);
    void AddWindow(QWidget* container, bool beforeSplitter);
    void AddControlNoResize(QWidget* ctrl, bool beforeSplitter);
    void AddWindowNoResize(QWidget* container, bool beforeSplitter);
    void AddUnmanagedControl(QWidget* ctrl, bool beforeSplitter);
    bool HasNext();
    QWidget* GetNext();
    QWidget* PeekNext();
    void MoveFirst();
    bool NextIsBefore();
    void Dock(bool before);
    void Undock();
    int Position();
    void SetPosition(int position);
    bool IsDocked();

    // Set before the control opens; each replaces the built-in behaviour.
    std::function<bool(int X, int Y, bool IsHorizontal)> HitTest;
    std::function<void(bool mouseOverActiveArea, bool clicked)> ChangeMouseCursor;

    void OpenControl() override;

signals:
    // The common control events.
    void Open();
    void MouseEnter();
    void MouseExit();
    // The control's own events.
    void SplitterMoved(int X, int Y);
    void MouseDown(int X, int Y);
    void MouseUp(int X, int Y);
    void Paint(QPainter* g, bool IsHorizontal);
    void Docked(bool before);
    void Undocked(bool before);
    void InitialPosition();

private:
    void add(PluginEntry entry, QWidget* widget, bool beforeSplitter);
    bool boolean(PluginEntry entry);
    QWidget* object(PluginEntry entry);
    void call(PluginEntry entry);
};

} // namespace fw
