#pragma once
#include <QString>

class QObject;

// Runs one script link in a bare script engine: the script sees the language's built-ins, a copy
// of its context object's properties and that object's invokable operations, and nothing of files,
// processes or the network.
class QMScripter {
public:
    QString Source;
    QObject* Context = nullptr;

    // Empty when the script ran to its end; otherwise the message for the user.
    QString Run();

    QString RuntimeError(int line, const QString& message) const;
    QString CompilerError(int line, int number, const QString& message) const;

    // A page's script must not hang the program nor take its memory: it is stopped after this
    // long, and fails when it needs more than this much memory.
    static int TimeLimitMs;
    static qint64 MemoryLimitBytes;
    // False in sanitized builds, whose own mappings need an address space without a cap.
    static const bool CapsAddressSpace;

private:
    // Runs the script here and now; the message as Run gives it.
    QString evaluate();
};
