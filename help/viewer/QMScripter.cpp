#include "help/viewer/QMScripter.h"

#include <QFile>
#include <QJSEngine>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unistd.h>

int QMScripter::TimeLimitMs = 5000;
qint64 QMScripter::MemoryLimitBytes = qint64(256) << 20;

namespace {

// Resident size of this process; 0 when it cannot be read.
qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Stops the script engine from another thread when the script outlives its time or its memory.
// The engine gives no heap limit of its own, so the process's growth is watched instead.
class Watchdog {
public:
    enum class Stop { None, Time, Memory };

    Watchdog(QJSEngine& engine, int limitMs, qint64 limitBytes) : m_baseline(residentBytes()) {
        m_thread = std::thread([this, &engine, limitMs, limitBytes] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
            std::unique_lock lock(m_mutex);
            while (!m_finished) {
                if (std::chrono::steady_clock::now() >= deadline) {
                    m_stop = Stop::Time;
                    break;
                }
                if (m_baseline > 0 && residentBytes() - m_baseline > limitBytes) {
                    m_stop = Stop::Memory;
                    break;
                }
                m_done.wait_for(lock, std::chrono::milliseconds(2));
            }
            if (m_stop != Stop::None)
                engine.setInterrupted(true);
        });
    }
    ~Watchdog() { finish(); }

    // Ends the watch; what stopped the script, if anything did.
    Stop finish() {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_stop;
    }

private:
    const qint64 m_baseline;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    Stop m_stop = Stop::None;
    std::thread m_thread;
};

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

} // namespace

QString QMScripter::Run() {
    // No extensions are installed: no console, no Qt object, no timers, no imports.
    QJSEngine engine;
    if (Context)
        exposeContext(engine, Context);
    QJSValue result;
    Watchdog::Stop stop = Watchdog::Stop::None;
    {
        Watchdog watchdog(engine, TimeLimitMs, MemoryLimitBytes);
        result = engine.evaluate(Source, QStringLiteral("QMScript"), 1);
        stop = watchdog.finish();
    }
    if (stop == Watchdog::Stop::Time)
        return RuntimeError(0, QStringLiteral("the script ran too long and was stopped"));
    if (stop == Watchdog::Stop::Memory)
        return RuntimeError(0, QStringLiteral("the script used too much memory and was stopped"));
    if (!result.isError())
        return QString();
    const int line = result.property(QStringLiteral("lineNumber")).toInt();
    const QString message = result.property(QStringLiteral("message")).toString();
    if (result.errorType() == QJSValue::SyntaxError)
        return CompilerError(line, 0, message);
    return RuntimeError(line, message);
}

QString QMScripter::RuntimeError(int line, const QString& message) const {
    return QStringLiteral("JavaScript Runtime Error: ") + message + QStringLiteral(" at Line ") + QString::number(line);
}

QString QMScripter::CompilerError(int line, int number, const QString& message) const {
    Q_UNUSED(number)
    return QStringLiteral("JavaScript Compile Error: ") + message + QStringLiteral(" at Line ") + QString::number(line);
}
