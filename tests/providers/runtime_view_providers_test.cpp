#include "providers/view_providers.h"

#include "provider_fakes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvel;
using namespace quorvel::providers;
using namespace quorvel::providers::testing;

namespace {
models::Log logLine(int n)
{
    models::Log l;
    l.payload = QString::number(n);
    return l;
}
} // namespace

TEST(RuntimeProviders, LogsAreBoundedAndEveryAddPublishesANewList)
{
    Harness h;
    auto c = h.make({logsProvider.overrideWithValue(common::FixedList<models::Log>(1000))});
    int heard = 0;
    auto s = c->listen<common::FixedList<models::Log>>(logsProvider, [&](auto &, auto &) { ++heard; });
    auto logs = c->notifier(logsProvider);
    for (int i = 0; i < 1001; ++i)
        logs->add(logLine(i));
    EXPECT_EQ(heard, 1001);
    auto list = c->read(logsProvider);
    EXPECT_EQ(list.size(), 1000);
    EXPECT_EQ(list[0].payload, "1") << "the oldest dropped";

    logs->setState(common::FixedList<models::Log>(500)); // after a profile switch
    for (int i = 0; i < 501; ++i)
        logs->add(logLine(i));
    EXPECT_EQ(c->read(logsProvider).size(), 500);
    EXPECT_EQ(c->read(logsProvider)[0].payload, "1");
}

TEST(RuntimeProviders, TrafficsClearKeepsTheMaximum)
{
    Harness h;
    auto c = h.make({trafficsProvider.overrideWithValue(common::FixedList<models::Traffic>(30))});
    auto t = c->notifier(trafficsProvider);
    for (int i = 0; i < 40; ++i)
        t->add(models::Traffic{});
    EXPECT_EQ(c->read(trafficsProvider).size(), 30);
    t->clear();
    EXPECT_EQ(c->read(trafficsProvider).size(), 0);
    EXPECT_EQ(c->read(trafficsProvider).maxLength(), 30);
}

TEST(RuntimeProviders, SetDelayNotifiesOnlyForANewValue)
{
    Harness h;
    auto c = h.make();
    int heard = 0;
    auto s = c->listen<models::DelayMap>(delayDataSourceProvider, [&](auto &, auto &) { ++heard; });
    auto d = c->notifier(delayDataSourceProvider);
    struct Case {
        models::Delay delay;
        int heardAfter;
    };
    const std::vector<Case> cases{
        {{"a", "u1", 100}, 1},          // new URL: inner map created
        {{"a", "u1", 100}, 1},          // same value: nothing
        {{"a", "u1", std::nullopt}, 2}, // a change to none
        {{"b", "u1", std::nullopt}, 3}, // a new name with none
        {{"b", "u1", std::nullopt}, 3}, // none again: equal
        {{"a", "u2", 5}, 4},
    };
    for (const auto &tc : cases) {
        d->setDelay(tc.delay);
        EXPECT_EQ(heard, tc.heardAfter) << tc.delay.toString().toStdString();
    }
    const auto map = c->read(delayDataSourceProvider);
    EXPECT_EQ(map.value("u2")->value("a"), std::optional<qint64>(5));
    EXPECT_EQ(map.value("u1")->size(), 2);
}

TEST(RuntimeProviders, SetProviderReplacesOnlyAKnownName)
{
    Harness h;
    auto c = h.make();
    models::ExternalProvider a;
    a.name = "a";
    c->notifier(providersProvider)->setState({a});
    int heard = 0;
    auto s = c->listen<QList<models::ExternalProvider>>(providersProvider, [&](auto &, auto &) { ++heard; });
    models::ExternalProvider other;
    other.name = "zzz";
    c->notifier(providersProvider)->setProvider(other);
    c->notifier(providersProvider)->setProvider(std::nullopt);
    EXPECT_EQ(heard, 0);
    a.count = 9;
    c->notifier(providersProvider)->setProvider(a);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(c->read(providersProvider)[0].count, 9);

    h.core->providers = {other};
    auto t = c->notifier(providersProvider)->syncProviders();
    spin();
    EXPECT_EQ(c->read(providersProvider)[0].name, "zzz");
}

TEST(RuntimeProviders, SortNumAddReturnsTheValueBefore)
{
    Harness h;
    auto c = h.make();
    EXPECT_EQ(c->notifier(sortNumProvider)->add(), 0);
    EXPECT_EQ(c->notifier(sortNumProvider)->add(), 1);
    EXPECT_EQ(c->read(sortNumProvider), 2);
}

