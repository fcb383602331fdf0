/*
 * Checks how localized texts override the defaults built into the text constants. Each call of a
 * constant looks its dotted key up again, so a change to the installed entries shows at once and a
 * removed entry brings the default back. The entries are static, so the fixture clears them before
 * and after each test. The file tests write raw bytes to a temporary directory and load them,
 * expecting either all entries or no change.
 */
#include "ui/texts/LocalizedTexts.h"
#include "ui/texts/Strings.h"
#include "ui/texts/TextConstant.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LocalizedTextsTest : public ::testing::Test {
protected:
    void SetUp() override { LocalizedTexts::Clear(); }
    void TearDown() override { LocalizedTexts::Clear(); }

    // Each call overwrites the same file. The bytes are written without text mode, so line ends
    // arrive as given, and the file is closed on return, before the loader opens it.
    QString writeFile(const QByteArray& content) {
        const QString path = dir.filePath(QStringLiteral("texts.txt"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(LocalizedTextsTest, EveryConstantShowsItsDefaultWithoutLocalizedTexts) {
    for (const TextConstant& c : AllTextConstants())
        EXPECT_EQ(c.Text().toUtf8(), QByteArray(c.defaultUtf8)) << qPrintable(c.Key());
}

TEST_F(LocalizedTextsTest, OverrideWinsAndEachCallAsksAgain) {
    EXPECT_EQ(Strings::FileStr(), QStringLiteral("&File"));
    LocalizedTexts::Set(QStringLiteral("Strings.FileStr"), QStringLiteral("&Datei"));
    EXPECT_EQ(Strings::FileStr(), QStringLiteral("&Datei"));
    LocalizedTexts::Set(QStringLiteral("Strings.FileStr"), QStringLiteral("&Fichier"));
    EXPECT_EQ(Strings::FileStr(), QStringLiteral("&Fichier"));
    LocalizedTexts::Remove(QStringLiteral("Strings.FileStr"));
    EXPECT_EQ(Strings::FileStr(), QStringLiteral("&File"));
}

TEST_F(LocalizedTextsTest, AnEmptyLocalizedTextIsShownAsItStands) {
    // An entry's presence decides, not its content: an empty text must not fall back to the
    // default.
    LocalizedTexts::Set(QStringLiteral("Strings.CloseStr"), QString());
    EXPECT_EQ(Strings::CloseStr(), QString());
}

TEST_F(LocalizedTextsTest, InstallReplacesAllEntries) {
    LocalizedTexts::Set(QStringLiteral("Strings.CloseStr"), QStringLiteral("Schliessen"));
    // The entry set just before is missing from the new set, so CloseStr returns to its default.
    LocalizedTexts::Install({{QStringLiteral("Strings.OpenStr"), QStringLiteral("Offnen")}});
    EXPECT_EQ(Strings::CloseStr(), QStringLiteral("Close"));
    EXPECT_EQ(Strings::OpenStr(), QStringLiteral("Offnen"));
}

TEST_F(LocalizedTextsTest, LoadsATabSeparatedUtf8File) {
    // Covers the format's rules in one file: the byte order mark, the # line, the blank line and
    // the CR are dropped, while blanks around a value are kept. The escapes for newline, tab and
    // backslash are decoded and the unknown \x stays as written. The literal is split after \x9F
    // because the following "e" would otherwise be read as another hex digit.
    const QString path = writeFile("\xEF\xBB\xBF# German\r\n"
                                   "Strings.FileStr\t&Datei\r\n"
                                   "\n"
                                   "Strings.CloseStr\t  Schlie\xC3\x9F"
                                   "en  \n"
                                   "DialogStrings.ImportCompleteStr\tZeile 1\\nZeile\\t2 \\\\ \\x\n");
    QString error;
    ASSERT_TRUE(LocalizedTexts::LoadFile(path, &error)) << qPrintable(error);
    EXPECT_EQ(Strings::FileStr(), QStringLiteral("&Datei"));
    EXPECT_EQ(Strings::CloseStr().toUtf8(), QByteArray("  Schlie\xC3\x9F"
                                                       "en  "));
    EXPECT_EQ(LocalizedTexts::Lookup(QStringLiteral("DialogStrings.ImportCompleteStr"), QString()),
              QStringLiteral("Zeile 1\nZeile\t2 \\ \\x"));
    // Three of the five lines are entries; the # line and the blank one don't count.
    EXPECT_EQ(LocalizedTexts::Installed().size(), 3);
}

TEST_F(LocalizedTextsTest, MalformedFilesInstallNothing) {
    LocalizedTexts::Set(QStringLiteral("Strings.OpenStr"), QStringLiteral("Offnen"));
    // The first case starts with a good line, so FileStr keeping its default shows that nothing is
    // installed until the whole file has passed. OpenStr, set beforehand, must survive each
    // failure.
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"line without tab", "Strings.FileStr\t&Datei\nStrings.CloseStr Schliessen\n"},
        {"empty key", "\t&Datei\n"},
        {"not UTF-8", "Strings.FileStr\t\xFF\xFE\n"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(LocalizedTexts::LoadFile(writeFile(c.content), &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_EQ(Strings::FileStr(), QStringLiteral("&File")) << c.what;
        EXPECT_EQ(Strings::OpenStr(), QStringLiteral("Offnen")) << c.what;
    }
    QString error;
    EXPECT_FALSE(LocalizedTexts::LoadFile(dir.filePath(QStringLiteral("missing.txt")), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
