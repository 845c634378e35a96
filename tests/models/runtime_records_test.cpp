// Run-time records read from the core: readers (defaults and failures),
// writers, and the small operations on them.
#include "models/runtime.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quorvel::models;

namespace {

Json parse(const char *text)
{
    return Json::parse(text);
}

const char *kConnection = R"({
  "id": "c1", "upload": 10, "download": 20.9, "start": "2024-05-01T10:00:00.123456789+08:00",
  "metadata": {"uid": 1000, "network": "tcp", "host": "example.com", "destinationIP": "1.2.3.4",
               "destinationPort": "443", "dnsMode": "fake-ip", "process": "curl",
               "destinationGeoIP": ["US"]},
  "chains": ["DIRECT"], "rule": "MATCH", "rulePayload": "", "downloadSpeed": 5, "uploadSpeed": null
})";

// One reader case: a JSON text and whether reading must fail.
struct ReadCase {
    const char *name;
    std::function<void(const Json &)> read;
    const char *json;
    bool fails;
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name << ": " << c.json;
}

class RuntimeReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RuntimeReadTest, ReadsOrFails)
{
    const ReadCase &c = GetParam();
    if (c.fails)
        EXPECT_THROW(c.read(parse(c.json)), ReadError);
    else
        EXPECT_NO_THROW(c.read(parse(c.json)));
}

const auto readGroup = [](const Json &j) { (void)Group::fromJson(j); };
const auto readDelay = [](const Json &j) { (void)Delay::fromJson(j); };
const auto readTracker = [](const Json &j) { (void)TrackerInfo::fromJson(j); };
const auto readTraffic = [](const Json &j) { (void)Traffic::fromJson(j); };
const auto readProvider = [](const Json &j) { (void)ExternalProvider::fromJson(j); };
const auto readProxies = [](const Json &j) { (void)ProxiesData::fromJson(j); };
const auto readMetadata = [](const Json &j) { (void)Metadata::fromJson(j); };

const ReadCase kReads[] = {
    {"group minimal", readGroup, R"({"type":"Selector","name":"G"})", false},
    {"group core spelling", readGroup, R"({"type":"url-test","name":"G","all":null})", false},
    {"group unknown type", readGroup, R"({"type":"Direct","name":"G"})", true},
    {"group no name", readGroup, R"({"type":"Selector"})", true},
    {"group member not object", readGroup, R"({"type":"Selector","name":"G","all":["A"]})", true},
    {"group icon not text", readGroup, R"({"type":"Selector","name":"G","icon":1})", true},
    {"delay no url", readDelay, R"({"name":"A"})", true},
    {"delay value text", readDelay, R"({"name":"A","url":"u","value":"12"})", true},
    {"delay value huge", readDelay, R"({"name":"A","url":"u","value":1e300})", true},
    {"tracker bad start", readTracker, R"({"id":"c","start":"yesterday","metadata":{},"chains":[],"rule":"",
                                           "rulePayload":""})", true},
    {"tracker no metadata", readTracker, R"({"id":"c","start":"2024-01-01T00:00:00Z","chains":[],"rule":"",
                                             "rulePayload":""})", true},
    {"tracker chain not text", readTracker, R"({"id":"c","start":"2024-01-01T00:00:00Z","metadata":{},
                                               "chains":[1],"rule":"","rulePayload":""})", true},
    {"tracker upload out of range", readTracker, R"({"id":"c","upload":18446744073709551615,
        "start":"2024-01-01T00:00:00Z","metadata":{},"chains":[],"rule":"","rulePayload":""})", true},
    {"metadata unknown dns mode", readMetadata, R"({"dnsMode":"fakeIp"})", true},
    {"metadata port as number", readMetadata, R"({"sourcePort":80})", true},
    {"metadata empty", readMetadata, R"({})", false},
    {"traffic empty", readTraffic, R"({})", false},
    {"traffic text", readTraffic, R"({"up":"1"})", true},
    {"provider no count", readProvider, R"({"name":"p","type":"Proxy","vehicle-type":"HTTP",
                                            "update-at":"2024-01-01T00:00:00Z"})", true},
    {"provider bad time", readProvider, R"({"name":"p","type":"Proxy","count":1,"vehicle-type":"HTTP",
                                            "update-at":"soon"})", true},
    {"proxies missing all", readProxies, R"({"proxies":{}})", true},
    {"proxies all not text", readProxies, R"({"proxies":{},"all":[1]})", true},
};

