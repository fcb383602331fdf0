#pragma once
#include <QString>
#include <functional>

class QObject;

// What the program does when the desktop session ends under it: logout or shutdown (SIGTERM,
// SIGHUP, also SIGINT), the session manager's request to save, or the display's connection
// breaking. Whatever a person typed and a window can store is stored first; nobody is there to
// answer a question, so none is asked. Then the program quits as from its Quit command.
namespace SessionEnd {

enum class Cause { Signal, SessionManager, LostDisplay };

// A window or form that holds typed input registers how to store it without asking; the entry
// goes with the owner. Stores run in the order they were added.
void AddStore(QObject* owner, std::function<void()> store);
// Runs every registered store now.
void StoreAll();
// True from the moment the session end began: forms store rather than ask, and a close that
// cannot store gives way instead of waiting for an answer.
bool Ending();
// The session end goes on to quit (not the session manager's request to save, which may be cancelled):
// input that cannot be stored is kept elsewhere and its form closes.
bool Quitting();

struct Steps {
    // The orderly quit, as the Quit command does it; the program ends once it returns to its loop.
    std::function<void()> quit;
    // When the display is gone the program is ended right after: commits and closes the database.
    std::function<void()> closeNow;
};
// Catches the signals (through a socket pair read in the event loop, never acting inside the
// handler), the session manager's commit request and the broken display connection.
void Install(Steps steps);

// What the causes run: the stores, then the quit (commit request: the stores only, the session
// manager may still cancel the logout). Runs once; later causes find it done.
void Run(Cause cause);
// Forgets a finished run and the registered stores and takes the steps, for tests (nothing is caught).
void ResetForTests(Steps steps = {});

// A message the platform leaves when the display's connection broke just before it ends the program.
bool IsLostDisplayMessage(const QString& message);

} // namespace SessionEnd
