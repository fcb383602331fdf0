/*
 * Checks the table that ties a fixed list of member texts to the functions four plugin libraries
 * register, and the proxies that call through it. A PluginHost loads the libraries, then
 * BindPluginEntries looks up the texts in that host, fills the table and returns 0, or returns
 * another value and shows a message about what is missing. The order is load, bind, call. The
 * binding tests each use a host and table of their own, while the proxy tests share the table from
 * PluginEntries(), bound once for the whole group.
 */
#include "framework/plugin/GuidProxy.h"
#include "framework/plugin/HostString.h"
#include "framework/plugin/LocaleInfoProxy.h"
#include "framework/plugin/PluginBinding.h"
#include "framework/plugin/SerpentCipher.h"
#include "framework/testing/ScriptedUiServices.h"

#include <QLocale>
#include <QSet>
#include <gtest/gtest.h>

using namespace fw;

namespace {

// A path in the environment wins over the one compiled in; a variable that is set but empty counts
// as not set.
QString appDir() {
    const QString dir = qEnvironmentVariable("ARDVELS_APP_DIR");
    return dir.isEmpty() ? QStringLiteral(ARDVELS_TEST_APP_DIR) : dir;
}

TEST(PluginEntryTable, ListsTheFortyThreeMembersOfTheFourLibrariesAfterTheReservedEntry) {
    const auto& texts = PluginEntryTable::Texts();
    ASSERT_EQ(texts.size(), 44u);
    EXPECT_STREQ(texts[0].text, "_");
    QHash<QString, int> perLibrary;
    // A set, so a text listed twice would bring the size below 43. The library counts add up to
    // the same number: 9 + 1 + 18 + 15 = 43, plus the reserved entry at index 0 makes 44.
    QSet<QByteArray> distinct;
    for (size_t i = 1; i < texts.size(); ++i) {
        ++perLibrary[QString::fromLatin1(texts[i].library)];
        distinct.insert(texts[i].text);
    }
    EXPECT_EQ(distinct.size(), 43);
    EXPECT_EQ(perLibrary.value(QStringLiteral("Cryptel")), 9);
    EXPECT_EQ(perLibrary.value(QStringLiteral("Uidmint")), 1);
    EXPECT_EQ(perLibrary.value(QStringLiteral("Regionkit")), 18);
    EXPECT_EQ(perLibrary.value(QStringLiteral("Panesplit")), 15);
}

TEST(PluginEntryTable, TheFourLibrariesBindEveryMember) {
    // Stands in for the user interface and records what is asked of it, so the test can show that
    // a full binding stays silent.
    ScopedScriptedUi ui;
    PluginHost host;
    ASSERT_TRUE(host.LoadStandardLibraries(appDir()));
    PluginEntryTable table;
    EXPECT_EQ(BindPluginEntries(host, table), 0);
    EXPECT_TRUE(table.IsComplete());
    EXPECT_TRUE(ui->requests().isEmpty());
    int bound = 0;
    for (int i = 1; i < PluginEntryTable::kCount; ++i) {
        const PluginMember& m = table.Member(PluginEntry(i));
        EXPECT_TRUE(m) << PluginEntryTable::Texts()[size_t(i)].text;
        EXPECT_EQ(m.library, QString::fromLatin1(PluginEntryTable::Texts()[size_t(i)].library));
        bound += m ? 1 : 0;
    }
    // Counted apart from the loop's own checks, so a kCount that is too small can't pass by
    // visiting fewer entries.
    EXPECT_EQ(bound, 43);
    EXPECT_FALSE(table.Member(PluginEntry::Reserved));
}

TEST(PluginEntryTable, AMissingMemberStopsTheStartWithAMessageNamingLibraryAndMember) {
    ScopedScriptedUi ui;
    // The second argument withholds a member by its exact text. The library itself still loads, so
    // exactly one entry stays unbound.
    PluginHost host(PluginHost::kVersion, {"LocaleInfo.TimeZoneName() as String"});
    ASSERT_TRUE(host.LoadStandardLibraries(appDir()));
    PluginEntryTable table;

    EXPECT_NE(BindPluginEntries(host, table), 0);
    EXPECT_EQ(table.Missing(), QList<PluginEntry>{PluginEntry::LocaleTimeZoneName});
    ASSERT_EQ(ui->messages().size(), 1);
    const QString message = ui->lastMessage();
    EXPECT_TRUE(message.contains(QStringLiteral("Regionkit: LocaleInfo.TimeZoneName() as String")))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Cryptel")));
}

TEST(PluginEntryTable, AnOldHostMissesTheGatedClassesAndTheMessageListsThem) {
    ScopedScriptedUi ui;
    PluginHost host(5.4);
    ASSERT_TRUE(host.LoadStandardLibraries(appDir()));
    PluginEntryTable table;
    EXPECT_NE(BindPluginEntries(host, table), 0);
    // At 5.4 the host refuses Serpent and WindowSplitter, which takes all 9 entries of Cryptel and
    // all 15 of Panesplit, 24 in total. Regionkit's entries still bind, so the message must not
    // name it.
    EXPECT_EQ(table.Missing().size(), 9 + 15);
    const QString message = ui->lastMessage();
    EXPECT_TRUE(message.contains(QStringLiteral("Cryptel: Serpent.__init")));
    EXPECT_TRUE(message.contains(QStringLiteral("Panesplit: WindowSplitter.IsDocked.Get")));
    EXPECT_FALSE(message.contains(QStringLiteral("Regionkit")));
}

TEST(PluginEntryTable, AnUnloadableLibraryIsNamedWithItsMembers) {
    ScopedScriptedUi ui;
    PluginHost host;
    // Loaded one at a time so that a single library can be sent to a folder that doesn't exist
    // while the other three bind as usual.
    ASSERT_TRUE(host.Load(appDir(), QStringLiteral("Cryptel")));
    ASSERT_TRUE(host.Load(appDir(), QStringLiteral("Panesplit")));
    ASSERT_TRUE(host.Load(appDir(), QStringLiteral("Regionkit")));
    EXPECT_FALSE(host.Load(appDir() + QStringLiteral("/missing"), QStringLiteral("Uidmint")));
    PluginEntryTable table;
    EXPECT_NE(BindPluginEntries(host, table), 0);
    const QString message = ui->lastMessage();
    EXPECT_TRUE(message.contains(QStringLiteral("Uidmint: GenerateGUID(Formated as Boolean) as String")));
    // Besides the member's text the message gives the reason, which sets this case apart from a
    // library that loaded but lacks a member.
    EXPECT_TRUE(message.contains(QStringLiteral("The library Uidmint could not be loaded")));
}

// The proxies call through the program's one table.
class BoundProgramTable : public ::testing::Test {
protected:
    // Runs once for the group. The host is held in a static because the tests call functions found
    // through it, so it is deleted after the last of them.
    static void SetUpTestSuite() {
        host = new PluginHost;
        ASSERT_TRUE(host->LoadStandardLibraries(appDir()));
        PluginEntries().Bind(*host);
        ASSERT_TRUE(PluginEntries().IsComplete());
    }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }
    static PluginHost* host;
};
PluginHost* BoundProgramTable::host = nullptr;

