#include "models/config.h"
#include "models/migration_data.h"
#include "models/profile.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorvel::models;

namespace {

// Every case states whether two values must be equal; equal ones must also
// hash alike.
template <typename T>
struct EqCase {
    const char *name;
    T a;
    T b;
    bool equal;
};

template <typename T>
void checkCases(const std::vector<EqCase<T>> &cases)
{
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
        if (c.equal) {
            EXPECT_EQ(qHash(c.a, 0), qHash(c.b, 0));
            EXPECT_EQ(qHash(c.a, 7), qHash(c.b, 7));
        }
        EXPECT_TRUE(c.a == c.a);
    }
}

Profile baseProfile()
{
    Profile p;
    p.id = 42;
    p.label = QStringLiteral("Work");
    p.selectedMap.insert(QStringLiteral("Proxy"), QStringLiteral("HK"));
    p.selectedMap.insert(QStringLiteral("Auto"), QStringLiteral("JP"));
    p.unfoldSet.insert(QStringLiteral("Proxy"));
    p.unfoldSet.insert(QStringLiteral("Auto"));
    return p;
}

} // namespace

TEST(EqualityValues, WindowPropsDoubles)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    checkCases<WindowProps>({
        {"defaults", {}, {}, true},
        {"NaN width equals the same NaN", {nan, 1, {}, {}}, {nan, 1, {}, {}}, true},
        {"0.0 equals -0.0", {0.0, 1, {}, {}}, {-0.0, 1, {}, {}}, true},
        {"different width", {100, 1, {}, {}}, {100.5, 1, {}, {}}, false},
        {"optional set vs none", {0, 0, 5.0, {}}, {0, 0, {}, {}}, false},
        {"optional NaN vs NaN", {0, 0, nan, {}}, {0, 0, nan, {}}, true},
        {"NaN vs number", {nan, 0, {}, {}}, {0, 0, {}, {}}, false},
    });
}

TEST(EqualityValues, ProfileCollections)
{
    Profile reordered = baseProfile();
    reordered.selectedMap = {};
    reordered.selectedMap.insert(QStringLiteral("Auto"), QStringLiteral("JP"));
    reordered.selectedMap.insert(QStringLiteral("Proxy"), QStringLiteral("HK"));
    reordered.unfoldSet = {QStringLiteral("Auto"), QStringLiteral("Proxy")};

    Profile otherChoice = baseProfile();
    otherChoice.selectedMap.insert(QStringLiteral("Auto"), QStringLiteral("SG"));

    Profile extraUnfolded = baseProfile();
    extraUnfolded.unfoldSet.insert(QStringLiteral("Streaming"));

    Profile withInfo = baseProfile();
    withInfo.subscriptionInfo = SubscriptionInfo{1, 2, 3, 0};
    Profile withOtherInfo = baseProfile();
    withOtherInfo.subscriptionInfo = SubscriptionInfo{1, 2, 3, 4};

    Profile localTime = baseProfile();
    localTime.lastUpdateDate = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::LocalTime);
    Profile utcSameInstant = baseProfile();
    utcSameInstant.lastUpdateDate = localTime.lastUpdateDate->toUTC();

    checkCases<Profile>({
        {"field-by-field copy", baseProfile(), baseProfile(), true},
        {"map and set in another insertion order", baseProfile(), reordered, true},
        {"map value differs", baseProfile(), otherChoice, false},
        {"set has one more name", baseProfile(), extraUnfolded, false},
        {"nested record differs", withInfo, withOtherInfo, false},
        {"nested record vs none", withInfo, baseProfile(), false},
        {"same instant, other kind of zone", localTime, utcSameInstant, false},
        {"same local time", localTime, localTime, true},
    });
}

