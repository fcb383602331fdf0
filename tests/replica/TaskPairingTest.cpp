/*
 * Compares the pairs TaskPairing gives for each replica row with those of a plain nested scan
 * through fw::TextEquals, in the same order.
 */
#include "replica/TaskPairing.h"
#include "framework/Text.h"

#include <gtest/gtest.h>

namespace {

// The pairs of the plain scan: every replica row against every master row, in order.
QList<QPair<int, int>> scanned(const QStringList& replica, const QStringList& master) {
    QList<QPair<int, int>> out;
    for (int r = 0; r < replica.size(); ++r)
        for (int m = 0; m < master.size(); ++m)
            if (fw::TextEquals(master[m], replica[r]))
                out.append({r, m});
    return out;
}

TEST(TaskPairing, GivesThePairsOfTheFullScanInItsOrder) {
    const QStringList master{QStringLiteral("1-P-2024"), QStringLiteral("2-P-2024"), QStringLiteral("1-p-2024"),
                             QStringLiteral("Ä-P"),      QStringLiteral(""),         QStringLiteral("1-P-2024"),
                             QStringLiteral("3-P-2024")};
    // Row by row: a match out of master order, one with three partners, a pair differing in the
    // case of a non-ASCII letter, a name without a partner, an empty name, and one with a trailing
    // space.
    const QStringList replica{QStringLiteral("3-P-2024"),  QStringLiteral("1-P-2024"), QStringLiteral("ä-p"),
                              QStringLiteral("only-here"), QStringLiteral(""),         QStringLiteral("2-P-2024 ")};
    const TaskPairing pairing(master);
    QList<QPair<int, int>> paired;
    for (int r = 0; r < replica.size(); ++r)
        for (int m : pairing.Partners(replica[r]))
            paired.append({r, m});
    EXPECT_EQ(paired, scanned(replica, master));
    // Spelled out as well, because the scan would follow any change in fw::TextEquals: row 2
    // differs in case alone.
    EXPECT_EQ(pairing.Partners(QStringLiteral("1-P-2024")), (QList<int>{0, 2, 5}));
}

} // namespace
