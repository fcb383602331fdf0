#pragma once
#include <QList>
#include <QStringList>
#include <array>

// The stored design of the main window at its design size 934 x 660: the 31 controls in creation
// order, the eight editors and the controls each splitter moves. Coordinates are window pixels,
// also for the controls that live inside the status bar or on a tab.
class MainWindowLayout {
public:
    static constexpr int kDesignWidth = 934;
    static constexpr int kDesignHeight = 660;
    static constexpr int kMinWidth = 500;
    static constexpr int kMinHeight = 350;
    static constexpr int kStatusBarHeight = 18;

    enum class Kind {
        Canvas,
        Toolbar,
        TreeView,
        TabPanel,
        EditField,
        ContextualMenu,
        BevelButton,
        ListBox,
        WindowSplitter,
        StaticText
    };

    struct Control {
        const char* name;
        Kind kind;
        const char* parent; // "" for the window
        int tab;            // tab of the parent tab panel, from 0; -1 when not on a tab
        int left, top, width, height;
        bool lockLeft, lockTop, lockRight, lockBottom;
        const char* caption; // literal text of a static text; empty otherwise
        const char* helpTag;
    };

    static constexpr int kControlCount = 31;
    static const std::array<Control, kControlCount>& Controls();
    static const Control* Find(const char* name);

    struct Editor {
        const char* name;
        const char* panel;
        int tab;
    };
    // In the order their texts are stored and loaded, and their focus flags tested:
    // the four work-step editors, then the four result editors.
    static const std::array<Editor, 8>& Editors();

    struct SplitterControls {
        const char* splitter;
        QStringList before;
        QStringList after;
    };
    // The controls each splitter moves, in the order it registers them.
    static const QList<SplitterControls>& Splitters();
};
