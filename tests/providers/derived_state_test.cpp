#include "providers/derived_state.h"

#include "provider_fakes.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::providers;
using namespace quorvel::providers::testing;

namespace {

models::Proxy entry(const QString &name, const QString &type = "Shadowsocks")
{
    return models::Proxy{name, type, std::nullopt};
}

models::Group group(const QString &name, QList<models::Proxy> all, std::optional<bool> hidden = false,
                    std::optional<QString> now = std::nullopt, models::GroupType type = models::GroupType::Selector)
{
    models::Group g;
    g.name = name;
    g.all = std::move(all);
    g.hidden = hidden;
    g.now = now;
    g.type = type;
    return g;
}

QStringList names(const models::GroupsState &s)
{
    QStringList out;
    for (const auto &g : s.value)
        out << g.name;
    return out;
}

void setMode(st::Container &c, models::Mode mode)
{
    c.notifier(patchClashConfigProvider)->update([mode](models::PatchClashConfig p) {
        p.mode = mode;
        return p;
    });
}

} // namespace

TEST(DerivedProxies, VisibleGroupsByModeAndSearch)
{
    Harness h;
    auto c = h.make();
    c->notifier(groupsProvider)->setState({group("GLOBAL", {entry("A")}), group("Auto", {entry("HK-1"), entry("us")}),
                                           group("Hidden", {entry("B")}, true), group("NoFlag", {entry("C")}, std::nullopt),
                                           group("Empty", {})});
    struct Case {
        models::Mode mode;
        QString query;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {models::Mode::rule, "", {"Auto", "Empty"}},
        {models::Mode::global, "", {"GLOBAL", "Auto", "Hidden", "NoFlag", "Empty"}},
        {models::Mode::direct, "", {}},
        {models::Mode::global, "hk", {"Auto"}},   // case ignored; the group's own name is not searched
        {models::Mode::global, "Empty", {}},      // a group whose name matches but no entry does is dropped
        {models::Mode::rule, " ", {}},            // not trimmed
    };
    for (const auto &tc : cases) {
        setMode(*c, tc.mode);
        EXPECT_EQ(names(c->read(filterGroupsStateProvider(tc.query))), tc.expected)
            << models::enumName(tc.mode) << " '" << tc.query.toStdString() << "'";
    }
    setMode(*c, models::Mode::direct);
    EXPECT_TRUE(c->read(proxiesTabControllerStateProvider).a.isEmpty());
}

TEST(DerivedProxies, ASelectionChangeLeavesTheGroupListsAlone)
{
    Harness h;
    auto c = h.make();
    c->notifier(groupsProvider)->setState({group("Auto", {entry("a"), entry("b")}, false, "a")});
    int listHeard = 0;
    int selectedHeard = 0;
    auto s1 = c->listen<models::ProxiesListState>(proxiesListStateProvider, [&](auto &, auto &) { ++listHeard; });
    auto s2 = c->listen<std::optional<QString>>(selectedProxyNameProvider("Auto"), [&](auto &, auto &) { ++selectedHeard; });
    EXPECT_EQ(c->read(selectedProxyNameProvider("Auto")), "a");
    c->notifier(groupsProvider)->setState({group("Auto", {entry("a"), entry("b")}, false, "b")});
    EXPECT_EQ(listHeard, 0);
    EXPECT_EQ(selectedHeard, 1);
    EXPECT_EQ(c->read(selectedProxyNameProvider("Auto")), "b");
    EXPECT_EQ(c->read(selectedProxyNameProvider("Gone")), std::nullopt);
}

TEST(DerivedProxies, Columns)
{
    struct Case {
        double width;
        models::ProxiesLayout layout;
        qint64 columns;
    };
    const std::vector<Case> cases{{0, models::ProxiesLayout::loose, 1},    {0, models::ProxiesLayout::standard, 2},
                                  {0, models::ProxiesLayout::tight, 3},    {1000, models::ProxiesLayout::loose, 3},
                                  {1000, models::ProxiesLayout::standard, 4}, {1000, models::ProxiesLayout::tight, 5}};
    for (const auto &tc : cases)
        EXPECT_EQ(proxiesColumnsOf(tc.width, tc.layout), tc.columns) << tc.width;
}

