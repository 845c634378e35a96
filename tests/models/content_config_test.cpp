// Reading a profile's configuration content: groups, rules, proxies and the
// provider names, with the failures that reject the whole object.
#include "models/clash_config.h"

#include <gtest/gtest.h>

using namespace quorvel::models;

namespace {

Json parse(const char *text)
{
    return Json::parse(text);
}

TEST(ClashConfigRead, EmptyObjectGivesEmptyLists)
{
    const ClashConfig config = ClashConfig::fromJson(parse("{}"));
    EXPECT_EQ(config, ClashConfig{});
    EXPECT_EQ(ClashConfig::fromJson(parse(R"({"proxy-groups":null,"rules":null,"proxies":null,
        "proxy-providers":null,"rule-providers":null,"sub-rules":null,"proxyTypeMap":null})")),
              ClashConfig{});
}

TEST(ClashConfigRead, RulesGetFreshIncreasingIds)
{
    const Json object = parse(R"({"rules":["DOMAIN,a.com,DIRECT","MATCH,Proxy"]})");
    const ClashConfig first = ClashConfig::fromJson(object);
    ASSERT_EQ(first.rules.size(), 2);
    EXPECT_LT(first.rules[0].id, first.rules[1].id);
    EXPECT_EQ(first.rules[1].ruleAction, RuleAction::MATCH);
    const ClashConfig second = ClashConfig::fromJson(object);
    EXPECT_GT(second.rules[0].id, first.rules[1].id);
}

TEST(ClashConfigRead, ProviderNamesInObjectOrder)
{
    const ClashConfig config = ClashConfig::fromJson(parse(R"({
        "proxy-providers":{"b":{"type":"http"},"a":{}},
        "rule-providers":{"r1":{}},
        "sub-rules":{"s2":[],"s1":[]},
        "proxyTypeMap":{"A":"ss"}})"));
    EXPECT_EQ(config.proxyProviders, (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(config.ruleProviders, QStringList{QStringLiteral("r1")});
    EXPECT_EQ(config.subRules, (QStringList{QStringLiteral("s2"), QStringLiteral("s1")}));
    EXPECT_EQ(config.proxyTypeMap.value(QStringLiteral("A")), QStringLiteral("ss"));
}

TEST(ClashConfigRead, ProxiesKeepOnlyNameAndType)
{
    const ClashConfig config = ClashConfig::fromJson(
        parse(R"({"proxies":[{"name":"A","type":"ss","server":"h","port":1,"password":"secret"}]})"));
    ASSERT_EQ(config.proxies.size(), 1);
    EXPECT_EQ(Json(config.proxies[0]).dump(), R"({"name":"A","type":"ss","now":null})");
}

TEST(ClashConfigRead, WrongShapesFailTheWholeObject)
{
    for (const char *text : {
             R"({"proxy-groups":{}})",
             R"({"proxy-groups":["G"]})",
             R"({"rules":"MATCH,DIRECT"})",
             R"({"rules":[1]})",
             R"({"rules":["DOMAIN"]})",
             R"({"proxies":[{"type":"ss"}]})",
             R"({"proxies":[{"name":"A"}]})",
             R"({"proxy-providers":["a"]})",
             R"({"proxyTypeMap":{"A":1}})",
             R"({"proxy-groups":[{"name":"G"}]})",
             R"({"proxy-groups":[{"name":"G","type":"Selector"}]})",
             R"({"proxy-groups":[{"name":"G","type":"select","expected-status":200}]})",
             R"({"proxy-groups":[{"name":"G","type":"select","lazy":"true"}]})",
             R"({"proxy-groups":[{"name":"G","type":"select","proxies":["A",1]}]})",
             R"({"proxy-groups":[{"name":"G","type":"select","interval":"300"}]})",
             R"({"proxy-groups":[{"name":"G","type":"select","interval":1e40}]})",
             R"({"proxy-groups":[{"type":"select"}]})",
             R"([])",
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)ClashConfig::fromJson(parse(text)), ReadError);
    }
}

TEST(ProxyGroupRead, TypesIdsAndNumbers)
{
    const ProxyGroup group = ProxyGroup::fromJson(parse(R"({"name":"Auto","type":"url-test","interval":300.0,
        "proxies":["A","B"],"url":"https://t","disable-udp":true,"max-failed-times":5})"));
    EXPECT_EQ(group.type, GroupType::URLTest);
    EXPECT_EQ(group.interval, 300);
    EXPECT_EQ(group.disableUDP, true);
    EXPECT_EQ(group.maxFailedTimes, 5);
    EXPECT_GT(group.id, 0);
    EXPECT_FALSE(group.profileId.has_value());
    EXPECT_FALSE(group.use.has_value());

    const ProxyGroup kept = ProxyGroup::fromJson(parse(R"({"id":9007199254740993,"profileId":7,"name":"G",
                                                          "type":"load-balance"})"));
    EXPECT_EQ(kept.id, 9007199254740993);
    EXPECT_EQ(kept.profileId, 7);
    EXPECT_EQ(kept.type, GroupType::LoadBalance);
}

TEST(ProxyGroupWrite, AllKeysInOrderWithNulls)
{
    ProxyGroup group;
    group.id = 5;
    group.name = QStringLiteral("G");
    group.type = GroupType::URLTest;
    group.proxies = QStringList{QStringLiteral("B"), QStringLiteral("A")};
    const Json j = group;
    EXPECT_EQ(j.dump(), R"({"profileId":null,"id":5,"name":"G","type":"url-test","proxies":["B","A"],"use":null,)"
                        R"("interval":null,"lazy":null,"disable-udp":null,"url":null,"timeout":null,)"
                        R"("max-failed-times":null,"filter":null,"exclude-filter":null,"exclude-type":null,)"
                        R"("expected-status":null,"include-all":null,"include-all-proxies":null,)"
                        R"("include-all-providers":null,"hidden":null,"icon":null,"order":null})");
    EXPECT_EQ(ProxyGroup::fromJson(j), group);
}

TEST(ClashConfigWrite, KeyOrderAndRecordForms)
{
    const ClashConfig config = ClashConfig::fromJson(parse(R"({"proxy-groups":[{"id":1,"name":"G","type":"select"}],
        "rules":["MATCH,G"],"proxies":[{"name":"A","type":"ss"}],"rule-providers":{"r":{}}})"));
    const Json j = config;
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"proxy-groups", "rules", "proxies", "proxy-providers",
                                              "rule-providers", "sub-rules", "proxyTypeMap"}));
    EXPECT_TRUE(j["rules"][0].is_object());
    EXPECT_EQ(j["rules"][0]["ruleTarget"], Json("G"));
    EXPECT_EQ(j["rule-providers"], parse(R"(["r"])"));
    EXPECT_EQ(j["proxyTypeMap"], Json::object());
}

