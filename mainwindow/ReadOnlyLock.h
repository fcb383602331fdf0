#pragma once
#include <QString>
#include <QStringList>

namespace fw {
class Window;
}

// A window opened over a working database this copy only reads says so when it opens and offers
// nothing that would write: its text fields stay readable and selectable but take no typing, and its
// writing controls stay disabled whatever the window's own enabling does later, so nobody types
// work that can never be stored.
namespace ReadOnlyLock {

// The working database is open and refuses writes.
bool Active();
QString Title(const QString& title);
// Does nothing while the working database takes writes.
void Apply(fw::Window& window, const QStringList& writingControls);

} // namespace ReadOnlyLock