TEST(DerivedProxies, DelaysAndDescriptionsFollowTheChain)
{
    Harness h;
    auto c = h.make();
    models::Profile p;
    p.id = 1;
    p.selectedMap.insert("Outer", "Inner");
    p.selectedMap.insert("Inner", "A");
    c->notifier(profilesProvider)->setState({p});
    c->notifier(currentProfileIdProvider)->setState(1);
    auto inner = group("Inner", {entry("A"), entry("B")});
    auto outer = group("Outer", {entry("Inner", "Selector"), entry("Lonely", "Selector")});
    auto lonely = group("Lonely", {entry("X")});
    c->notifier(groupsProvider)->setState({outer, inner, lonely});
    auto delays = c->notifier(delayDataSourceProvider);
    const QString defaultUrl = c->read(appSettingProvider).testUrl;
    delays->setDelay({"A", defaultUrl, 120});
    delays->setDelay({"A", "https://other.test", 50});

    EXPECT_EQ(c->read(delayProvider(DelayArg{"Outer", std::nullopt})), 120);
    EXPECT_EQ(c->read(delayProvider(DelayArg{"Outer", "  https://other.test "})), 50);
    EXPECT_EQ(c->read(delayProvider(DelayArg{"B", std::nullopt})), std::nullopt);
    EXPECT_EQ(c->read(proxyDescProvider(entry("Inner", "Selector"))), "Selector(A)");
    EXPECT_EQ(c->read(proxyDescProvider(entry("Lonely", "Selector"))), "Selector(Lonely)");
    EXPECT_EQ(c->read(proxyDescProvider(entry("A"))), "Shadowsocks");
    EXPECT_EQ(c->read(realTestUrlProvider(QString("   "))), defaultUrl);
}

TEST(DerivedProfiles, LookupsStateAndOverwriteType)
{
    Harness h;
    auto c = h.make();
    EXPECT_EQ(c->read(currentProfileProvider), std::nullopt);
    EXPECT_EQ(c->read(overwriteTypeProvider(std::optional<qint64>(3))), models::OverwriteType::standard);
    models::Profile p;
    p.id = 3;
    p.overwriteType = models::OverwriteType::custom;
    c->notifier(profilesProvider)->setState({p});
    c->notifier(currentProfileIdProvider)->setState(3);
    EXPECT_EQ(c->read(currentProfileProvider)->id, 3);
    EXPECT_EQ(c->read(overwriteTypeProvider(std::optional<qint64>(3))), models::OverwriteType::custom);
    for (auto [width, columns] : std::vector<std::pair<double, qint64>>{{100, 1}, {1000, 3}}) {
        c->notifier(viewSizeProvider)->setState(models::ViewSize{width, 100});
        EXPECT_EQ(c->read(profilesStateProvider).columns, columns) << width;
    }
}