TEST(EqualityValues, ListsAreOrdered)
{
    Config a;
    a.excludeSSIDs = {QStringLiteral("home"), QStringLiteral("office")};
    Config sameElements;
    sameElements.excludeSSIDs = QStringList{QStringLiteral("home"), QStringLiteral("office")};
    Config swapped;
    swapped.excludeSSIDs = {QStringLiteral("office"), QStringLiteral("home")};
    Config deepChange;
    deepChange.excludeSSIDs = a.excludeSSIDs;
    deepChange.patchClashConfig.dns.nameserver[0] = QStringLiteral("https://resolver.example/dns-query");
    Config deepFallback = a;
    deepFallback.patchClashConfig.dns.fallbackFilter.geoip = false;

    checkCases<Config>({
        {"distinct lists, same elements", a, sameElements, true},
        {"same elements in another order", a, swapped, false},
        {"one name server deep inside differs", a, deepChange, false},
        {"fallback filter deep inside differs", a, deepFallback, false},
        {"built-in settings", Config{}, Config::realFromJson(nullptr), true},
    });
}

TEST(EqualityValues, ControllerSecretAndScriptTimeLimitTakePart)
{
    Config secret;
    secret.patchClashConfig.secret = QStringLiteral("0123456789abcdef0123456789abcdef");
    Config sameSecret;
    sameSecret.patchClashConfig.secret = QStringLiteral("0123456789abcdef0123456789abcdef");
    Config otherSecret;
    otherSecret.patchClashConfig.secret = QStringLiteral("0123456789abcdef0123456789abcdee");
    Config limit;
    limit.appSettingProps.scriptTimeLimitSeconds = 30;
    Config sameLimit;
    sameLimit.appSettingProps.scriptTimeLimitSeconds = 30;

    checkCases<Config>({
        {"same secret", secret, sameSecret, true},
        {"secrets differ in the last digit", secret, otherSecret, false},
        {"secret against none", secret, Config{}, false},
        {"same script time limit", limit, sameLimit, true},
        {"script time limit against the default", limit, Config{}, false},
    });
}

TEST(EqualityValues, HotKeyModifiersAreASet)
{
    HotKeyAction a{HotAction::mode, 4, {KeyboardModifier::control, KeyboardModifier::shift}};
    HotKeyAction b{HotAction::mode, 4, {KeyboardModifier::shift, KeyboardModifier::control}};
    HotKeyAction c{HotAction::mode, 4, {KeyboardModifier::shift}};
    HotKeyAction d{HotAction::mode, std::nullopt, {KeyboardModifier::control, KeyboardModifier::shift}};
    checkCases<HotKeyAction>({
        {"modifiers in another order", a, b, true},
        {"fewer modifiers", a, c, false},
        {"no key", a, d, false},
    });
}

TEST(EqualityValues, LinksAndScripts)
{
    const QDateTime t(QDate(2024, 1, 2), QTime(3, 4, 5, 6), Qt::LocalTime);
    checkCases<ProfileRuleLink>({
        {"same", {7, 42, RuleScene::custom, QStringLiteral("a0")}, {7, 42, RuleScene::custom, QStringLiteral("a0")}, true},
        {"scene differs", {7, 42, RuleScene::custom, {}}, {7, 42, RuleScene::added, {}}, false},
        {"global vs profile", {std::nullopt, 42, std::nullopt, {}}, {7, 42, std::nullopt, {}}, false},
    });
    checkCases<Script>({
        {"same", {1, QStringLiteral("s"), t}, {1, QStringLiteral("s"), t}, true},
        {"time differs by 1 ms", {1, QStringLiteral("s"), t}, {1, QStringLiteral("s"), t.addMSecs(1)}, false},
    });
}

