#pragma once
#include <QObject>

class MenuBar;

// The application object. Open runs the program's start (splash, working database, wizard on a
// first run, then the project chooser, whose wait lasts as long as the program runs); Close
// commits and closes the database when the program quits; Activate makes the project handler.
class Ardvels : public QObject {
    Q_OBJECT
public:
    Ardvels();
    ~Ardvels() override;

    // MenuBar1, the application's menu bar.
    const MenuBar* ApplicationMenuBar() const { return m_menuBar; }

    // Adds what an older database file lacks.
    void UpgradeAVDB();

public slots:
    void Open();
    void Close();
    void Activate();

private:
    void takeCreationRoad();
    void showProjectChooser();

    const MenuBar* m_menuBar = nullptr;
};

// The application object, or null before it is made.
Ardvels* App();