INSTANTIATE_TEST_SUITE_P(Readers, RuntimeReadTest, ::testing::ValuesIn(kReads));

TEST(TrackerInfoRead, DefaultsAndValues)
{
    const TrackerInfo info = TrackerInfo::fromJson(parse(kConnection));
    EXPECT_EQ(info.upload, 10);
    EXPECT_EQ(info.download, 20);
    EXPECT_EQ(info.start, QDateTime::fromString(QStringLiteral("2024-05-01T02:00:00.123Z"), Qt::ISODateWithMs));
    EXPECT_EQ(info.start.timeSpec(), Qt::UTC);
    EXPECT_EQ(info.metadata.uid, 1000);
    EXPECT_EQ(info.metadata.dnsMode, DnsMode::fakeIp);
    EXPECT_EQ(info.metadata.sourceIP, QString());
    EXPECT_EQ(info.metadata.destinationGeoIP, QStringList{QStringLiteral("US")});
    EXPECT_EQ(info.downloadSpeed, 5);
    EXPECT_EQ(info.uploadSpeed, std::nullopt);

    const TrackerInfo bare = TrackerInfo::fromJson(parse(R"({"id":"c","start":"2024-01-01T00:00:00Z",
        "metadata":{},"chains":[],"rule":"r","rulePayload":"p"})"));
    EXPECT_EQ(bare.upload, 0);
    EXPECT_EQ(bare.download, 0);
    EXPECT_FALSE(bare.downloadSpeed.has_value());
    EXPECT_FALSE(bare.uploadSpeed.has_value());
    EXPECT_FALSE(bare.metadata.dnsMode.has_value());
}

TEST(TrackerInfoRead, RoundTripKeepsEverything)
{
    const TrackerInfo info = TrackerInfo::fromJson(parse(kConnection));
    const Json written = info;
    EXPECT_EQ(written["start"], Json("2024-05-01T02:00:00.123Z"));
    EXPECT_EQ(written["metadata"]["dnsMode"], Json("fake-ip"));
    EXPECT_TRUE(written["uploadSpeed"].is_null());
    EXPECT_EQ(TrackerInfo::fromJson(written), info);
}

TEST(GroupRead, MembersAndDefaults)
{
    const Group group = Group::fromJson(parse(R"({"type":"URLTest","name":"Auto","now":"A","testUrl":"t",
        "all":[{"name":"A","type":"Shadowsocks"},{"name":"B","type":"Selector","now":"A"}]})"));
    EXPECT_EQ(group.type, GroupType::URLTest);
    ASSERT_EQ(group.all.size(), 2);
    EXPECT_EQ(group.all[1].now, QStringLiteral("A"));
    EXPECT_EQ(group.icon, QString());
    EXPECT_FALSE(group.hidden.has_value());
    const Json written = group;
    EXPECT_EQ(written["type"], Json("url-test"));
    EXPECT_EQ(written["all"][0].dump(), R"({"name":"A","type":"Shadowsocks","now":null})");
    EXPECT_EQ(Group::fromJson(written), group);
}