TEST_F(BoundProgramTable, SerpentStreamsWholeBlocksAndLeavesTheTailPending) {
    const QByteArray plain = "twenty bytes of text";
    SerpentCipher enc("a key", 0, 1);
    ASSERT_TRUE(enc.IsValid());
    // The 20 bytes hold one block of 16, which is encrypted at once. The other 4 wait, and
    // FinishEncrypt hands them back as they are, with no padding added.
    const QByteArray blocks = enc.Encrypt(plain);
    EXPECT_EQ(blocks.size(), 16);
    EXPECT_EQ(enc.FinishEncrypt(), plain.right(4));
    EXPECT_EQ(enc.FinishEncrypt(), plain.right(4)); // still pending
    EXPECT_EQ(enc.PaddingBlockSize(), 16);

    SerpentCipher dec("a key", 1, 1);
    // Decrypt takes the 20 bytes the same way: 16 come back decrypted, and the 4 plain ones follow
    // from FinishDecrypt.
    const QByteArray head = dec.Decrypt(blocks + plain.right(4));
    EXPECT_EQ(head + dec.FinishDecrypt(), plain);
}

TEST_F(BoundProgramTable, SerpentObjectsAndStringsAreAllReleased) {
    // Compared with a count taken beforehand, as the counters are shared by the whole process. The
    // 40 bytes make two blocks and a tail of 8, so both Encrypt and FinishEncrypt have something
    // to return.
    const int objects = HostObject::LiveCount();
    const int strings = HostString::LiveCount();
    {
        SerpentCipher cbc("key", 2, 2, QByteArray(16, 'v')); // keeps its IV text until it goes
        cbc.Encrypt(QByteArray(40, 'x'));
        cbc.FinishEncrypt();
    }
    EXPECT_EQ(HostObject::LiveCount(), objects);
    EXPECT_EQ(HostString::LiveCount(), strings);
}

TEST_F(BoundProgramTable, LocaleInfoNumbersDaysFromSunday) {
    // The names follow Qt's default locale, so it is fixed to US English here and set to the
    // system's again at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    LocaleInfoProxy info;
    ASSERT_TRUE(info.IsValid());
    // QLocale itself numbers Monday as 1 and Sunday as 7, so the day number has to be converted on
    // the way.
    EXPECT_EQ(info.DayName(1), QStringLiteral("Sunday"));
    EXPECT_EQ(info.DayName(7), QStringLiteral("Saturday"));
    EXPECT_EQ(info.MonthNameAbbrev(12), QStringLiteral("Dec"));
    EXPECT_EQ(info.LocationLatitude(), 0.0);
    QLocale::setDefault(QLocale::system());
}

TEST_F(BoundProgramTable, GuidComesInBothForms) {
    // The long form is 32 hexadecimal digits and four hyphens, 36 characters; the short form is
    // the digits alone.
    EXPECT_EQ(GenerateGUID(true).size(), 36);
    EXPECT_EQ(GenerateGUID(false).size(), 32);
}

} // namespace
