/*
 * Checks the plugin host directly: which classes and controls it accepts at a given version, how a
 * member is found by its text, what the stored records hold, and how strings and objects that
 * cross the library boundary are counted and released. Loading a library makes it register its
 * members with the host; after that, Find, ClassRecord and ControlRecord answer from what was
 * accepted. Some tests then call the raw functions they get back, so they must cast them to the
 * right signature and take over the returned references. Tests that need a certain version or a
 * failed load build their own host, and the others share one that is loaded once.
 */
#include "framework/plugin/PluginHost.h"
#include "framework/plugin/HostObject.h"
#include "framework/plugin/HostString.h"

#include <QLocale>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>

using namespace fw;

namespace {

// The environment can point the tests at another build's folder; otherwise the path fixed at
// compile time is used.
QString appDir() {
    const QString dir = qEnvironmentVariable("ARDVELS_APP_DIR");
    return dir.isEmpty() ? QStringLiteral(ARDVELS_TEST_APP_DIR) : dir;
}

using GuidFunction = ArdvelsString* (*)(uint8_t);

// A host version and whether each gated class or control is expected to be registered at it.
struct GateCase {
    double version;
    bool serpent;
    bool splitter;
    bool localeInfo;
};

class HostVersionGates : public ::testing::TestWithParam<GateCase> {};

TEST_P(HostVersionGates, RegisterWhatTheHostVersionAllows) {
    const GateCase c = GetParam();
    PluginHost host(c.version);
    // Loading succeeds at each version, even 0.0: a gate holds back single registrations and
    // doesn't make the library fail.
    ASSERT_TRUE(host.LoadStandardLibraries(appDir())) << host.LoadError(QStringLiteral("Cryptel")).toStdString();

    // The record and one of its members are checked as a pair, since a refused class must leave
    // neither behind.
    EXPECT_EQ(host.ClassRecord("Serpent") != nullptr, c.serpent);
    EXPECT_EQ(bool(host.Find("Serpent.Encrypt(data as String) as String")), c.serpent);
    EXPECT_EQ(host.ControlRecord("WindowSplitter") != nullptr, c.splitter);
    EXPECT_EQ(bool(host.Find("WindowSplitter.Position.Get")), c.splitter);
    EXPECT_EQ(host.ClassRecord("LocaleInfo") != nullptr, c.localeInfo);
    EXPECT_EQ(bool(host.Find("LocaleInfo.DayName(dayNumber as Integer) as String")), c.localeInfo);
    // The four global functions have no gate.
    for (const char* text :
         {"GenerateGUID(Formated as Boolean) as String", "GetLabelString(labelNumber as Integer) as String",
          "GetLabelColor(labelNumber as Integer) as Color", "GetSystemEncoding as Integer"})
        EXPECT_TRUE(host.Find(text)) << text;

    // A library's interface version is its own number and stays the same whatever version the host
    // claims to be.
    EXPECT_EQ(host.InterfaceVersion(QStringLiteral("Cryptel")), 6);
    EXPECT_EQ(host.InterfaceVersion(QStringLiteral("Panesplit")), 6);
    EXPECT_EQ(host.InterfaceVersion(QStringLiteral("Regionkit")), 5);
    EXPECT_EQ(host.InterfaceVersion(QStringLiteral("Uidmint")), 5);
}

// The values sit on both sides of each gate: 5.4 and 5.5 around the one for Serpent and
// WindowSplitter, 4.9 and 5.0 around the one for LocaleInfo.
INSTANTIATE_TEST_SUITE_P(Versions, HostVersionGates,
                         ::testing::Values(GateCase{PluginHost::kVersion, true, true, true},
                                           GateCase{5.5, true, true, true}, GateCase{5.4, false, false, true},
                                           GateCase{5.0, false, false, true}, GateCase{4.9, false, false, false},
                                           GateCase{0.0, false, false, false}));

class LoadedHost : public ::testing::Test {
protected:
    // Loaded once for the group. The tests look things up and call functions but register nothing
    // more, so their order doesn't matter.
    static void SetUpTestSuite() {
        host = new PluginHost;
        ASSERT_TRUE(host->LoadStandardLibraries(appDir()));
    }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }
    static PluginHost* host;
};
PluginHost* LoadedHost::host = nullptr;

