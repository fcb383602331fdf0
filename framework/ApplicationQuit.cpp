/*
 * Keeps one replaceable quit function, which Quit calls in place of Qt's own quit while it is set.
 */
#include "framework/ApplicationQuit.h"

#include <QCoreApplication>

namespace ApplicationQuit {
namespace {
std::function<void()>& quitFunction() {
    static std::function<void()> f;
    return f;
}
} // namespace

void Quit() {
    if (quitFunction())
        quitFunction()();
    else
        QCoreApplication::quit();
}

std::function<void()> SetQuitFunction(std::function<void()> quit) {
    // A moved-from std::function has an unspecified value, so the assignment below must follow.
    auto previous = std::move(quitFunction());
    quitFunction() = std::move(quit);
    return previous;
}

} // namespace ApplicationQuit
