#pragma once
#include <QString>

// Sets Security::progKey to a project's field key for the life of the object and restores the key
// that was set before, so a window showing another project's texts cannot leave the wrong key behind.
class ScopedProgKey {
public:
    explicit ScopedProgKey(const QString& projectID);
    ~ScopedProgKey();
    ScopedProgKey(const ScopedProgKey&) = delete;
    ScopedProgKey& operator=(const ScopedProgKey&) = delete;

private:
    QString m_previous;
};
