#include "framework/FileNames.h"

#include <gtest/gtest.h>

using namespace fw;

namespace {

qsizetype bytesOf(const QString& s) {
    return s.toUtf8().size();
}

} // namespace

// What a save dialog proposes must be a name the file system then takes: at most 255 bytes, its
// extension whole, and no character cut in two (which would leave bytes that are no UTF-8).
TEST(FileNames, AProposedNameFitsTheFileSystemAndKeepsItsEnd) {
    const QString kanji = QStringLiteral("\u76e3\u67fb"); // 6 bytes
    const QString family = QStringLiteral("\U00020BB7");  // 4 bytes, a pair of UTF-16 units
    const QString accented = QStringLiteral("e\u0301");   // one character of 3 bytes, two code points
    const struct {
        const char* what;
        QString stem, suffix;
        QString expected; // empty: only the shape is checked
    } cases[] = {
        {"short ASCII stays", QStringLiteral("P-2026"), QStringLiteral(".rtf"), QStringLiteral("P-2026.rtf")},
        {"long ASCII is cut to 255", QString(300, QLatin1Char('a')), QStringLiteral(".ics"),
         QString(251, QLatin1Char('a')) + QStringLiteral(".ics")},
        {"exactly at the limit stays", QString(251, QLatin1Char('b')), QStringLiteral(".avr"),
         QString(251, QLatin1Char('b')) + QStringLiteral(".avr")},
        {"one byte over loses one", QString(252, QLatin1Char('b')), QStringLiteral(".avr"),
         QString(251, QLatin1Char('b')) + QStringLiteral(".avr")},
        // 50 times 6 bytes and ".rtf": 304 bytes. 83 kanji of 3 bytes fit in 251, with 2 to spare.
        {"long Japanese name of 304 bytes", kanji.repeated(50), QStringLiteral(".rtf"),
         kanji.repeated(41) + kanji.left(1) + QStringLiteral(".rtf")},
        {"a longer suffix is kept whole", kanji.repeated(50), QStringLiteral(" - TasksExport.avx"),
         kanji.repeated(39) + kanji.left(1) + QStringLiteral(" - TasksExport.avx")},
        // 1 + 62 * 4 = 249 bytes: two left over, half of the next character.
        {"a character beyond the basic plane is not split", QStringLiteral("x") + family.repeated(70),
         QStringLiteral(".ics"), QStringLiteral("x") + family.repeated(62) + QStringLiteral(".ics")},
        // 83 * 3 = 249 bytes, then "e" would fit but not its accent: both go.
        {"a letter and its accent stay together", accented.repeated(90), QStringLiteral(".txt"),
         accented.repeated(83) + QStringLiteral(".txt")},
        {"a folder separator is no folder", QStringLiteral("ACME/2026"), QStringLiteral(".avr"),
         QStringLiteral("ACME-2026.avr")},
        {"dots alone take the fallback", QStringLiteral(".."), QStringLiteral(".avr"), QStringLiteral("Replica.avr")},
    };
    for (const auto& c : cases) {
        const QString name = ProposedFileName(c.stem, c.suffix, QStringLiteral("Replica"));
        EXPECT_EQ(name, c.expected) << c.what;
        EXPECT_LE(bytesOf(name), kFileNameBytes) << c.what;
        EXPECT_TRUE(name.endsWith(c.suffix)) << c.what;
        // Back from its bytes as it was: no character was cut.
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << c.what;
    }
}

TEST(FileNames, ANameIsShortenedBeforeItsExtension) {
    const QString kanji = QStringLiteral("\u76e3");
    const struct {
        QString name, expected;
        qsizetype maxBytes;
    } cases[] = {
        {QStringLiteral("report.pdf"), QStringLiteral("report.pdf"), 255},
        {QStringLiteral("report.pdf"), QStringLiteral("rep.pdf"), 7},
        {kanji.repeated(4) + QStringLiteral(".pdf"), kanji.repeated(2) + QStringLiteral(".pdf"), 11},
        // No dot: the end is cut.
        {QStringLiteral("abcdef"), QStringLiteral("abcd"), 4},
        // An extension as long as the limit leaves no room for a name: it is no extension.
        {QStringLiteral("a.") + QString(10, QLatin1Char('x')), QStringLiteral("a.xx"), 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortenedFileName(c.name, c.maxBytes), c.expected) << c.name.toStdString();
}
