#pragma once

class ArdvelsWindow;

// Builds the main window from its stored design: the window's settings and menu bar, then the 31
// controls in creation order with their places, locked edges, texts and event hookups.
class MainWindowBuilder {
public:
    static void Build(ArdvelsWindow& window);

private:
    static void applyWindowSettings(ArdvelsWindow& window);
    static void makeControls(ArdvelsWindow& window);
    static void hookTree(ArdvelsWindow& window);
    static void hookEditors(ArdvelsWindow& window);
    static void hookSplitters(ArdvelsWindow& window);
    static void hookTabPanels(ArdvelsWindow& window);
};
