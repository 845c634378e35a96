#include "providers/navigation_providers.h"

#include "provider_fakes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvel;
using namespace quorvel::providers;
using namespace quorvel::providers::testing;
using models::NavigationItemMode;
using models::PageLabel;

namespace {

QStringList labels(const QList<models::NavigationItem> &items)
{
    QStringList out;
    for (const auto &i : items)
        out << QString::fromLatin1(models::enumName(i.label).data(), qsizetype(models::enumName(i.label).size()));
    return out;
}

models::Group visibleGroup(const QString &name)
{
    models::Group g;
    g.name = name;
    g.hidden = false;
    g.all = {models::Proxy{QStringLiteral("a"), QStringLiteral("Shadowsocks"), std::nullopt}};
    return g;
}

models::Profile profile(qint64 id)
{
    models::Profile p;
    p.id = id;
    p.label = QStringLiteral("p%1").arg(id);
    return p;
}

void setOpenLogs(st::Container &c, bool on)
{
    c.notifier(appSettingProvider)->update([on](models::AppSettingProps s) {
        s.openLogs = on;
        return s;
    });
}

} // namespace

TEST(Navigation, TheTableOfItems)
{
    using M = NavigationItemMode;
    struct Row {
        PageLabel label;
        const char *icon;
        bool keep;
        QList<M> modes; // with both pages offered
        std::optional<QString> description;
    };
    const std::vector<Row> rows{
        {PageLabel::dashboard, "shield_outlined", false, {M::mobile, M::desktop}, std::nullopt},
        {PageLabel::proxies, "article", true, {M::mobile, M::desktop}, std::nullopt},
        {PageLabel::shop, "storefront_outlined", true, {M::desktop, M::mobile}, std::nullopt},
        {PageLabel::profiles, "folder", true, {}, std::nullopt},
        {PageLabel::requests, "view_timeline", true, {M::more}, QStringLiteral("requestsDesc")},
        {PageLabel::connections, "ballot", true, {M::more}, QStringLiteral("connectionsDesc")},
        {PageLabel::resources, "storage", true, {M::more}, QStringLiteral("resourcesDesc")},
        {PageLabel::logs, "adb", true, {M::more}, QStringLiteral("logsDesc")},
        {PageLabel::tools, "person", true, {M::desktop, M::mobile}, std::nullopt},
    };
    const auto items = navigation().getItems(true, true);
    ASSERT_EQ(items.size(), qsizetype(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto &item = items[qsizetype(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(item.label, rows[i].label);
        EXPECT_EQ(item.icon, QString::fromLatin1(rows[i].icon));
        EXPECT_EQ(item.keep, rows[i].keep);
        EXPECT_EQ(item.modes, rows[i].modes);
        EXPECT_EQ(item.description, rows[i].description);
        EXPECT_FALSE(item.path.has_value());
    }

    // Each flag empties the modes of its own page only.
    const auto neither = navigation().getItems(false, false);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const bool flagged = items[i].label == PageLabel::proxies || items[i].label == PageLabel::logs;
        EXPECT_EQ(neither[i].modes.isEmpty(), flagged || items[i].label == PageLabel::profiles) << i;
        if (!flagged) {
            EXPECT_EQ(neither[i], items[i]) << i;
        }
    }
    EXPECT_EQ(navigation().getItems(true, false), navigation().getItems(true, false)) << "equal flags, equal lists";
}

TEST(Navigation, ProxiesAreOfferedByStartUpGroupsAndProfiles)
{
    struct Case {
        bool started;
        bool groups;
        bool profiles;
        QStringList bar;
    };
    const QStringList withProxies{"dashboard", "proxies", "shop", "tools"};
    const QStringList withoutProxies{"dashboard", "shop", "tools"};
    const std::vector<Case> cases{
        {false, false, false, withoutProxies},
        {false, false, true, withProxies},
        {false, true, false, withoutProxies}, // groups count only once started
        {true, false, true, withoutProxies},  // a profile counts only before
        {true, true, false, withProxies},
        {true, true, true, withProxies},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(::testing::Message() << "started " << tc.started << " groups " << tc.groups << " profiles "
                                        << tc.profiles);
        Harness h;
        if (tc.profiles)
            h.store->profiles = {profile(1)};
        auto c = h.make();
        auto keep = c->listen<models::NavigationItemsState>(currentNavigationItemsStateProvider, [](auto &, auto &) {});
        h.turn();
        c->notifier(viewSizeProvider)->setState(models::ViewSize{1000, 700});
        c->notifier(initProvider)->setState(tc.started);
        if (tc.groups)
            c->notifier(groupsProvider)->setState({visibleGroup(QStringLiteral("Auto"))});
        EXPECT_EQ(labels(c->read(currentNavigationItemsStateProvider).value), tc.bar);
        c->notifier(viewSizeProvider)->setState(models::ViewSize{400, 700});
        EXPECT_EQ(labels(c->read(currentNavigationItemsStateProvider).value), tc.bar) << "the narrow bar alike";
    }
}

TEST(Navigation, GroupsArrivingAfterStartUpAddTheProxiesPage)
{
    Harness h;
    auto c = h.make();
    int changes = 0;
    auto keep = c->listen<models::NavigationItemsState>(currentNavigationItemsStateProvider,
                                                        [&changes](auto &, auto &) { ++changes; });
    c->notifier(initProvider)->setState(true);
    EXPECT_EQ(labels(c->read(currentNavigationItemsStateProvider).value), (QStringList{"dashboard", "shop", "tools"}));
    changes = 0;
    c->notifier(groupsProvider)->setState({visibleGroup(QStringLiteral("Auto"))});
    EXPECT_EQ(labels(c->read(currentNavigationItemsStateProvider).value),
              (QStringList{"dashboard", "proxies", "shop", "tools"}));
    EXPECT_EQ(changes, 1);
    c->notifier(groupsProvider)->setState({visibleGroup(QStringLiteral("Auto")), visibleGroup(QStringLiteral("B"))});
    EXPECT_EQ(changes, 1) << "more groups change nothing in the bar";
    c->notifier(groupsProvider)->setState({});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(labels(c->read(currentNavigationItemsStateProvider).value), (QStringList{"dashboard", "shop", "tools"}));
}

TEST(Navigation, ModeByWidth)
{
    struct Case {
        double width;
        NavigationItemMode mode;
        models::ViewMode viewMode;
    };
    const std::vector<Case> cases{
        {0, NavigationItemMode::mobile, models::ViewMode::mobile},
        {600, NavigationItemMode::mobile, models::ViewMode::mobile},
        {601, NavigationItemMode::desktop, models::ViewMode::laptop},
        {900, NavigationItemMode::desktop, models::ViewMode::desktop},
        {std::nan(""), NavigationItemMode::desktop, models::ViewMode::desktop},
    };
    // An item offered in one mode only shows which list the width picks.
    QList<models::NavigationItem> items = navigation().getItems(true, true);
    items[0].modes = {NavigationItemMode::mobile};
    items[2].modes = {NavigationItemMode::desktop};
    Harness h;
    auto c = h.make();
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.width);
        EXPECT_EQ(navigationModeOf(tc.width), tc.mode);
        EXPECT_EQ(labels(itemsForMode(items, tc.mode)),
                  tc.mode == NavigationItemMode::mobile ? (QStringList{"dashboard", "proxies", "tools"})
                                                        : (QStringList{"proxies", "shop", "tools"}));
        c->notifier(viewSizeProvider)->setState(models::ViewSize{tc.width, 500});
        EXPECT_EQ(c->read(navigationStateProvider).viewMode, tc.viewMode);
    }
}

