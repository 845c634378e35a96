// Group building and sorting, selection chains, the leftover scan and the log export.
#include "bridge_test_support.h"

#include "core/bridge/background_tasks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel::core;
using namespace quorvel::core::testing;
using quorvel::models::GroupType;
using quorvel::models::LogLevel;
using quorvel::models::ProxiesSortType;

namespace {

json proxy(const char *name, const char *type = "Shadowsocks")
{
    return {{"name", name}, {"type", type}};
}

json group(const char *name, const char *type, std::vector<std::string> members, const char *now = "",
           std::optional<std::string> testUrl = std::nullopt)
{
    json g = {{"name", name}, {"type", type}, {"all", members}, {"now", now}, {"hidden", false}};
    if (testUrl)
        g["testUrl"] = *testUrl;
    return g;
}

ProxiesData answer(std::vector<json> objects, std::vector<QString> order)
{
    ProxiesData data;
    for (auto &o : objects)
        data.proxies[o["name"].get<std::string>()] = o;
    data.all = std::move(order);
    return data;
}

QStringList memberNames(const Group &g)
{
    QStringList out;
    for (const auto &p : g.all)
        out << p.name;
    return out;
}

QStringList groupNames(const QList<Group> &groups)
{
    QStringList out;
    for (const auto &g : groups)
        out << g.name;
    return out;
}

TEST(ToGroups, BuildsGroupsFromTheProxiesAnswer)
{
    struct Case
    {
        const char *name;
        ProxiesData data;
        QStringList groups;
        QStringList firstMembers;
    };
    const std::vector<Case> cases{
        {"no proxies gives no groups", ProxiesData{}, {}, {}},
        {"groups in the core's order, proxies are no groups",
         answer({proxy("a"), proxy("b"), group("G2", "URLTest", {"b", "a"}), group("G1", "Selector", {"a", "b"}),
                 proxy("DIRECT", "Direct")},
                {"a", "G2", "b", "G1", "DIRECT"}),
         {"G2", "G1"}, {"b", "a"}},
        {"member without an object is dropped",
         answer({proxy("a"), group("G", "Selector", {"ghost", "a"})}, {"G", "a"}), {"G"}, {"a"}},
        {"name without an object is no group", answer({proxy("a")}, {"missing", "a"}), {}, {}},
        {"every group type counts",
         answer({group("S", "Selector", {}), group("U", "URLTest", {}), group("F", "Fallback", {}),
                 group("L", "LoadBalance", {}), group("R", "Relay", {}), group("GLOBAL", "Selector", {})},
                {"S", "U", "F", "L", "R", "GLOBAL"}),
         {"S", "U", "F", "L", "R", "GLOBAL"}, {}},
        {"group that names a group as member",
         answer({proxy("p"), group("Inner", "Selector", {"p"}), group("Outer", "Selector", {"Inner", "p"})},
                {"Outer", "Inner", "p"}),
         {"Outer", "Inner"}, {"Inner", "p"}},
    };
    for (const auto &c : cases) {
        ComputeGroupsState state;
        state.proxiesData = c.data;
        const auto groups = toGroups(state);
        EXPECT_EQ(groupNames(groups), c.groups) << c.name;
        if (!groups.empty()) {
            EXPECT_EQ(memberNames(groups.front()), c.firstMembers) << c.name;
        }
    }
}

TEST(ToGroups, ReadsGroupFields)
{
    ComputeGroupsState state;
    json g = group("G", "URLTest", {"a"}, "a", "http://t");
    g["hidden"] = true;
    g["icon"] = "i.png";
    state.proxiesData = answer({proxy("a"), g}, {"G", "a"});
    const auto groups = toGroups(state);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].type, GroupType::URLTest);
    EXPECT_EQ(groups[0].now, std::optional<QString>("a"));
    EXPECT_EQ(groups[0].hidden, std::optional<bool>(true));
    EXPECT_EQ(groups[0].testUrl, std::optional<QString>("http://t"));
    EXPECT_EQ(groups[0].icon, "i.png");
    EXPECT_EQ(groups[0].all, (QList<Proxy>{Proxy{"a", "Shadowsocks", std::nullopt}}));
}

TEST(ToGroups, MisshapenGroupsFail)
{
    const std::vector<std::pair<const char *, json>> cases{
        {"type not a text", json{{"name", "G"}, {"type", 3}, {"all", json::array()}}},
        {"members not a list", json{{"name", "G"}, {"type", "Selector"}, {"all", "a"}}},
        {"member not a text", json{{"name", "G"}, {"type", "Selector"}, {"all", {1}}}},
    };
    for (const auto &[name, object] : cases) {
        ComputeGroupsState state;
        state.proxiesData = answer({object}, {"G"});
        EXPECT_THROW((void)toGroups(state), std::exception) << name;
    }
}