// The busy flag shows for at least one second from its latest start.
TEST(RuntimeProviders, LoadingShowsAtLeastOneSecond)
{
    struct Step {
        int at;         // ms since the test began
        const char *op; // "start", "stop" or "" (just look)
        bool expected;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        {"stop after 200 ms holds until 1000 ms",
         {{0, "start", true}, {200, "stop", true}, {999, "", true}, {1000, "", false}}},
        {"a second start cancels the delayed stop",
         {{0, "start", true}, {200, "stop", true}, {500, "start", true}, {1500, "", true}, {1600, "stop", false}}},
        {"stop without start is at once", {{0, "stop", false}}},
        {"stop after a second is at once", {{0, "start", true}, {1200, "stop", false}}},
    };
    for (const auto &tc : cases) {
        Harness h;
        auto c = h.make();
        auto loading = c->notifier(loadingProvider(models::LoadingTag::proxies));
        int now = 0;
        for (const auto &step : tc.steps) {
            h.advance(step.at - now);
            now = step.at;
            if (std::string(step.op) == "start")
                loading->start();
            else if (std::string(step.op) == "stop")
                loading->stop();
            EXPECT_EQ(c->read(loadingProvider(models::LoadingTag::proxies)), step.expected)
                << tc.name << " at " << step.at;
        }
    }
}

TEST(RuntimeProviders, FamiliesAndDisposal)
{
    Harness h;
    auto c = h.make();
    EXPECT_EQ(loadingProvider(models::LoadingTag::profiles).debugName(), "loadingProvider(profiles)");
    EXPECT_EQ(isUpdatingProvider("profile_1").debugName(), "isUpdatingProvider(profile_1)");
    auto logs = c->notifier(logsProvider);
    {
        auto s = c->listen<bool>(isUpdatingProvider("profile_1"), [](auto &, auto &) {});
        c->notifier(isUpdatingProvider("profile_1"))->setState(true);
    }
    h.turn();
    EXPECT_FALSE(c->read(isUpdatingProvider("profile_1"))) << "starts again at false";
    EXPECT_EQ(c->read(coreStatusProvider), models::CoreStatus::disconnected);
    c->notifier(realTunEnableProvider)->setState(true);
    h.turn();
    EXPECT_TRUE(c->read(realTunEnableProvider)) << "kept for the life of the process";
}

TEST(ViewProviders, ViewModeByWidth)
{
    struct Case {
        double width;
        models::ViewMode mode;
    };
    const std::vector<Case> cases{{0, models::ViewMode::mobile},     {600, models::ViewMode::mobile},
                                  {600.5, models::ViewMode::laptop}, {840, models::ViewMode::laptop},
                                  {841, models::ViewMode::desktop},  {std::nan(""), models::ViewMode::desktop}};
    Harness h;
    auto c = h.make();
    for (const auto &tc : cases) {
        c->notifier(viewSizeProvider)->setState(models::ViewSize{tc.width, 500});
        EXPECT_EQ(c->read(viewModeProvider), tc.mode) << tc.width;
        EXPECT_EQ(c->read(isMobileViewProvider), tc.mode == models::ViewMode::mobile);
    }
}

TEST(ViewProviders, SlotsStartEmptyAgainWhenNothingWatches)
{
    Harness h;
    auto c = h.make();
    {
        auto s = c->listen<QString>(queryProvider(models::QueryTag::proxies), [](auto &, auto &) {});
        c->notifier(queryProvider(models::QueryTag::proxies))->setState("hk");
        EXPECT_EQ(c->read(queryProvider(models::QueryTag::proxies)), "hk");
    }
    h.turn();
    EXPECT_EQ(c->read(queryProvider(models::QueryTag::proxies)), "");

    int heard = 0;
    auto s = c->listen<QSet<QString>>(itemsProvider("page"), [&](auto &, auto &) { ++heard; });
    auto items = c->notifier(itemsProvider("page"));
    items->setState(c->read(itemsProvider("page")));
    EXPECT_EQ(heard, 0) << "the same set object";
    items->setState(QSet<QString>{"a"});
    items->setState(QSet<QString>{"a"});
    EXPECT_EQ(heard, 2) << "a new set object always notifies";

    c->notifier(backBlockProvider)->backBlock();
    EXPECT_TRUE(c->read(backBlockProvider));
    c->notifier(backBlockProvider)->unBackBlock();
    EXPECT_FALSE(c->read(backBlockProvider));
}