TEST(DerivedProfiles, ParsedConfigurationAndEditorChecks)
{
    Harness h;
    h.core->configs[5] = models::Json::parse(R"({
        "proxies": [{"name": "HK", "type": "ss"}, {"name": "Same", "type": "vmess"}],
        "proxy-groups": [{"name": "Same", "type": "select", "proxies": ["HK"]},
                         {"name": "OnlyGroup", "type": "select", "proxies": ["HK"]}],
        "proxy-providers": {"prov": {}}, "rules": []})");
    auto custom = models::ProxyGroup{};
    custom.id = 9;
    custom.name = "Mine";
    custom.profileId = 5;
    h.store->groups = {custom};
    auto c = h.make();
    auto keepDate = c->listen<models::CustomOverwriteDate>(customOverwriteDateProvider(5), [](auto &, auto &) {});
    h.turn(); // custom groups arrive; the configuration is already answered by the fake

    const auto config = c->read(clashConfigProvider(5));
    ASSERT_TRUE(config.hasData());
    EXPECT_EQ(config.value()->proxyTypeMap.value("Same"), "Selector") << "a group wins over a proxy";
    EXPECT_EQ(config.value()->proxyTypeMap.value("HK"), "ss");

    struct Case {
        const char *name;
        std::function<bool()> check;
        bool expected;
    };
    models::ProxyGroup empty;
    models::ProxyGroup bad;
    bad.proxies = QStringList{"HK", "nowhere"};
    const std::vector<Case> cases{
        {"proxy target", [&] { return c->read(customOverwriteTargetIsValidProvider({5, QString("HK")})); }, true},
        {"custom group target", [&] { return c->read(customOverwriteTargetIsValidProvider({5, QString("Mine")})); }, true},
        {"missing target", [&] { return c->read(customOverwriteTargetIsValidProvider({5, std::nullopt})); }, false},
        {"config group is no target", [&] { return c->read(customOverwriteTargetIsValidProvider({5, QString("OnlyGroup")})); }, false},
        {"provider", [&] { return c->read(customOverwriteProxyProviderIsValidProvider({5, QString("prov")})); }, true},
        {"use list", [&] { return c->read(customOverwriteUseIsValidProvider({5, {"prov", "x"}})); }, false},
        {"empty proxies", [&] { return c->read(customOverwriteProxiesIsValidProvider({5, {}})); }, true},
        {"empty group", [&] { return c->read(customOverwriteGroupIsValidProvider({5, empty})); }, true},
        {"group with unknown member", [&] { return c->read(customOverwriteGroupIsValidProvider({5, bad})); }, false},
    };
    for (const auto &tc : cases)
        EXPECT_EQ(tc.check(), tc.expected) << tc.name;
    EXPECT_EQ(h.core->getConfigCalls, 1) << "asked once while watched";
}

TEST(DerivedProfiles, WhileLoadingOnlyBuiltInTargetsAreValid)
{
    Harness h; // no configuration answer: the call fails
    auto c = h.make();
    auto s = c->listen<models::CustomOverwriteDate>(customOverwriteDateProvider(8), [](auto &, auto &) {});
    EXPECT_TRUE(c->read(customOverwriteTargetIsValidProvider({8, QString("DIRECT")})));
    EXPECT_FALSE(c->read(customOverwriteTargetIsValidProvider({8, QString("HK")})));
    spin();
    EXPECT_TRUE(c->read(clashConfigProvider(8)).hasError());
}

TEST(DerivedProfiles, SetupStateReadsByOverrideType)
{
    Harness h;
    h.store->rules = {{models::Rule{}, 1, models::RuleScene::added}};
    models::Script script;
    script.id = 77;
    h.store->scripts = {script};
    models::Profile standard;
    standard.id = 1;
    models::Profile scripted;
    scripted.id = 2;
    scripted.overwriteType = models::OverwriteType::script;
    models::Profile scriptless = scripted;
    scriptless.id = 3;
    scripted.scriptId = 77;
    h.store->profiles = {standard, scripted, scriptless}; // the list follows the database
    auto c = h.make();
    auto keepProfiles = c->listen<QList<models::Profile>>(profilesProvider, [](auto &, auto &) {});
    h.turn();

    auto read = [&](std::optional<qint64> id) {
        auto s = c->listen<st::AsyncValue<models::SetupState>>(setupStateProvider(id), [](auto &, auto &) {});
        spin();
        return c->read(setupStateProvider(id)).requireValue();
    };
    const auto none = read(std::nullopt);
    EXPECT_EQ(none.profileId, std::nullopt);
    EXPECT_EQ(none.overwriteType, models::OverwriteType::standard);
    EXPECT_TRUE(none.addedRules.isEmpty());
    EXPECT_EQ(read(1).addedRules.size(), 1);
    const auto withScript = read(2);
    ASSERT_TRUE(withScript.script.has_value()) << withScript.toString().toStdString();
    EXPECT_EQ(withScript.script->id, 77) << withScript.toString().toStdString();
    EXPECT_EQ(read(3).script, std::nullopt);
    EXPECT_TRUE(read(3).overrideDns);
}

