#pragma once
#include <QString>
#include <QTemporaryDir>

// A working database for benchmarks: a temporary application folder, the cipher plug-in loaded
// from the build's application folder, and a new "ArdvelsDB.rsd" connected in DatabaseMethods::DB.
class BenchStore {
public:
    // appDir: the folder of the plug-in libraries (ARDVELS_APP_DIR, else the build's bin folder).
    explicit BenchStore(const QString& appDir);
    ~BenchStore();
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    bool IsReady() const { return m_ready; }
    QString Error() const { return m_error; }
    QString Folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
    QString m_error;
};