TEST(EqualityValues, UntypedJsonIsDeep)
{
    struct Case {
        const char *name;
        Json a;
        Json b;
        bool equal;
    };
    const Case cases[] = {
        {"object key order does not matter", Json::parse(R"({"a":1,"b":[1,2]})"), Json::parse(R"({"b":[1,2],"a":1})"), true},
        {"array order matters", Json::parse("[1,2]"), Json::parse("[2,1]"), false},
        {"integer equals equal real", Json(1), Json(1.0), true},
        {"large ids stay exact", Json(std::int64_t(9007199254740993)), Json(std::int64_t(9007199254740992)), false},
        {"unsigned vs signed", Json(std::uint64_t(5)), Json(std::int64_t(5)), true},
        {"string vs number", Json("1"), Json(1), false},
        {"nested difference", Json::parse(R"({"a":{"b":[{"c":true}]}})"), Json::parse(R"({"a":{"b":[{"c":false}]}})"), false},
        {"null vs missing object key", Json::parse(R"({"a":null})"), Json::object(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsonEquals(c.a, c.b), c.equal);
        if (c.equal) {
            EXPECT_EQ(jsonHash(c.a), jsonHash(c.b));
        }
    }
}

TEST(EqualityValues, CollectionsInQtContainers)
{
    // records and their collections can key Qt containers through the shared hash
    QSet<Profile> profiles;
    profiles.insert(baseProfile());
    Profile reordered = baseProfile();
    reordered.unfoldSet = {QStringLiteral("Auto"), QStringLiteral("Proxy")};
    EXPECT_TRUE(profiles.contains(reordered));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(valueEquals(QSet<double>{1.0, nan}, QSet<double>{nan, 1.0}));
    EXPECT_FALSE(valueEquals(QSet<double>{1.0, nan}, QSet<double>{2.0, 1.0}));
    EXPECT_TRUE(valueEquals(QSet<QString>{"a", "b"}, QSet<QString>{"b", "a"}));
    EXPECT_FALSE(valueEquals(QSet<QString>{"a", "b"}, QSet<QString>{"a", "c"}));
    EXPECT_EQ(valueHash(QSet<QString>{"a", "b"}), valueHash(QSet<QString>{"b", "a"}));

    QSet<KeyboardModifier> modifiers{KeyboardModifier::alt, KeyboardModifier::meta};
    EXPECT_TRUE(modifiers.contains(KeyboardModifier::meta));
    EXPECT_FALSE(modifiers.contains(KeyboardModifier::fn));
}

TEST(EqualityValues, TextForm)
{
    const Config config;
    const QString text = config.toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Config(currentProfileId: null, overrideDns: true, hotKeyActions: [], ")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1Char(')')));
    EXPECT_TRUE(text.contains(QStringLiteral("enhancedMode: DnsMode.fakeIp")));
    EXPECT_TRUE(text.contains(QStringLiteral("themeProps: ThemeProps(primaryColor: 4281305847, ")));
    EXPECT_TRUE(text.contains(QStringLiteral("hosts: {}")));
    EXPECT_TRUE(text.contains(QStringLiteral("scale: 1.0")));
    EXPECT_TRUE(PatchClashConfig{}.toString().startsWith(QStringLiteral("PatchClashConfig(mixedPort: 7890, ")));

    HotKeyAction h{HotAction::view, std::nullopt, {KeyboardModifier::control, KeyboardModifier::shift}};
    EXPECT_EQ(h.toString(), QStringLiteral("HotKeyAction(action: HotAction.view, key: null, modifiers: "
                                           "{KeyboardModifier.control, KeyboardModifier.shift})"));
}

TEST(EqualityValues, MigrationData)
{
    MigrationData a;
    a.configMap = Json::parse(R"({"themeProps":{"pureBlack":true},"davProps":{"uri":"u","user":"v","password":"pw"}})");
    a.rules = {Rule::parse(QStringLiteral("DOMAIN,ads,REJECT"), 1), Rule::parse(QStringLiteral("MATCH,DIRECT"), 2)};
    a.links = {ProfileRuleLink{std::nullopt, 1, std::nullopt, {}}, ProfileRuleLink{std::nullopt, 2, std::nullopt, {}}};

    MigrationData keysReordered = a;
    keysReordered.configMap = Json::parse(R"({"davProps":{"user":"v","uri":"u","password":"pw"},"themeProps":{"pureBlack":true}})");
    MigrationData rulesSwapped = a;
    rulesSwapped.rules = {a.rules[1], a.rules[0]};
    MigrationData noMap = a;
    noMap.configMap = std::nullopt;

    checkCases<MigrationData>({
        {"settings map keys in another order", a, keysReordered, true},
        {"rules in another order", a, rulesSwapped, false},
        {"settings map vs none", a, noMap, false},
    });
    // the text form names the settings keys but never their values
    EXPECT_FALSE(a.toString().contains(QStringLiteral("pw")));
    EXPECT_TRUE(a.toString().startsWith(QStringLiteral("MigrationData(configMap: {themeProps, davProps}, rules: [Rule(id: 1")))
        << a.toString().toStdString();
}