TEST(DerivedProfiles, EditingSlotsNeedAScope)
{
    Harness h;
    auto c = h.make();
    try {
        (void)c->read(proxyGroupProvider);
        FAIL() << "no value outside a scope";
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "Initialization proxyGroupProvider error");
    }
    models::ProxyGroup editing;
    editing.name = "New";
    st::Container scope(*c, {proxyGroupProvider.overrideWithValue(editing)});
    EXPECT_EQ(scope.read(proxyGroupProvider).name, "New");
}

TEST(ShellState, UpdateParamsChangeOnlyForTheFieldsTheCoreHears)
{
    struct Case {
        const char *name;
        std::function<void(st::Container &)> change;
        int writes;
    };
    auto patch = [](auto fn) {
        return [fn](st::Container &c) { c.notifier(patchClashConfigProvider)->update(fn); };
    };
    const std::vector<Case> cases{
        {"socks port", patch([](models::PatchClashConfig p) { p.socksPort = 1080; return p; }), 0},
        {"dns", patch([](models::PatchClashConfig p) { p.dns.ipv6 = !p.dns.ipv6; return p; }), 0},
        {"route mode",
         [](st::Container &c) {
             c.notifier(networkSettingProvider)->update([](models::NetworkProps n) {
                 n.routeMode = models::RouteMode::bypassPrivate;
                 return n;
             });
         },
         0},
        {"mode", patch([](models::PatchClashConfig p) { p.mode = models::Mode::global; return p; }), 1},
        {"tun switch", patch([](models::PatchClashConfig p) { p.tun.enable = true; return p; }), 1},
    };
    for (const auto &tc : cases) {
        Harness h;
        auto c = h.make();
        int sent = 0;
        auto s = c->listen<models::UpdateParams>(updateParamsProvider, [&](auto &, auto &) {
            h.debouncer->call(models::FunctionTag::updateConfig, [&] { ++sent; });
        });
        tc.change(*c);
        tc.change(*c);
        h.advance(600);
        EXPECT_EQ(sent, tc.writes) << tc.name;
    }
}

TEST(ShellState, ProxyAndTrayStateAndHotKeys)
{
    Harness h;
    auto c = h.make();
    c->notifier(runTimeProvider)->setState(0);
    EXPECT_TRUE(c->read(isStartProvider));
    EXPECT_TRUE(c->read(proxyStateProvider).isStart);
    c->notifier(patchClashConfigProvider)->update([](models::PatchClashConfig p) {
        p.tun.enable = true;
        return p;
    });
    EXPECT_TRUE(c->read(trayStateProvider).tunEnable) << "the configured switch, granted or not";
    EXPECT_EQ(c->read(overlayTopOffsetProvider), 96);

    models::HotKeyAction first;
    first.action = models::HotAction::mode;
    first.key = 4;
    models::HotKeyAction second = first;
    second.key = 5;
    c->notifier(hotKeyActionsProvider)->setState({first, second});
    EXPECT_EQ(c->read(getHotKeyActionProvider(models::HotAction::mode)).key, 4);
    const auto none = c->read(getHotKeyActionProvider(models::HotAction::tun));
    EXPECT_EQ(none.action, models::HotAction::tun);
    EXPECT_EQ(none.key, std::nullopt);
    EXPECT_TRUE(none.modifiers.isEmpty());
}

// The public-IP check: the trigger, the debounce, the generations and the 2 s display.
struct IpCheck {
    Harness h;
    std::unique_ptr<st::Container> c = h.make();
    std::optional<st::Subscription> trigger;

