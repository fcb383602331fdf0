#pragma once
#include "tests/mainwindow/MainWindowFixture.h"

#include <functional>
#include <utility>
#include <vector>

// Every window of the program, as a name and a way to build it over an open project.
struct WindowCase {
    const char* name;
    std::function<QWidget*(ArdvelsWindow* main)> make;
};
const std::vector<WindowCase>& AllWindows();

// Registers the pictures of every library, as the program has done by the time any window opens.
void InitAllPictures();

inline void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

// A working database with one project of a few tasks, its main window open on the first task, a
// user to list, and the shipped help pages in the application folder.
class WindowsFixture : public MainWindowFixture {
protected:
    void SetUp() override;
    // Adds the project and tasks the windows show; returns the project to open and the task to select.
    virtual std::pair<QString, QString> addProjectData();
    // Builds, shows and settles one window; the main window itself is returned as it is.
    QWidget* build(const WindowCase& c);
};