TEST(ToGroupsTask, RunsInAWorkerAndPassesErrorsOn)
{
    ComputeGroupsState ok;
    ok.proxiesData = answer({proxy("a"), group("G", "Selector", {"a"})}, {"G", "a"});
    auto good = launch(toGroupsTask(ok));
    ASSERT_TRUE(spinUntil([&] { return good->done; }));
    ASSERT_TRUE(good->value);
    EXPECT_EQ(groupNames(*good->value), QStringList{"G"});

    ComputeGroupsState bad;
    bad.proxiesData = answer({json{{"name", "G"}, {"type", 1}}}, {"G"});
    auto failed = launch(toGroupsTask(bad));
    ASSERT_TRUE(spinUntil([&] { return failed->done; }));
    EXPECT_TRUE(failed->error);
}

TEST(DelayState, OrderTable)
{
    struct Case
    {
        DelayState a;
        DelayState b;
        int expected;
    };
    const std::vector<Case> cases{
        {{35, false}, {120, false}, -1}, {{120, false}, {0, false}, -1}, {{0, false}, {-1, false}, -1},
        {{-2, false}, {-1, false}, -1},  {{50, true}, {50, false}, -1},  {{50, false}, {50, true}, 1},
        {{50, true}, {50, true}, 0},     {{-1, false}, {5, false}, 1},   {{0, true}, {0, false}, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quorvel::models::DelayStateExt::compareTo(c.a, c.b), c.expected) << c.a.delay << " vs " << c.b.delay;
}

struct SortFixture
{
    QList<Group> groups;
    DelayMap delays;
    SelectedMap selected;
    SortFixture()
    {
        ComputeGroupsState state;
        state.proxiesData = answer({proxy("p120"), proxy("p0"), proxy("pfail"), proxy("p35"), proxy("Bob"), proxy("alice"),
                                    group("Sub", "Selector", {"p35", "p120"}, "p120", "http://sub"),
                                    group("Main", "Selector", {"p120", "p0", "pfail", "Sub", "p35"}),
                                    group("Names", "Selector", {"alice", "p0", "Bob"})},
                                   {"Main", "Sub", "Names", "p120", "p0", "pfail", "p35", "Bob", "alice"});
        groups = toGroups(state);
        using ByName = quorvel::models::OrderedMap<QString, std::optional<qint64>>;
        delays.insert(QStringLiteral("http://default"), ByName{{"p120", 120}, {"pfail", -1}, {"p35", 35}, {"p0", std::nullopt}});
        delays.insert(QStringLiteral("http://sub"), ByName{{"p120", 10}, {"p35", 300}});
    }
};

TEST(ComputeSort, SortsMembersOnlyByTheChosenKey)
{
    SortFixture f;
    struct Case
    {
        ProxiesSortType type;
        QStringList main;
        QStringList names;
    };
    const std::vector<Case> cases{
        {ProxiesSortType::none, {"p120", "p0", "pfail", "Sub", "p35"}, {"alice", "p0", "Bob"}},
        {ProxiesSortType::name, {"Sub", "p0", "p120", "p35", "pfail"}, {"Bob", "alice", "p0"}},
        // Sub resolves to p120 measured at Sub's own URL (10 ms) and is a group.
        {ProxiesSortType::delay, {"Sub", "p35", "p120", "p0", "pfail"}, {"alice", "p0", "Bob"}},
    };
    for (const auto &c : cases) {
        const auto sorted = computeSort(QStringLiteral("http://default"), f.delays, f.groups, f.selected, c.type);
        EXPECT_EQ(groupNames(sorted), (QStringList{"Main", "Sub", "Names"}));
        EXPECT_EQ(memberNames(sorted[0]), c.main) << static_cast<int>(c.type);
        EXPECT_EQ(memberNames(sorted[2]), c.names) << static_cast<int>(c.type);
    }
    // A group with its own test URL sorts by it.
    const auto byDelay = computeSort(QStringLiteral("http://default"), f.delays, f.groups, f.selected, ProxiesSortType::delay);
    EXPECT_EQ(memberNames(byDelay[1]), (QStringList{"p120", "p35"}));
}

TEST(SelectedProxyState, ResolvesChainsOfGroups)
{
    ComputeGroupsState state;
    state.proxiesData = answer({proxy("P"), proxy("Q"), group("A", "Selector", {"B", "Q"}, "", "http://a"),
                                group("B", "Selector", {"P", "Q"}, "Q", "http://b"), group("U", "URLTest", {"P", "Q"}, "Q"),
                                group("E", "Selector", {}), group("L1", "Selector", {"L2"}), group("L2", "Selector", {"L1"})},
                               {"A", "B", "U", "E", "L1", "L2", "P", "Q"});
    const auto groups = toGroups(state);
    struct Case
    {
        const char *name;
        QString start;
        SelectedMap selected;
        SelectedProxyState expected;
    };
    const std::vector<Case> cases{
        {"empty name stays as it is", "", {}, {"", false, std::nullopt}},
        {"plain proxy is flagged as group", "P", {}, {"P", true, std::nullopt}},
        {"chain A to B to P with B's URL", "A", {{"A", "B"}, {"B", "P"}}, {"P", true, "http://b"}},
        {"selector without a choice takes now", "B", {}, {"Q", true, "http://b"}},
        {"url-test keeps now over the stored choice", "U", {{"U", "P"}}, {"Q", true, std::nullopt}},
        {"selector with nothing chosen and no now", "E", {}, {"E", true, std::nullopt}},
        {"a loop stops where it closes", "L1", {{"L1", "L2"}, {"L2", "L1"}}, {"L1", true, std::nullopt}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(computeRealSelectedProxyState(c.start, groups, c.selected), c.expected) << c.name;

    DelayMap delays;
    delays.insert(QStringLiteral("http://b"), quorvel::models::OrderedMap<QString, std::optional<qint64>>{{"P", 42}});
    EXPECT_EQ(computeProxyDelayState(delays, groups, "A", {{"A", "B"}, {"B", "P"}}, "http://other"), (DelayState{42, true}));
    EXPECT_EQ(computeProxyDelayState(delays, groups, "P", {}, "http://b"), (DelayState{42, true}));
    EXPECT_EQ(computeProxyDelayState(delays, groups, "P", {}, "http://none"), (DelayState{0, true}));
}

TEST(ScanLeftovers, ReportsFilesOfDeletedProfilesAndScripts)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir dir(home.path());
    const QStringList files{"profiles/12.yaml", "profiles/13.yaml", "profiles/notes.txt", "profiles/providers/12/a.yaml",
                            "profiles/providers/99/b.yaml", "scripts/5.js", "scripts/stray.js", "scripts/6.js"};
    for (const QString &f : files) {
        QDir().mkpath(QFileInfo(dir.filePath(f)).absolutePath());
        QFile file(dir.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Case
    {
        const char *name;
        QSet<qint64> profiles;
        QSet<qint64> scripts;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"deleted profile and stray files",
         {12},
         {5},
         {"profiles/13.yaml", "profiles/notes.txt", "profiles/providers/99", "scripts/6.js", "scripts/stray.js"}},
        {"nothing kept",
         {},
         {},
         {"profiles/12.yaml", "profiles/13.yaml", "profiles/notes.txt", "profiles/providers/12", "profiles/providers/99",
          "scripts/5.js", "scripts/6.js", "scripts/stray.js"}},
        {"everything kept", {12, 13, 99}, {5, 6}, {"profiles/notes.txt", "scripts/stray.js"}},
    };
    for (const auto &c : cases) {
        QStringList expected;
        for (const auto &e : c.expected)
            expected << dir.filePath(e);
        EXPECT_EQ(scanLeftovers({home.path(), c.profiles, c.scripts}), expected) << c.name;
    }
    QTemporaryDir empty;
    EXPECT_TRUE(scanLeftovers({empty.path(), {}, {}}).isEmpty());

    auto task = launch(shakingProfileTask({home.path(), {12}, {5}}));
    ASSERT_TRUE(spinUntil([&] { return task->done; }));
    ASSERT_TRUE(task->value);
    EXPECT_EQ(task->value->size(), 5);
}

TEST(EncodeLogs, OneLinePerEntry)
{
    const std::vector<std::pair<QList<Log>, QString>> cases{
        {{}, QString()},
        {{Log{LogLevel::error, "boom", "2024-01-02 03:04:05"}},
         "Log(logLevel: LogLevel.error, payload: boom, dateTime: 2024-01-02 03:04:05)"},
        {{Log{LogLevel::info, "a", "t1"}, Log{LogLevel::warning, "b", "t2"}},
         "Log(logLevel: LogLevel.info, payload: a, dateTime: t1)\nLog(logLevel: LogLevel.warning, payload: b, dateTime: t2)"},
    };
    for (const auto &[logs, expected] : cases) {
        EXPECT_EQ(encodeLogs(logs), expected);
        auto task = launch(encodeLogsTask(logs));
        ASSERT_TRUE(spinUntil([&] { return task->done; }));
        EXPECT_EQ(task->value, std::optional<QString>(expected));
    }
}

} // namespace