TEST(Navigation, CurrentIndexFollowsThePageLabel)
{
    struct Case {
        PageLabel page;
        bool proxies;
        qint64 index;
    };
    const std::vector<Case> cases{
        {PageLabel::dashboard, true, 0}, {PageLabel::proxies, true, 1}, {PageLabel::shop, true, 2},
        {PageLabel::tools, true, 3},     {PageLabel::tools, false, 2},  {PageLabel::proxies, false, 0},
        {PageLabel::profiles, true, 0},  {PageLabel::requests, true, 0}, {PageLabel::logs, true, 0},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(::testing::Message() << models::enumName(tc.page) << " proxies " << tc.proxies);
        Harness h;
        auto c = h.make();
        c->notifier(initProvider)->setState(true);
        if (tc.proxies)
            c->notifier(groupsProvider)->setState({visibleGroup(QStringLiteral("Auto"))});
        c->notifier(currentPageLabelProvider)->setState(tc.page);
        c->notifier(appSettingProvider)->update([](models::AppSettingProps s) {
            s.locale = QStringLiteral("zh_CN");
            return s;
        });
        const auto state = c->read(navigationStateProvider);
        EXPECT_EQ(state.currentIndex, tc.index);
        EXPECT_EQ(state.pageLabel, tc.page);
        EXPECT_EQ(state.locale, QStringLiteral("zh_CN"));
        EXPECT_EQ(state.navigationItems, c->read(currentNavigationItemsStateProvider).value);
    }
}

TEST(Navigation, MoreItemsFollowOpenLogsAndLeaveTheBarsAlone)
{
    Harness h;
    auto c = h.make();
    int barChanges = 0;
    int moreChanges = 0;
    auto bar = c->listen<models::NavigationItemsState>(currentNavigationItemsStateProvider,
                                                       [&barChanges](auto &, auto &) { ++barChanges; });
    auto more = c->listen<models::MoreToolsSelectorState>(moreToolsSelectorStateProvider,
                                                          [&moreChanges](auto &, auto &) { ++moreChanges; });
    setOpenLogs(*c, false);
    EXPECT_EQ(labels(c->read(moreToolsSelectorStateProvider).navigationItems),
              (QStringList{"requests", "connections", "resources"}));
    barChanges = moreChanges = 0;
    setOpenLogs(*c, true);
    const auto items = c->read(moreToolsSelectorStateProvider).navigationItems;
    EXPECT_EQ(labels(items), (QStringList{"requests", "connections", "resources", "logs"}));
    EXPECT_EQ(items.last().description, QStringLiteral("logsDesc"));
    EXPECT_EQ(moreChanges, 1);
    EXPECT_EQ(barChanges, 0) << "the logs page is never in the bars";
    // A change elsewhere in the table (the proxies page) leaves the "More" list alone.
    c->notifier(initProvider)->setState(true);
    c->notifier(groupsProvider)->setState({visibleGroup(QStringLiteral("Auto"))});
    EXPECT_EQ(barChanges, 1);
    EXPECT_EQ(moreChanges, 1);
}