// The text is compared as a whole, with no tidying: a space after a comma, a different case or a
// missing pair of parentheses makes it another member. A caller has to use the library's own
// spelling.
TEST_F(LoadedHost, FindsMembersOnlyByTheirExactText) {
    struct Case {
        const char* text;
        bool found;
    };
    const Case cases[] = {
        {"LocaleInfo.LocationGMTDelta as Integer", true},
        {"LocaleInfo.LocationGMTDelta() as Integer", false}, // registered without parentheses
        {"LocaleInfo.ComputerName() as String", true},
        {"LocaleInfo.ComputerName as String", false}, // registered with them
        {"GetSystemEncoding as Integer", true},
        {"GetSystemEncoding() as Integer", false},
        {"Serpent.Serpent(key as String,keyType as Integer,mode as Integer)", true},
        {"Serpent.Serpent(key as String, keyType as Integer, mode as Integer)", false},
        {"serpent.Encrypt(data as String) as String", false},
        {"Encrypt(data as String) as String", false}, // a class member needs its class
        {"Serpent.__init", true},
        {"Serpent.__exit", true},
        {"LocaleInfo.__init", false}, // the class has no constructor
        {"WindowSplitter.IsDocked.Get", true},
        {"WindowSplitter.IsDocked.Set", false},      // read-only
        {"WindowSplitter.MinBeforeArea.Get", false}, // stored: the host reads the field itself
        {"_", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bool(host->Find(c.text)), c.found) << c.text;
}

TEST_F(LoadedHost, RecordsWhichLibraryRegisteredAMember) {
    EXPECT_EQ(host->Find("Serpent.Decrypt(data as String) as String").library, QStringLiteral("Cryptel"));
    EXPECT_EQ(host->Find("WindowSplitter.Undock()").library, QStringLiteral("Panesplit"));
    EXPECT_EQ(host->Find("LocaleInfo.IsMetric as Boolean").library, QStringLiteral("Regionkit"));
    EXPECT_EQ(host->Find("GenerateGUID(Formated as Boolean) as String").library, QStringLiteral("Uidmint"));
}

TEST_F(LoadedHost, TheClassRecordsCarryTheirRegisteredWords) {
    struct Case {
        const char* name;
        intptr_t recordVersion;
        intptr_t dataSize;
        intptr_t methodCount;
        const char* interfaces;
        bool constructs;
    };
    // The method count leaves out the constructor and destructor. LocaleInfo has neither, so both
    // pointers are expected to be null there.
    const Case cases[] = {
        {"Serpent", 6, 1356, 7, "IEncryptionAlgorithm", true},
        {"LocaleInfo", 5, 4, 18, nullptr, false},
    };
    for (const Case& c : cases) {
        const ArdvelsClassRecord* r = host->ClassRecord(c.name);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->recordVersion, c.recordVersion) << c.name;
        EXPECT_EQ(r->parentName, nullptr) << c.name;
        // This size is what the tests below pass to HostObject::Create, together with the
        // constructor that works on the object.
        EXPECT_EQ(r->dataSize, c.dataSize) << c.name;
        EXPECT_EQ(r->constructor != nullptr, c.constructs) << c.name;
        EXPECT_EQ(r->destructor != nullptr, c.constructs) << c.name;
        EXPECT_EQ(r->propertyCount, 0) << c.name;
        EXPECT_EQ(r->methodCount, c.methodCount) << c.name;
        EXPECT_EQ(r->eventCount, 0) << c.name;
        // EXPECT_STREQ treats two null pointers as equal, so the row without interfaces needs no
        // branch of its own.
        EXPECT_STREQ(r->interfaces, c.interfaces) << c.name;
    }
}

TEST_F(LoadedHost, TheSplitterRecordCarriesItsRegisteredWords) {
    const ArdvelsControlRecord* r = host->ControlRecord("WindowSplitter");
    ASSERT_TRUE(r);
    // Listed in the same order as the expected words below, so the index in a failure leads to the
    // field: word 1 is dataSize, 124, and word 7 is propertyCount, 16.
    const intptr_t words[] = {r->recordVersion,      r->dataSize,     r->flags,         r->iconPicture,
                              r->pressedIconPicture, r->defaultWidth, r->defaultHeight, r->propertyCount,
                              r->methodCount,        r->eventCount};
    const intptr_t expected[] = {6, 124, 64, 128, 128, 14, 150, 16, 12, 9};
    for (size_t i = 0; i < std::size(words); ++i)
        EXPECT_EQ(words[i], expected[i]) << "word " << i;
    EXPECT_STREQ(r->interfaces, "IIterator");
    // A stored property has -1 for both accessors; IsDocked has a getter only.
    for (intptr_t i = 0; i < r->propertyCount; ++i) {
        const ArdvelsPropertyRecord& p = r->properties[i];
        const bool accessors = p.flags == ARDVELS_PROPERTY_ACCESSORS;
        // Both sides are truth values, so this fails for a missing getter as well as for one that
        // shouldn't be there. For IsDocked the setter check below expects no accessor although the
        // flag is set.
        EXPECT_EQ(p.getter == ARDVELS_NO_ACCESSOR, !accessors) << p.name;
        EXPECT_EQ(p.setter == ARDVELS_NO_ACCESSOR, !accessors || std::strcmp(p.name, "IsDocked") == 0) << p.name;
    }
}

