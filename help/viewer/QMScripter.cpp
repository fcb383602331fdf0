#include "help/viewer/QMScripter.h"

#include <QFile>
#include <QJSEngine>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int QMScripter::TimeLimitMs = 5000;
qint64 QMScripter::MemoryLimitBytes = qint64(256) << 20;

namespace {

// AddressSanitizer reserves its shadow memory up front and maps more as it goes: under a capped
// address space it fails before the script does. Sanitized test builds go by the time limit alone.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCapAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kCapAddressSpace = false;
#else
constexpr bool kCapAddressSpace = true;
#endif
#else
constexpr bool kCapAddressSpace = true;
#endif

// The context's own properties become values and its invokable operations functions of the
// script's global object. The object itself is not handed over: that would also expose what
// every QObject has (deleteLater, signals, objectName).
void exposeContext(QJSEngine& engine, QObject* context) {
    QJSValue global = engine.globalObject();
    const QMetaObject* meta = context->metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty prop = meta->property(i);
        const QVariant value = prop.read(context);
        if (value.isValid() && (value.canConvert<QString>() || value.typeId() == QMetaType::Bool))
            global.setProperty(QString::fromLatin1(prop.name()), engine.toScriptValue(value));
    }
    QJSEngine::setObjectOwnership(context, QJSEngine::CppOwnership);
    const QJSValue wrapper = engine.newQObject(context);
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Method || method.access() != QMetaMethod::Public)
            continue;
        const QString name = QString::fromLatin1(method.name());
        global.setProperty(name, wrapper.property(name));
    }
}

// The size of this process's address space, from /proc; 0 when it cannot be read.
qint64 addressSpaceBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

enum class Outcome { Finished, TimedOut, Failed };

// Reads the child's answer until it closes its end or the time is up.
Outcome readAnswer(int fd, int limitMs, QByteArray& answer) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return Outcome::TimedOut;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Outcome::Failed;
        if (ready == 0)
            return Outcome::TimedOut;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            answer.append(buffer, n);
        else if (n == 0)
            return Outcome::Finished;
        else if (errno != EINTR)
            return Outcome::Failed;
    }
}

} // namespace

const bool QMScripter::CapsAddressSpace = kCapAddressSpace;

QString QMScripter::evaluate() {
    // No extensions are installed: no console, no Qt object, no timers, no imports.
    QJSEngine engine;
    if (Context)
        exposeContext(engine, Context);
    const QJSValue result = engine.evaluate(Source, QStringLiteral("QMScript"), 1);
    if (!result.isError())
        return QString();
    const int line = result.property(QStringLiteral("lineNumber")).toInt();
    const QString message = result.property(QStringLiteral("message")).toString();
    if (result.errorType() == QJSValue::SyntaxError)
        return CompilerError(line, 0, message);
    return RuntimeError(line, message);
}

// The script runs in a copy of this process (fork without exec), whose address space is capped:
// the script engine has no heap limit of its own, and a script that allocates without end must
// fail there, not take the program with the user's unsaved work down. A script can change
// nothing of the program anyway, so only its error message comes back.
QString QMScripter::Run() {
    const QString notRun = RuntimeError(0, QStringLiteral("the script could not be started"));
    int fds[2];
    if (::pipe(fds) != 0)
        return notRun;
    const qint64 base = addressSpaceBytes();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return notRun;
    }
    if (child == 0) {
        ::close(fds[0]);
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        if (CapsAddressSpace && base > 0) {
            const rlimit cap{rlim_t(base + MemoryLimitBytes), rlim_t(base + MemoryLimitBytes)};
            ::setrlimit(RLIMIT_AS, &cap);
        }
        int code = 0;
        try {
            code = writeAll(fds[1], evaluate().toUtf8()) ? 0 : 2;
        } catch (...) {
            code = 3; // out of memory
        }
        // Nothing of the program's own shutdown may run here: no destructors, no buffers flushed.
        ::_exit(code);
    }
    ::close(fds[1]);
    QByteArray answer;
    const Outcome outcome = readAnswer(fds[0], TimeLimitMs, answer);
    ::close(fds[0]);
    if (outcome != Outcome::Finished)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (outcome == Outcome::TimedOut)
        return RuntimeError(0, QStringLiteral("the script ran too long and was stopped"));
    if (outcome == Outcome::Failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return RuntimeError(0, QStringLiteral("the script used too much memory and was stopped"));
    return QString::fromUtf8(answer);
}

QString QMScripter::RuntimeError(int line, const QString& message) const {
    return QStringLiteral("JavaScript Runtime Error: ") + message + QStringLiteral(" at Line ") + QString::number(line);
}

QString QMScripter::CompilerError(int line, int number, const QString& message) const {
    Q_UNUSED(number)
    return QStringLiteral("JavaScript Compile Error: ") + message + QStringLiteral(" at Line ") + QString::number(line);
}
