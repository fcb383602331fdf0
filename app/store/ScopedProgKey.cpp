/*
 * Swaps the global field key on construction and puts it back on destruction, so nested objects
 * unwind correctly.
 */
#include "app/store/ScopedProgKey.h"

#include "app/security/Security.h"

ScopedProgKey::ScopedProgKey(const QString& projectID) : m_previous(Security::progKey) {
    Security::progKey = Security::ProgKeyFor(projectID);
}

ScopedProgKey::~ScopedProgKey() {
    Security::progKey = m_previous;
}
