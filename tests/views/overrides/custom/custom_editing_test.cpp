// The editing copies of the custom-mode sheets: cancelling leaves the stored
// data alone, a save writes once, refusals write nothing, and a rename reaches
// the other groups' member lists through the store.
#include "views/overrides/custom/custom_editing.h"

#include "provider_fakes.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

using namespace quorvel;
using namespace quorvel::overrides;
using namespace quorvel::providers;
using namespace quorvel::providers::testing;

namespace {

constexpr qint64 kEditedProfile = 7;

models::ProxyGroup storedGroup(qint64 id, const QString &name, QStringList members = {})
{
    models::ProxyGroup g;
    g.id = id;
    g.name = name;
    g.profileId = kEditedProfile;
    g.order = QStringLiteral("a%1").arg(id);
    if (!members.isEmpty())
        g.proxies = members;
    return g;
}

struct CustomEditingTest : ::testing::Test {
    Harness h;
    std::unique_ptr<st::Container> c;
    std::vector<st::Subscription> keep;

    void open(QList<models::ProxyGroup> groups, QList<FakeDataStore::RuleLink> rules = {})
    {
        h.store->groups = std::move(groups);
        h.store->rules = std::move(rules);
        c = h.make();
        keep.push_back(c->listen<AsyncList<models::ProxyGroup>>(proxyGroupsProvider(kEditedProfile), [](auto &, auto &) {}));
        keep.push_back(c->listen<AsyncList<models::Rule>>(profileCustomRulesProvider(kEditedProfile), [](auto &, auto &) {}));
        h.turn();
    }
    void TearDown() override
    {
        keep.clear();
        c.reset();
    }
    QStringList groupWrites() const
    {
        QStringList out;
        for (const auto &w : h.store->writes) {
            if (w.startsWith("putProxyGroup") || w.startsWith("rename") || w.startsWith("delete"))
                out << w;
        }
        return out;
    }
};

} // namespace

TEST_F(CustomEditingTest, CancelLeavesTheStoredGroupAlone)
{
    open({storedGroup(1, "A", {"DIRECT"})});
    {
        GroupEditing editing(*c, kEditedProfile, h.store->groups[0]);
        editing.update([](auto g) {
            g.name = "Renamed";
            g.proxies = QStringList{"REJECT"};
            return g;
        });
        EXPECT_TRUE(editing.changed());
        EXPECT_EQ(c->notifier(proxyGroupsProvider(kEditedProfile))->value()[0].name, "A")
            << "the copy lives in the sheet's scope only";
    }
    h.turn();
    EXPECT_TRUE(h.store->writes.isEmpty());
    EXPECT_EQ(h.store->groupsOf(kEditedProfile)[0].name, "A");
    EXPECT_EQ(h.store->groupsOf(kEditedProfile)[0].proxies, QStringList{"DIRECT"});
}

TEST_F(CustomEditingTest, ChangedComparesByValue)
{
    open({storedGroup(1, "A")});
    using Edit = std::function<models::ProxyGroup(models::ProxyGroup)>;
    struct Case {
        const char *what;
        std::vector<Edit> edits;
        bool changed;
    };
    const Case cases[] = {
        {"no edit", {}, false},
        {"name changed and back", {[](auto g) { g.name = "B"; return g; }, [](auto g) { g.name = "A"; return g; }}, false},
        {"an emptied text field is not an absent one", {[](auto g) { g.filter = QString(); return g; }}, true},
        {"a switch", {[](auto g) { g.hidden = true; return g; }}, true},
        {"the members", {[](auto g) { g.proxies = QStringList{"x"}; return g; }}, true},
    };
    for (const auto &cs : cases) {
        GroupEditing editing(*c, kEditedProfile, h.store->groups[0]);
        for (const auto &edit : cs.edits)
            editing.update(edit);
        EXPECT_EQ(editing.changed(), cs.changed) << cs.what;
    }
}

