// The proxies action: group refresh with its retries, the debounced proxy
// switch, delays, the per-profile view choices and the provider refresh.
#include "action_harness.h"

namespace quorvel::actions::testing {
namespace {

models::Group group(const QString &name)
{
    models::Group g;
    g.name = name;
    return g;
}

models::Config withCurrent(qint64 id, bool closeConnections = true)
{
    models::Config config;
    config.currentProfileId = id;
    config.appSettingProps.closeConnections = closeConnections;
    return config;
}

TEST(ProxiesAction, UpdateGroupsRetriesAnEmptyAnswerTwiceThenAcceptsIt)
{
    LogCapture logs;
    ActionHarness f{models::Config{}};
    auto action = f.action(proxiesActionProvider);
    f.c->notifier(providers::groupsProvider)->setState({group("old")});
    auto task = action->updateGroups();
    f.settle();
    EXPECT_EQ(f.coreApi->count("getProxies"), 1);
    f.advance(199);
    EXPECT_EQ(f.coreApi->count("getProxies"), 1) << "the second read waits 200 ms";
    f.advance(1);
    EXPECT_EQ(f.coreApi->count("getProxies"), 2);
    f.advance(200);
    EXPECT_EQ(f.coreApi->count("getProxies"), 3);
    f.advance(1000);
    EXPECT_EQ(f.coreApi->count("getProxies"), 3) << "at most three reads";
    EXPECT_TRUE(f.c->read(providers::groupsProvider).isEmpty());
    EXPECT_FALSE(logs.contains("updateGroups error"));
}

TEST(ProxiesAction, UpdateGroupsTakesTheFirstNonEmptyAnswerAndReadsItsInputsAfresh)
{
    auto p = makeProfile(1, "a");
    p.selectedMap.insert("G", "x");
    ActionHarness f(withCurrent(1), {p});
    auto action = f.action(proxiesActionProvider);
    int reads = 0;
    f.coreApi->onGetProxiesGroups = [&]() -> QCoro::Task<QList<models::Group>> {
        ++reads;
        co_return reads == 1 ? QList<models::Group>{} : QList<models::Group>{group("G")};
    };
    auto task = action->updateGroups();
    f.settle();
    f.advance(200);
    ASSERT_EQ(f.c->read(providers::groupsProvider).size(), 1);
    EXPECT_EQ(f.c->read(providers::groupsProvider).first().name, "G");
    EXPECT_EQ(reads, 2);
}

TEST(ProxiesAction, UpdateGroupsFailureEmptiesTheListAndIsOnlyLogged)
{
    LogCapture logs;
    ActionHarness f{models::Config{}};
    auto action = f.action(proxiesActionProvider);
    f.c->notifier(providers::groupsProvider)->setState({group("old")});
    f.coreApi->onGetProxiesGroups = []() -> QCoro::Task<QList<models::Group>> {
        throw std::runtime_error("pipe closed");
        co_return QList<models::Group>{};
    };
    EXPECT_NO_THROW(f.wait(action->updateGroups()));
    EXPECT_TRUE(f.c->read(providers::groupsProvider).isEmpty());
    EXPECT_TRUE(logs.contains("updateGroups error: pipe closed"));
    EXPECT_TRUE(f.ui->notifiers.isEmpty());
}

TEST(ProxiesAction, ClicksWithin600msSendOneSwitchWithTheLastProxyThenRereadTheGroups)
{
    ActionHarness f(withCurrent(1), {makeProfile(1, "a")});
    auto action = f.action(proxiesActionProvider);
    f.coreApi->groups = {group("G")};
    action->changeProxyDebounce("G", "one");
    f.advance(300);
    action->changeProxyDebounce("G", "two");
    f.advance(300);
    action->changeProxyDebounce("G", "three");
    f.advance(599);
    EXPECT_EQ(f.coreApi->count("changeProxy"), 0);
    f.advance(1);
    ASSERT_EQ(f.coreApi->changedProxies.size(), 1);
    EXPECT_EQ(f.coreApi->changedProxies.first(), (models::ChangeProxyParams{"G", "three"}));
    EXPECT_EQ(f.coreApi->count("getProxies"), 0) << "the groups follow 600 ms later";
    f.advance(600);
    EXPECT_EQ(f.coreApi->count("getProxies"), 1);
}

TEST(ProxiesAction, ChoicesInDifferentGroupsWithin600msEachReachTheCore)
{
    ActionHarness f(withCurrent(1), {makeProfile(1, "a")});
    auto action = f.action(proxiesActionProvider);
    f.coreApi->groups = {group("A"), group("B")};
    action->changeProxyDebounce("A", "a1");
    f.advance(200);
    action->changeProxyDebounce("B", "b1");
    f.advance(100);
    action->changeProxyDebounce("A", "a2");
    f.advance(499);
    EXPECT_EQ(f.coreApi->count("changeProxy"), 0) << "each group waits 600 ms after its own last choice";
    f.advance(1);
    ASSERT_EQ(f.coreApi->changedProxies.size(), 1);
    EXPECT_EQ(f.coreApi->changedProxies.first(), (models::ChangeProxyParams{"B", "b1"}));
    f.advance(100);
    ASSERT_EQ(f.coreApi->changedProxies.size(), 2);
    EXPECT_EQ(f.coreApi->changedProxies.last(), (models::ChangeProxyParams{"A", "a2"}));
}

TEST(ProxiesAction, SwitchClosesOrResetsConnectionsAndAsksForAnIpCheck)
{
    struct Case {
        bool closeConnections;
        const char *expected;
        const char *unexpected;
    };
    for (const auto &tc : {Case{true, "closeConnections", "resetConnections"},
                           Case{false, "resetConnections", "closeConnections"}}) {
        SCOPED_TRACE(tc.expected);
        ActionHarness f(withCurrent(1, tc.closeConnections));
        auto action = f.action(proxiesActionProvider);
        const auto before = f.c->read(providers::checkIpNumProvider);
        f.coreApi->changeProxyReply = "proxy not found"; // not examined
        f.wait(action->changeProxy("G", ""));
        EXPECT_EQ(f.coreApi->count(tc.expected), 1);
        EXPECT_EQ(f.coreApi->count(tc.unexpected), 0);
        EXPECT_EQ(f.c->read(providers::checkIpNumProvider), before + 1);
        EXPECT_TRUE(f.ui->notifiers.isEmpty());
    }
}

TEST(ProxiesAction, SetDelayStoresUnderTheTestUrl)
{
    ActionHarness f{models::Config{}};
    auto action = f.action(proxiesActionProvider);
    action->setDelay({"p1", "http://t", 120});
    const auto map = f.c->read(providers::delayDataSourceProvider);
    ASSERT_TRUE(map.find("http://t"));
    EXPECT_EQ(map.find("http://t")->value("p1"), std::optional<std::optional<qint64>>(120));
}

TEST(ProxiesAction, ViewChoicesOfTheCurrentProfile)
{
    auto p = makeProfile(1, "a");
    p.currentGroupName = "G";
    p.unfoldSet.insert("G");
    ActionHarness f(withCurrent(1), {p});
    auto action = f.action(proxiesActionProvider);
    f.store->writes.clear();

    action->updateCurrentGroupName("G");
    f.settle();
    EXPECT_TRUE(f.store->writes.isEmpty()) << "the name already current writes nothing";

    action->updateCurrentUnfoldSet(p.unfoldSet);
    f.settle();
    EXPECT_EQ(f.store->writes, QStringList{"putProfile 1"}) << "an unchanged set is written all the same";

    action->updateCurrentGroupName("H");
    f.settle();
    EXPECT_EQ(f.profile(1)->currentGroupName, std::optional<QString>("H"));
    EXPECT_EQ(f.store->writes.size(), 2);
}

TEST(ProxiesAction, ViewChoicesWithoutACurrentProfileWriteNothing)
{
    ActionHarness f({}, {makeProfile(1, "a")});
    auto action = f.action(proxiesActionProvider);
    action->updateCurrentGroupName("G");
    action->updateCurrentUnfoldSet({});
    f.settle();
    EXPECT_TRUE(f.store->writes.isEmpty());
}

TEST(ProxiesAction, UpdateProviderReturnsTheErrorOrReplacesTheRecordAndAlwaysLowersTheFlag)
{
    struct Case {
        const char *reply;
        qint64 countAfter;
        const char *thrown = ""; // the pipe fails under the call
    };
    for (const auto &tc : {Case{"update failed: 404", 1}, Case{"", 9}, Case{"", 1, "core pipe closed"}}) {
        SCOPED_TRACE(tc.reply);
        ActionHarness f{models::Config{}};
        auto action = f.action(proxiesActionProvider);
        models::ExternalProvider provider;
        provider.name = "sub";
        provider.count = 1;
        f.c->notifier(providers::providersProvider)->setState({provider});
        const QString key = models::ExternalProviderExt::updatingKey(provider);
        auto flag = f.c->listen<bool>(providers::isUpdatingProvider(key), [](const auto &, const auto &) {});
        f.c->notifier(providers::isUpdatingProvider(key))->setState(true);
        auto fresh = provider;
        fresh.count = 9;
        f.coreApi->providers = {fresh};
        f.coreApi->updateProviderReply = tc.reply;
        f.coreApi->updateProviderError = QString::fromLatin1(tc.thrown);
        if (*tc.thrown) {
            try {
                f.wait(action->updateProvider(provider));
                ADD_FAILURE() << "the failure must reach the caller";
            } catch (const std::exception &e) {
                EXPECT_STREQ(e.what(), tc.thrown);
            }
        } else {
            EXPECT_EQ(f.wait(action->updateProvider(provider)), QString::fromLatin1(tc.reply));
        }
        EXPECT_FALSE(f.c->read(providers::isUpdatingProvider(key)));
        EXPECT_EQ(f.c->read(providers::providersProvider).first().count, tc.countAfter);
    }
}

} // namespace
} // namespace quorvel::actions::testing
