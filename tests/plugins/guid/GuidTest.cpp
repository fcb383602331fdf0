/*
 * Checks the GUID text at two levels: the formatting functions called directly, and the Uidmint
 * plugin loaded through a plugin host and called by function pointer. Both levels share one layout
 * check for the dashed form.
 */
#include "framework/plugin/HostString.h"
#include "framework/plugin/PluginHost.h"
#include "plugins/guid/GuidText.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

QString appDir() {
    const QString dir = qEnvironmentVariable("ARDVELS_APP_DIR");
    return dir.isEmpty() ? QStringLiteral(ARDVELS_TEST_APP_DIR) : dir;
}

bool isUpperHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The size assertion comes first because the loop reads indexes 0 to 35. A failed ASSERT leaves
// only this helper, so the calling test carries on.
void expectFormatted(const QByteArray& guid) {
    ASSERT_EQ(guid.size(), 36) << guid.constData();
    for (int i = 0; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) // positions 9, 14, 19 and 24 counting from 1
            EXPECT_EQ(guid[i], '-') << guid.constData();
        else
            EXPECT_TRUE(isUpperHex(guid[i])) << guid.constData();
    }
}

TEST(GuidText, HasTheStandardLayoutInUpperCase) {
    // The digits change with each call, so one sample might contain no letter and would not reveal
    // lower case.
    for (int i = 0; i < 20; ++i)
        expectFormatted(GuidText(true));
}

TEST(GuidText, UnformattedIsTheSameDigitsWithoutDashes) {
    // A fixed identifier with lower-case letters lets the exact text be compared, including the
    // change to upper case.
    const QUuid id(QStringLiteral("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}"));
    EXPECT_EQ(FormatGuid(id, true), QByteArray("67C8770B-44F1-410A-AB9A-F9B5446F13EE"));
    EXPECT_EQ(FormatGuid(id, false), QByteArray("67C8770B44F1410AAB9AF9B5446F13EE"));
    EXPECT_TRUE(FormatGuid(QUuid(), true).isEmpty()); // no identifier: empty
    const QByteArray plain = GuidText(false);
    ASSERT_EQ(plain.size(), 32);
    for (char c : plain)
        EXPECT_TRUE(isUpperHex(c));
}

TEST(GuidText, NeverRepeats) {
    QSet<QByteArray> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(GuidText(true));
        seen.insert(GuidText(false));
    }
    // The forms are 36 and 32 characters long and cannot equal each other, so 400 means no repeat
    // within either form.
    EXPECT_EQ(seen.size(), 400);
}

using Generate = ArdvelsString* (*)(uint8_t);

TEST(Uidmint, RegistersGenerateGUIDOnEveryHost) {
    for (double version : {fw::PluginHost::kVersion, 4.9, 0.0}) {
        fw::PluginHost host(version);
        ASSERT_TRUE(host.Load(appDir(), QStringLiteral("Uidmint")));
        EXPECT_EQ(host.InterfaceVersion(QStringLiteral("Uidmint")), 5);
        // The lookup uses the whole declaration, with the spelling "Formated". The cast must match
        // it: the Boolean travels as uint8_t and the String comes back as an ArdvelsString
        // pointer.
        auto generate = reinterpret_cast<Generate>(host.Find("GenerateGUID(Formated as Boolean) as String").function);
        ASSERT_TRUE(generate) << version;
        const fw::HostString formatted = fw::HostString::Adopt(generate(1));
        expectFormatted(formatted.Bytes());
        EXPECT_EQ(formatted.Encoding(), ARDVELS_ENCODING_NONE);
        const fw::HostString plain = fw::HostString::Adopt(generate(0));
        EXPECT_EQ(plain.Bytes().size(), 32);
    }
}

} // namespace
