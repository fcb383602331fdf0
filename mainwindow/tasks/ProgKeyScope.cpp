/*
 * Swaps the shared Security::progKey for one project's key; the restore key is fixed first, before
 * the constructor body overwrites it.
 */
#include "mainwindow/tasks/ProgKeyScope.h"

#include "app/security/Security.h"

ProgKeyScope::ProgKeyScope(const QString& projectID, const QString& restoreProjectID)
    : m_restore(restoreProjectID.isEmpty() ? Security::progKey : Security::ProgKeyFor(restoreProjectID)) {
    Security::progKey = Security::ProgKeyFor(projectID);
}

ProgKeyScope::~ProgKeyScope() {
    Security::progKey = m_restore;
}