TEST(CustomOverwrite, RuleTargetsInFirstPlaceOrder)
{
    Proxy a{QStringLiteral("A"), QStringLiteral("ss"), std::nullopt};
    Proxy b{QStringLiteral("B"), QStringLiteral("ss"), std::nullopt};
    ProxyGroup gb;
    gb.name = QStringLiteral("B");
    ProxyGroup gg;
    gg.name = QStringLiteral("G");
    const CustomOverwriteDate data =
        CustomOverwriteDate::build({a, b}, {gb, gg}, {QStringLiteral("p")}, {QStringLiteral("s")});
    EXPECT_EQ(data.ruleTargets.values(), (QList<QString>{QStringLiteral("DIRECT"), QStringLiteral("REJECT"),
                                                         QStringLiteral("A"), QStringLiteral("B"),
                                                         QStringLiteral("G")}));
    EXPECT_TRUE(data.proxyProviders.contains(QStringLiteral("p")));
    EXPECT_TRUE(data.subRules.contains(QStringLiteral("s")));
}

TEST(ContentEquality, ListsOrderedSetsUnordered)
{
    ProxyGroup a;
    a.proxies = QStringList{QStringLiteral("x"), QStringLiteral("y")};
    ProxyGroup b = a;
    b.proxies = QStringList{QStringLiteral("y"), QStringLiteral("x")};
    EXPECT_NE(a, b);
    b.proxies = QStringList{QStringLiteral("x"), QStringLiteral("y")};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    CustomOverwriteDate s;
    s.ruleTargets = StringSet{QStringLiteral("A"), QStringLiteral("B")};
    CustomOverwriteDate t;
    t.ruleTargets = StringSet{QStringLiteral("B"), QStringLiteral("A")};
    EXPECT_EQ(s, t);
    EXPECT_EQ(qHash(s), qHash(t));

    ClashConfig c1;
    c1.proxyTypeMap.insert(QStringLiteral("a"), QStringLiteral("1"));
    c1.proxyTypeMap.insert(QStringLiteral("b"), QStringLiteral("2"));
    ClashConfig c2;
    c2.proxyTypeMap.insert(QStringLiteral("b"), QStringLiteral("2"));
    c2.proxyTypeMap.insert(QStringLiteral("a"), QStringLiteral("1"));
    EXPECT_EQ(c1, c2);
    c2.subRules.append(QStringLiteral("s"));
    EXPECT_NE(c1, c2);
    EXPECT_TRUE(c1.toString().startsWith(QStringLiteral("ClashConfig(proxyGroups: ")));
}

} // namespace
