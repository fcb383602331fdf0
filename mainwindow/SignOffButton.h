#pragma once
#include <QPixmap>
#include <QString>

class QPushButton;

// The strip above the task tree that shows how far a task is signed off. It takes no clicks, but
// the state is what a reviewer looks for: its dot and name keep their own colours while inert.
namespace SignOffButton {

// Makes the button inert without the greyed look; once, when the window is built.
void MakeInert(QPushButton* button);
void Show(QPushButton* button, const QPixmap& dot, const QString& caption);

} // namespace SignOffButton
