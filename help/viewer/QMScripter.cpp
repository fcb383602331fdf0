#include "help/viewer/QMScripter.h"

#include <QJSEngine>
#include <QMetaProperty>
#include <QObject>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

int QMScripter::TimeLimitMs = 5000;

namespace {

// Stops the script engine from another thread when the script outlives its time.
class Watchdog {
public:
    Watchdog(QJSEngine& engine, int limitMs)
        : m_thread([this, &engine, limitMs] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return m_finished; }))
                  engine.setInterrupted(true);
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

} // namespace

QString QMScripter::Run() {
    // No extensions are installed: no console, no Qt object, no timers, no imports.
    QJSEngine engine;
    QJSValue global = engine.globalObject();
    if (Context) {
        const QMetaObject* meta = Context->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty prop = meta->property(i);
            const QVariant value = prop.read(Context);
            if (prop.name() == QByteArrayLiteral("objectName") || !value.isValid())
                continue;
            if (value.canConvert<QString>() || value.typeId() == QMetaType::Bool)
                global.setProperty(QString::fromLatin1(prop.name()), engine.toScriptValue(value));
        }
    }
    QJSValue result;
    {
        Watchdog watchdog(engine, TimeLimitMs);
        result = engine.evaluate(Source, QStringLiteral("QMScript"), 1);
    }
    if (engine.isInterrupted())
        return RuntimeError(0, QStringLiteral("the script ran too long and was stopped"));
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