TEST_F(LoadedHost, AReturnedStringIsNewAndFreedWithItsOneReference) {
    // The host keeps functions without a type. The cast must match the library's signature, here
    // one byte for the Boolean and a string pointer as result, because calling through a wrong
    // type is undefined.
    auto generate = reinterpret_cast<GuidFunction>(host->Find("GenerateGUID(Formated as Boolean) as String").function);
    ASSERT_TRUE(generate);
    // The counter covers all live strings, so the test measures the change: two calls add two, and
    // the end of the block takes both away.
    const int before = HostString::LiveCount();
    {
        ArdvelsString* first = generate(1);
        ArdvelsString* second = generate(1);
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first, second);
        EXPECT_EQ(first->refCount, 1);
        EXPECT_EQ(HostString::LiveCount(), before + 2);
        // The caller owns the one reference a returned string comes with. Adopt takes it over, so
        // the string is freed when the HostString goes; adding a reference instead would leave the
        // count at 2 here and never let it reach zero.
        const HostString a = HostString::Adopt(first);
        const HostString b = HostString::Adopt(second);
        EXPECT_EQ(a.RefCount(), 1); // taken over, no reference added
        EXPECT_EQ(a.Bytes().size(), 36);
        EXPECT_EQ(a.Encoding(), ARDVELS_ENCODING_NONE);
    }
    EXPECT_EQ(HostString::LiveCount(), before);
}

TEST_F(LoadedHost, ALocaleTextComesMarkedAsUtf16) {
    const ArdvelsClassRecord* cls = host->ClassRecord("LocaleInfo");
    ASSERT_TRUE(cls);
    auto monthName = reinterpret_cast<ArdvelsString* (*)(ArdvelsObject*, int32_t)>(
        host->Find("LocaleInfo.MonthName(monthNumber as Integer) as String").function);
    // LocaleInfo's record has no constructor or destructor, so Create gets null for both and must
    // still give a usable object.
    const HostObject o = HostObject::Create(cls->dataSize, cls->constructor, cls->destructor);
    // Needed just for the call that makes the text. The result is a string of its own, so the
    // locale can be changed back before it is checked.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const HostString december = HostString::Adopt(monthName(o.Get(), 12));
    QLocale::setDefault(QLocale::system());
    // Unlike the GUID's bytes, which carry no encoding, this text is marked, and Text() has to
    // read its bytes as UTF-16 to arrive at "December".
    EXPECT_EQ(december.Encoding(), ARDVELS_ENCODING_UTF16);
    EXPECT_EQ(december.Text(), QStringLiteral("December"));
}

TEST_F(LoadedHost, AnObjectRunsItsDestructorWithItsLastReference) {
    const ArdvelsClassRecord* cls = host->ClassRecord("Serpent");
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->dataOffset, HostObject::kDataOffset); // written by the host at registration
    const int before = HostObject::LiveCount();
    {
        HostObject o = HostObject::Create(cls->dataSize, cls->constructor, cls->destructor);
        // Copying shares the object and adds a reference, giving 2. At the end of the block each
        // handle drops one, and the live count returns to where it started once the last is gone.
        HostObject copy = o; // as a call holds it
        EXPECT_EQ(o.RefCount(), 2);
    }
    EXPECT_EQ(HostObject::LiveCount(), before);
}

TEST(PluginHostLoading, AMissingLibraryIsReportedAndRegistersNothing) {
    PluginHost host;
    // A failed load leaves the host usable: it returns false, keeps a reason for LoadError and
    // records no members.
    EXPECT_FALSE(host.Load(appDir(), QStringLiteral("NoSuchPlugin")));
    EXPECT_FALSE(host.IsLoaded(QStringLiteral("NoSuchPlugin")));
    EXPECT_FALSE(host.LoadError(QStringLiteral("NoSuchPlugin")).isEmpty());
    EXPECT_TRUE(host.MemberTexts().isEmpty());
}

TEST(PluginHostLoading, AWithheldMemberIsNotRecorded) {
    // Withholding works on a single member's exact text, so the library still loads and
    // FinishEncrypt, registered by the same class, is found as usual.
    PluginHost host(PluginHost::kVersion, {"Serpent.FinishDecrypt() as String"});
    ASSERT_TRUE(host.Load(appDir(), QStringLiteral("Cryptel")));
    EXPECT_FALSE(host.Find("Serpent.FinishDecrypt() as String"));
    EXPECT_TRUE(host.Find("Serpent.FinishEncrypt() as String"));
}

} // namespace