TEST(GroupSelection, CurrentSelectedName)
{
    struct Case {
        GroupType type;
        std::optional<QString> now;
        QString stored;
        QString expected;
    };
    const Case cases[] = {
        {GroupType::URLTest, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")},
        {GroupType::URLTest, QString(), QStringLiteral("B"), QStringLiteral("B")},
        {GroupType::Fallback, std::nullopt, QStringLiteral("B"), QStringLiteral("B")},
        {GroupType::Selector, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B")},
        {GroupType::Selector, QStringLiteral("A"), QString(), QStringLiteral("A")},
        {GroupType::Selector, std::nullopt, QString(), QString()},
        {GroupType::LoadBalance, QStringLiteral("A"), QString(), QStringLiteral("A")},
    };
    for (const auto &c : cases) {
        Group group;
        group.type = c.type;
        group.now = c.now;
        EXPECT_EQ(GroupExt::getCurrentSelectedName(group, c.stored), c.expected)
            << enumText(c.type) << " now " << c.now.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST(GroupSelection, GetGroupFindsFirstByName)
{
    Group a;
    a.name = QStringLiteral("G");
    a.icon = QStringLiteral("first");
    Group b = a;
    b.icon = QStringLiteral("second");
    const QList<Group> groups{a, b};
    EXPECT_EQ(GroupsExt::getGroup(groups, QStringLiteral("G"))->icon, QStringLiteral("first"));
    EXPECT_FALSE(GroupsExt::getGroup(groups, QStringLiteral("H")).has_value());
}

TEST(DelayOrder, SortsMeasuredThenNoneThenFailed)
{
    QList<DelayState> states{{120, false}, {0, false}, {-1, false}, {35, false}, {-2, false}};
    std::stable_sort(states.begin(), states.end(),
                     [](const DelayState &x, const DelayState &y) { return DelayStateExt::compareTo(x, y) < 0; });
    QList<qint64> order;
    for (const auto &s : states)
        order.append(s.delay);
    EXPECT_EQ(order, (QList<qint64>{35, 120, 0, -2, -1}));

    EXPECT_LT(DelayStateExt::compareTo({50, true}, {50, false}), 0);
    EXPECT_GT(DelayStateExt::compareTo({50, false}, {50, true}), 0);
    EXPECT_EQ(DelayStateExt::compareTo({50, true}, {50, true}), 0);
}

TEST(DelayRead, ValueCutAndWrittenBack)
{
    const Delay delay = Delay::fromJson(parse(R"({"name":"A","url":"u","value":-1.7})"));
    EXPECT_EQ(delay.value, -1);
    const Delay none = Delay::fromJson(parse(R"({"name":"A","url":"u","value":null})"));
    EXPECT_EQ(Json(none).dump(), R"({"name":"A","url":"u","value":null})");
}

TEST(TrafficRead, KeepsNumberKinds)
{
    const Traffic traffic = Traffic::fromJson(parse(R"({"up":1536,"down":0.5})"));
    EXPECT_TRUE(traffic.up.isInteger());
    EXPECT_FALSE(traffic.down.isInteger());
    EXPECT_EQ(Json(traffic).dump(), R"({"up":1536,"down":0.5})");
    EXPECT_EQ(Json(Traffic::fromJson(parse("{}"))).dump(), R"({"up":0,"down":0})");
    EXPECT_EQ(Traffic::fromJson(parse(R"({"up":1,"down":2})")), Traffic::fromJson(parse(R"({"up":1.0,"down":2})")));
}

TEST(TrafficText, SpeedAndSpeedText)
{
    Traffic traffic;
    traffic.up = qint64(1536);
    traffic.down = qint64(0);
    EXPECT_EQ(TrafficExt::speedText(traffic), QStringLiteral("↑ 1.5KB/s   ↓ 0B/s"));
    traffic.down = 0.5;
    EXPECT_EQ(TrafficExt::speed(traffic).toDouble(), 1536.5);
    traffic.down = qint64(1);
    EXPECT_TRUE(TrafficExt::speed(traffic).isInteger());
    EXPECT_EQ(TrafficExt::speed(traffic).toInt(), 1537);
}

TEST(ProviderRead, ReadsCoreFormAndWritesOwnForm)
{
    const ExternalProvider provider = ExternalProvider::fromJson(parse(R"({"name":"P","type":"Proxy","count":3.0,
        "subscription-info":{"Upload":1,"Download":2,"Total":3,"Expire":4},"vehicle-type":"HTTP",
        "update-at":"2024-01-01T00:00:00Z"})"));
    EXPECT_EQ(provider.count, 3);
    EXPECT_FALSE(provider.path.has_value());
    ASSERT_TRUE(provider.subscriptionInfo.has_value());
    EXPECT_EQ(provider.subscriptionInfo->total, 3);
    const Json written = provider;
    EXPECT_EQ(written["subscription-info"].dump(), R"({"upload":1,"download":2,"total":3,"expire":4})");
    EXPECT_EQ(written["update-at"], Json("2024-01-01T00:00:00.000Z"));
    EXPECT_EQ(ExternalProviderExt::updatingKey(provider), QStringLiteral("provider_P"));
}

TEST(ProxiesDataRead, KeepsCoreOrder)
{
    const ProxiesData data = ProxiesData::fromJson(parse(R"({"proxies":{"b":{"type":"Direct"},"a":{}},
                                                             "all":["b","a"]})"));
    EXPECT_EQ(data.proxies.keys(), (QList<QString>{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(data.all, (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(Json(data).dump(), R"({"proxies":{"b":{"type":"Direct"},"a":{}},"all":["b","a"]})");
}

TEST(VisualPosition, SkippedItems)
{
    const QStringList items{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    const QSet<QString> skipB{QStringLiteral("b")};
    EXPECT_EQ(ItemPositionExt::calculateVisualPosition(0, items, skipB), ItemPosition::start);
    EXPECT_EQ(ItemPositionExt::calculateVisualPosition(1, items, skipB), ItemPosition::middle);
    EXPECT_EQ(ItemPositionExt::calculateVisualPosition(2, items, skipB), ItemPosition::middle);
    EXPECT_EQ(ItemPositionExt::calculateVisualPosition(3, items, skipB), ItemPosition::end);
    const QSet<QString> skipABC{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    EXPECT_EQ(ItemPositionExt::calculateVisualPosition(3, items, skipABC), ItemPosition::startAndEnd);
    const QSet<QString> all{items.begin(), items.end()};
    EXPECT_EQ(ItemPositionExt::calculateVisualPosition(0, items, all), ItemPosition::middle);
}

TEST(Equality, CallbacksCompareByIdentity)
{
    const Field::Validator check = [](const QString &s) -> std::optional<QString> {
        return s.isEmpty() ? std::optional<QString>(QStringLiteral("empty")) : std::nullopt;
    };
    const Field::Validator same = [](const QString &s) -> std::optional<QString> {
        return s.isEmpty() ? std::optional<QString>(QStringLiteral("empty")) : std::nullopt;
    };
    const Field a{QStringLiteral("Name"), QString(), check};
    const Field b{QStringLiteral("Name"), QString(), check};
    const Field c{QStringLiteral("Name"), QString(), same};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, c);
    EXPECT_EQ((*a.validator)(QString()), QStringLiteral("empty"));
}

TEST(Equality, RecordsOfTheRuntimeFamily)
{
    const TrackerInfo a = TrackerInfo::fromJson(parse(kConnection));
    TrackerInfo b = a;
    EXPECT_EQ(a, b);
    b.chains = QStringList{QStringLiteral("DIRECT")}; // a distinct list with equal elements
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.metadata.host = QStringLiteral("other");
    EXPECT_NE(a, b);

    ProxiesData p;
    p.proxies.insert(QStringLiteral("a"), Json(1));
    p.proxies.insert(QStringLiteral("b"), Json(2));
    ProxiesData q;
    q.proxies.insert(QStringLiteral("b"), Json(2));
    q.proxies.insert(QStringLiteral("a"), Json(1));
    EXPECT_EQ(p, q);
    EXPECT_EQ(qHash(p), qHash(q));

    CommonMessage m{QStringLiteral("id"), QStringLiteral("hi"), std::chrono::seconds(3), std::nullopt};
    EXPECT_EQ(m.toString(), QStringLiteral("CommonMessage(id: id, text: hi, duration: 0:00:03.000000, actionState: null)"));
}

TEST(LogRead, LevelPayloadAndTime)
{
    const QDateTime now(QDate(2024, 3, 4), QTime(5, 6, 7));
    const Log log = Log::fromJson(parse(R"({"LogLevel":"warning","Payload":"dial failed","dateTime":"x"})"), now);
    EXPECT_EQ(log.logLevel, LogLevel::warning);
    EXPECT_EQ(log.dateTime, QStringLiteral("2024-03-04 05:06:07"));
    EXPECT_EQ(log.toString(),
              QStringLiteral("Log(logLevel: LogLevel.warning, payload: dial failed, dateTime: 2024-03-04 05:06:07)"));
    const Log bare = Log::fromJson(parse("{}"), now);
    EXPECT_EQ(bare.logLevel, LogLevel::info);
    EXPECT_EQ(bare.payload, QString());
    EXPECT_THROW((void)Log::fromJson(parse(R"({"LogLevel":"fatal"})"), now), ReadError);
    EXPECT_THROW((void)Log::fromJson(parse(R"({"Payload":3})"), now), ReadError);
    EXPECT_EQ(Json(log).dump(), R"({"LogLevel":"warning","Payload":"dial failed","dateTime":"2024-03-04 05:06:07"})");
}

} // namespace
