#pragma once
#include <QString>

// Holds Security::progKey at another project's field key for its lifetime and puts the key back on
// every way out, so a failed import or export never leaves the open project's texts under a foreign
// key.
class ProgKeyScope {
public:
    // restoreProjectID: the project whose key is put back; empty puts back the key found on entry.
    ProgKeyScope(const QString& projectID, const QString& restoreProjectID);
    ~ProgKeyScope();
    ProgKeyScope(const ProgKeyScope&) = delete;
    ProgKeyScope& operator=(const ProgKeyScope&) = delete;

private:
    QString m_restore;
};