TEST_F(CustomEditingTest, SaveWritesOnceOrNotAtAll)
{
    open({storedGroup(1, "A"), storedGroup(2, "B")});
    struct Case {
        const char *what;
        models::ProxyGroup start;
        QString name;
        MessageKey refusal;
        int puts;
    };
    const Case cases[] = {
        {"empty name", storedGroup(1, "A"), "", QStringLiteral("proxyGroupNameEmpty"), 0},
        {"another group's name", storedGroup(1, "A"), "B", QStringLiteral("proxyGroupNameDuplicate"), 0},
        {"new group, taken name", models::ProxyGroup{}, "A", QStringLiteral("proxyGroupNameDuplicate"), 0},
        {"own name kept", storedGroup(1, "A"), "A", std::nullopt, 1},
    };
    for (const auto &cs : cases) {
        SCOPED_TRACE(cs.what);
        h.store->writes.clear();
        GroupEditing editing(*c, kEditedProfile, cs.start);
        editing.update([&](auto g) { g.name = cs.name; return g; });
        EXPECT_EQ(editing.save(), cs.refusal);
        h.turn();
        EXPECT_EQ(groupWrites().size(), cs.puts) << groupWrites().join("; ").toStdString();
        if (cs.refusal) {
            EXPECT_EQ(editing.current().name, cs.name) << "the edits stay in the sheet";
        }
    }
}

TEST_F(CustomEditingTest, NewGroupGetsAnIdAndGoesLast)
{
    open({storedGroup(1, "A")});
    GroupEditing editing(*c, kEditedProfile, models::ProxyGroup{});
    ASSERT_EQ(editing.current().id, -1);
    editing.update([](auto g) { g.name = "New"; return g; });
    ASSERT_EQ(editing.save(), std::nullopt);
    const auto shown = c->notifier(proxyGroupsProvider(kEditedProfile))->value();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.last().name, "New");
    EXPECT_NE(shown.last().id, -1);
    h.turn();
    EXPECT_EQ(groupWrites(), QStringList{"putProxyGroup New"});
}

TEST_F(CustomEditingTest, RenameReachesOtherGroupsByWholeNames)
{
    struct Case {
        QString from, to;
    };
    const Case cases[] = {
        {"A", "Z"},
        {QStringLiteral(R"(say "hi")"), QStringLiteral(R"(q"\")")},
        {QStringLiteral(R"(a\b)"), QStringLiteral("c")},
    };
    for (const auto &cs : cases) {
        SCOPED_TRACE(cs.from.toStdString());
        keep.clear();
        c.reset();
        h.store->writes.clear();
        open({storedGroup(1, cs.from), storedGroup(2, "Other", {cs.from, cs.from + "B", "x" + cs.from})},
             {{[&] {
                   auto r = models::Rule::init();
                   r.id = 10;
                   r.content = "a.com";
                   r.ruleTarget = cs.from;
                   return r;
               }(),
               kEditedProfile, models::RuleScene::custom}});
        GroupEditing editing(*c, kEditedProfile, h.store->groups[0]);
        editing.update([&](auto g) { g.name = cs.to; return g; });
        ASSERT_EQ(editing.save(), std::nullopt);
        h.turn();
        EXPECT_EQ(h.store->groupsOf(kEditedProfile)[1].proxies, (QStringList{cs.to, cs.from + "B", "x" + cs.from}));
        EXPECT_EQ(h.store->rules[0].rule.ruleTarget, cs.to);
        EXPECT_EQ(groupWrites().filter("putProxyGroup").size(), 1);
    }
}

TEST_F(CustomEditingTest, DeleteUsesTheNameTheSheetOpenedWith)
{
    open({storedGroup(1, "A"), storedGroup(2, "B")});
    GroupEditing editing(*c, kEditedProfile, h.store->groups[0]);
    editing.update([](auto g) { g.name = "B"; return g; });
    editing.deleteStored();
    h.turn();
    EXPECT_EQ(groupWrites(), QStringList{"deleteProxyGroups A"});
    ASSERT_EQ(h.store->groupsOf(kEditedProfile).size(), 1);
    EXPECT_EQ(h.store->groupsOf(kEditedProfile)[0].name, "B");
}

