// The delay tests against a scripted core: every request
// goes out before a result is awaited, nested groups resolve to the proxy they
// use, failures keep the sort counter, and each result lands in the delay map.
#include "actions/delay_test.h"

#include "action_harness.h"
#include "providers/runtime_providers.h"

namespace quorvel::actions {
namespace {

using testing::ActionHarness;
namespace pr = quorvel::providers;

models::Group delayGroup(const QString &name, QStringList members, std::optional<QString> now = std::nullopt,
                         std::optional<QString> testUrl = std::nullopt)
{
    models::Group g;
    g.name = name;
    g.hidden = false;
    g.now = now;
    g.testUrl = testUrl;
    for (const auto &m : members)
        g.all.append(models::Proxy{m, QStringLiteral("Shadowsocks"), std::nullopt});
    return g;
}

QList<models::Proxy> entries(const QStringList &names)
{
    QList<models::Proxy> out;
    for (const auto &n : names)
        out.append(models::Proxy{n, QStringLiteral("Shadowsocks"), std::nullopt});
    return out;
}

std::optional<qint64> storedDelay(state::Container &c, const QString &url, const QString &name)
{
    const auto &map = c.read(pr::delayDataSourceProvider);
    if (const auto *byName = map.find(url)) {
        if (const auto *v = byName->find(name))
            return *v;
    }
    return std::nullopt;
}

models::Config withDefaultUrl()
{
    models::Config config;
    config.appSettingProps.testUrl = QStringLiteral("http://default");
    return config;
}

TEST(DelayTests, EveryRequestGoesOutBeforeAnyResultAndTheCounterRisesOnce)
{
    ActionHarness f(withDefaultUrl());
    QStringList names;
    for (int i = 0; i < 250; ++i)
        names << QStringLiteral("p%1").arg(i);
    common::Completion<bool> release;
    f.coreApi->onGetDelay = [&release](QString url, QString name) -> QCoro::Task<models::Delay> {
        co_await release.wait();
        co_return models::Delay{name, url, name.mid(1).toLongLong() + 1};
    };
    const qint64 before = f.c->read(pr::sortNumProvider);
    auto running = delayTest(*f.c, entries(names), std::nullopt);
    f.settle();
    EXPECT_EQ(f.coreApi->delayRequests.size(), 250) << "all requests are sent at once";
    EXPECT_EQ(storedDelay(*f.c, "http://default", "p249"), 0) << "marked as being tested";
    EXPECT_EQ(f.c->read(pr::sortNumProvider), before);
    release.complete(true);
    f.wait(std::move(running));
    EXPECT_EQ(f.c->read(pr::sortNumProvider), before + 1);
    EXPECT_EQ(storedDelay(*f.c, "http://default", "p0"), 1);
    EXPECT_EQ(storedDelay(*f.c, "http://default", "p249"), 250);
}

TEST(DelayTests, EntriesResolveThroughGroupsAndTheirTestUrls)
{
    struct Case {
        const char *what;
        std::optional<QString> cardUrl;
        std::optional<QString> innerUrl;
        const char *name;  // the proxy asked for ("" for no request)
        const char *url;
    };
    for (const auto &tc : {
             Case{"a plain proxy under the card's group URL", "http://group", std::nullopt, "x", "http://group"},
             Case{"a blank group URL counts as none", "   ", std::nullopt, "x", "http://default"},
             Case{"a nested group: its choice under its own URL", "http://group", "http://inner", "y", "http://inner"},
             Case{"a nested group without a URL: the card's", "http://group", std::nullopt, "y", "http://group"},
         }) {
        SCOPED_TRACE(tc.what);
        ActionHarness f(withDefaultUrl());
        f.c->notifier(pr::groupsProvider)
            ->setState({delayGroup("Outer", {"x", "Inner"}, "x"), delayGroup("Inner", {"y", "z"}, "y", tc.innerUrl)});
        f.coreApi->delays.insert("x", 10);
        f.coreApi->delays.insert("y", 20);
        const QString entry = QString::fromLatin1(tc.name) == "x" ? "x" : "Inner";
        f.wait(proxyDelayTest(*f.c, models::Proxy{entry, {}, {}}, tc.cardUrl));
        ASSERT_EQ(f.coreApi->delayRequests.size(), 1);
        EXPECT_EQ(f.coreApi->delayRequests[0].name, tc.name);
        EXPECT_EQ(f.coreApi->delayRequests[0].url, tc.url);
        EXPECT_EQ(storedDelay(*f.c, tc.url, tc.name), f.coreApi->delays.value(tc.name));
    }
}

TEST(DelayTests, AnEntryResolvingToNoNameIsNotTested)
{
    ActionHarness f(withDefaultUrl());
    f.c->notifier(pr::groupsProvider)->setState({delayGroup("G", {""}, std::nullopt)});
    f.wait(proxyDelayTest(*f.c, models::Proxy{"", {}, {}}, std::nullopt));
    EXPECT_TRUE(f.coreApi->delayRequests.isEmpty());
    EXPECT_TRUE(f.c->read(pr::delayDataSourceProvider).isEmpty());
}

TEST(DelayTests, AFailureEndsTheRunWithoutTheCounterOthersStillStore)
{
    ActionHarness f(withDefaultUrl());
    f.coreApi->onGetDelay = [](QString url, QString name) -> QCoro::Task<models::Delay> {
        if (name == "bad")
            throw std::runtime_error("pipe closed");
        co_return models::Delay{name, url, 70};
    };
    const qint64 before = f.c->read(pr::sortNumProvider);
    EXPECT_THROW(f.wait(delayTest(*f.c, entries({"a", "bad", "c"}), std::nullopt)), std::runtime_error);
    EXPECT_EQ(f.c->read(pr::sortNumProvider), before);
    EXPECT_EQ(storedDelay(*f.c, "http://default", "a"), 70);
    EXPECT_EQ(storedDelay(*f.c, "http://default", "c"), 70);
    EXPECT_EQ(storedDelay(*f.c, "http://default", "bad"), 0) << "still marked as being tested";

    f.wait(delayTest(*f.c, {}, std::nullopt));
    EXPECT_EQ(f.c->read(pr::sortNumProvider), before + 1) << "an empty list still raises the counter";
}

} // namespace
} // namespace quorvel::actions