    void install()
    {
        trigger = c->listen<models::VM3<bool, qint64, bool>>(
            checkIpProvider,
            [this](const auto &, const models::VM3<bool, qint64, bool> &v) {
                if (v.a && v.c)
                    c->notifier(networkDetectionProvider)->startCheck();
            },
            true);
    }
    void ask() { c->notifier(checkIpNumProvider)->add(); }
    models::NetworkDetectionState state() { return c->read(networkDetectionProvider); }
};

TEST(NetworkDetection, ChecksOnlyAfterStartUpAndOncePerBurst)
{
    IpCheck t;
    t.install();
    t.ask();
    t.h.advance(300);
    EXPECT_TRUE(t.h.ip->calls.empty()) << "before start-up nothing";
    t.c->notifier(initProvider)->setState(true);
    t.ask();
    t.ask();
    t.h.advance(299);
    EXPECT_TRUE(t.h.ip->calls.empty());
    t.h.advance(1);
    ASSERT_EQ(t.h.ip->calls.size(), 1u);
    EXPECT_TRUE(t.state().isLoading);
    t.h.ip->answer(0, models::IpInfo{"1.2.3.4", "DE"});
    spin();
    EXPECT_FALSE(t.state().isLoading);
    EXPECT_EQ(t.state().ipInfo->ip, "1.2.3.4");

    // Stopped, and the last check also ran stopped with a result: nothing more.
    t.ask();
    t.h.advance(300);
    EXPECT_EQ(t.h.ip->calls.size(), 1u);
    // After a check while proxying, the next stopped one runs.
    t.c->notifier(runTimeProvider)->setState(0);
    t.ask();
    t.h.advance(300);
    ASSERT_EQ(t.h.ip->calls.size(), 2u);
    t.h.ip->answer(1, models::IpInfo{"5.6.7.8", "NL"});
    spin();
    t.c->notifier(runTimeProvider)->setState(std::nullopt);
    t.ask();
    t.h.advance(300);
    EXPECT_EQ(t.h.ip->calls.size(), 3u);
    t.h.ip->answer(2, std::nullopt);
    spin();
}

TEST(NetworkDetection, StaleResultsAreDroppedAndEmptyOnesShowAfterTwoSeconds)
{
    IpCheck t;
    t.c->notifier(initProvider)->setState(true);
    t.install();
    t.h.advance(300);
    ASSERT_EQ(t.h.ip->calls.size(), 1u);
    t.c->notifier(networkDetectionProvider)->prepareForCheck();
    EXPECT_TRUE(t.h.ip->calls[0].token.isCancelled());
    t.h.ip->answer(0, models::IpInfo{"9.9.9.9", "US"});
    spin();
    EXPECT_TRUE(t.state().isLoading) << "a result after prepareForCheck is dropped";
    EXPECT_EQ(t.state().ipInfo, std::nullopt);

    t.ask();
    t.h.advance(300);
    ASSERT_EQ(t.h.ip->calls.size(), 2u);
    t.h.ip->answer(1, std::nullopt);
    spin();
    t.h.advance(1999);
    EXPECT_TRUE(t.state().isLoading);
    t.h.advance(1);
    EXPECT_FALSE(t.state().isLoading);
    EXPECT_EQ(t.state().ipInfo, std::nullopt);

    // A new check within the 2 s cancels the pending display.
    t.ask();
    t.h.advance(300);
    t.h.ip->answer(2, std::nullopt);
    spin();
    t.h.advance(1000);
    t.ask();
    t.h.advance(300);
    ASSERT_EQ(t.h.ip->calls.size(), 4u);
    t.h.advance(1000);
    EXPECT_TRUE(t.state().isLoading) << "the old display was cancelled by the new check";
    t.h.ip->answer(3, models::IpInfo{"1.1.1.1", "AU"});
    spin();
    EXPECT_EQ(t.state().ipInfo->countryCode, "AU");
}