TEST_F(CustomEditingTest, RuleSheetSavesOnceAndCancelWritesNothing)
{
    auto stored = models::Rule::init();
    stored.id = 5;
    stored.content = "old.com";
    stored.order = "a5";
    open({}, {{stored, kEditedProfile, models::RuleScene::custom}});
    {
        RuleEditing editing(*c, kEditedProfile, stored);
        editing.update([](auto r) { r.content = "new.com"; return r; });
    }
    h.turn();
    EXPECT_TRUE(h.store->writes.filter("putRule").isEmpty());

    struct Case {
        const char *what;
        std::function<models::Rule(models::Rule)> edit;
        MessageKey refusal;
    };
    const Case cases[] = {
        {"empty content", [](auto r) { r.content = QString(); return r; }, QStringLiteral("contentNotEmpty")},
        {"match without content", [](auto r) {
             r.ruleAction = models::RuleAction::MATCH;
             r.ruleTarget = "REJECT";
             return r;
         }, std::nullopt},
    };
    for (const auto &cs : cases) {
        SCOPED_TRACE(cs.what);
        h.store->writes.clear();
        RuleEditing editing(*c, kEditedProfile, models::Rule::init());
        editing.update(cs.edit);
        EXPECT_EQ(editing.save(), cs.refusal);
        h.turn();
        EXPECT_EQ(h.store->writes.filter("putRule").size(), cs.refusal ? 0 : 1);
    }
    const auto list = c->notifier(profileCustomRulesProvider(kEditedProfile))->value();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.first().ruleAction, models::RuleAction::MATCH) << "a new rule goes to the top";
    EXPECT_NE(list.first().id, -1);
    EXPECT_EQ(models::RuleExt::rawValue(list.first()), "MATCH,REJECT");
}

TEST_F(CustomEditingTest, QuickFillReplacesBothKindsOfCustomData)
{
    // The configuration holds two groups and two rules.
    const auto configJson = models::Json::parse(R"({
        "proxies": [{"name": "HK", "type": "ss"}],
        "proxy-groups": [{"name": "Proxy", "type": "select", "proxies": ["HK", "Auto"]},
                         {"name": "Auto", "type": "url-test", "proxies": ["HK"]}],
        "rules": ["DOMAIN-SUFFIX,example.test,Proxy", "MATCH,DIRECT"]})");
    struct Case {
        const char *what;
        QList<models::ProxyGroup> groups;
        QList<FakeDataStore::RuleLink> rules;
        bool configReadable;
        bool failWrites;
        bool written;
        QStringList groupsAfter;
        int rulesAfter;
    };
    const QList<FakeDataStore::RuleLink> oneRule{
        {models::Rule::init(), kEditedProfile, models::RuleScene::custom}};
    const std::vector<Case> cases{
        {"no custom data", {}, {}, true, false, true, {"Proxy", "Auto"}, 2},
        {"custom groups, no custom rules: the groups go too",
         {storedGroup(1, "Mine"), storedGroup(2, "Other")}, {}, true, false, true, {"Proxy", "Auto"}, 2},
        {"custom rules, no custom groups: the rules go too", {}, oneRule, true, false, true, {"Proxy", "Auto"}, 2},
        {"the configuration cannot be read", {storedGroup(1, "Mine")}, {}, false, false, false, {"Mine"}, 0},
        {"the batch fails", {storedGroup(1, "Mine")}, oneRule, true, true, false, {"Mine"}, 1},
    };
    for (const auto &tc : cases) {
        keep.clear();
        c.reset();
        h.core->configs.clear();
        if (tc.configReadable)
            h.core->configs[kEditedProfile] = configJson;
        h.store->failWrites = false;
        h.store->writes.clear();
        open(tc.groups, tc.rules);
        h.store->failWrites = tc.failWrites;
        auto task = quickFill(*c, kEditedProfile);
        EXPECT_EQ(QCoro::waitFor(task), tc.written) << tc.what;
        h.turn();
        QStringList names;
        for (const auto &g : h.store->groupsOf(kEditedProfile))
            names << g.name;
        EXPECT_EQ(names, tc.groupsAfter) << tc.what;
        EXPECT_EQ(h.store->rulesOf(kEditedProfile, models::RuleScene::custom).size(), tc.rulesAfter) << tc.what;
        EXPECT_EQ(h.store->writes.size(), tc.configReadable ? 1 : 0) << tc.what << ": one batch, or nothing";
        if (tc.written) {
            // The lists the editors show follow the store.
            const auto shown = c->notifier(proxyGroupsProvider(kEditedProfile))->value();
            ASSERT_EQ(shown.size(), 2) << tc.what;
            EXPECT_EQ(shown[0].proxies, (QStringList{"HK", "Auto"})) << tc.what;
            const auto rules = c->notifier(profileCustomRulesProvider(kEditedProfile))->value();
            ASSERT_EQ(rules.size(), 2) << tc.what;
            EXPECT_EQ(models::RuleExt::rawValue(rules[0]), "DOMAIN-SUFFIX,example.test,Proxy") << tc.what;
            EXPECT_EQ(rules[1].ruleAction, models::RuleAction::MATCH) << tc.what;
        }
    }
}
