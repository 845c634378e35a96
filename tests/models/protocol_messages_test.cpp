// Messages exchanged with the core: reading replies and events, writing
// requests and request data, and turning replies into results.
#include "models/core_protocol.h"

#include <gtest/gtest.h>

using namespace quorvel::models;

namespace {

Json parse(const char *text)
{
    return Json::parse(text);
}

struct ReplyCase {
    const char *json;
    ActionMethod method;
    std::optional<QString> id;
    ResultType code;
};

class ReplyReadTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyReadTest, Reads)
{
    const ReplyCase &c = GetParam();
    const ActionResult result = ActionResult::fromJson(parse(c.json));
    EXPECT_EQ(result.method, c.method);
    EXPECT_EQ(result.id, c.id);
    EXPECT_EQ(result.code, c.code);
}

const ReplyCase kReplies[] = {
    {R"({"method":"getProxies","data":{},"id":"getProxies#1"})", ActionMethod::getProxies,
     QStringLiteral("getProxies#1"), ResultType::success},
    {R"({"method":"getConfig","data":"bad","id":"x","code":-1})", ActionMethod::getConfig, QStringLiteral("x"),
     ResultType::error},
    {R"({"method":"getConfig","id":"x","code":0})", ActionMethod::getConfig, QStringLiteral("x"),
     ResultType::success},
    {R"({"method":"message","data":{},"id":null,"code":null})", ActionMethod::message, std::nullopt,
     ResultType::success},
    {R"({"method":"getCurrentProfileName","data":null,"id":""})", ActionMethod::getCurrentProfileName,
     QString(), ResultType::success},
};

INSTANTIATE_TEST_SUITE_P(Replies, ReplyReadTest, ::testing::ValuesIn(kReplies));

TEST(ReplyRead, FailsOnBadMethodIdOrCode)
{
    for (const char *text : {
             R"({"data":1,"id":"a"})",                         // no method
             R"({"method":"GetProxies","id":"a"})",            // case differs
             R"({"method":"nope","id":"a"})",                  // unknown
             R"({"method":3,"id":"a"})",                       // not text
             R"({"method":"getProxies","id":5})",              // id not text
             R"({"method":"getProxies","id":"a","code":1})",   // unknown code
             R"({"method":"getProxies","id":"a","code":"0"})", // code as text
             R"(["getProxies"])",                              // not an object
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)ActionResult::fromJson(parse(text)), ReadError);
    }
}

TEST(ReplyRead, KeepsDataUnchecked)
{
    const ActionResult result =
        ActionResult::fromJson(parse(R"({"method":"getTraffic","data":"{\"up\":1}","id":"t"})"));
    EXPECT_EQ(result.data, Json("{\"up\":1}"));
    const ActionResult absent = ActionResult::fromJson(parse(R"({"method":"forceGc","id":"t"})"));
    EXPECT_TRUE(absent.data.is_null());
}

struct ToResultCase {
    const char *json;
    ResultType type;
    Json data;
    const char *message;
};

TEST(ReplyToResult, ByCode)
{
    const ToResultCase cases[] = {
        {R"({"method":"getConfig","id":"a","code":-1,"data":"parse failed"})", ResultType::error, Json(),
         "parse failed"},
        {R"({"method":"getConfig","id":"a","code":-1})", ResultType::error, Json(), "null"},
        {R"({"method":"getConfig","id":"a","code":-1,"data":{"a":[1,"x"]}})", ResultType::error, Json(),
         "{a: [1, x]}"},
        {R"({"method":"getConfig","id":"a","code":0,"data":{"rules":[]}})", ResultType::success,
         parse(R"({"rules":[]})"), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const Result<Json> result = ActionResultExt::toResult(ActionResult::fromJson(parse(c.json)));
        EXPECT_EQ(result.type, c.type);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
        if (c.type == ResultType::success)
            EXPECT_EQ(result.data, std::optional<Json>(c.data));
        else
            EXPECT_FALSE(result.data.has_value());
    }
}

TEST(Events, EmptyIdMarksAnEvent)
{
    const ActionResult withId =
        ActionResult::fromJson(parse(R"({"method":"message","id":"","data":{"type":"loaded","data":"P"}})"));
    ASSERT_TRUE(ActionResultExt::isEvent(withId));
    const auto event = ActionResultExt::event(withId);
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->type, CoreEventType::loaded);
    EXPECT_EQ(event->data, Json("P"));

    const ActionResult noId =
        ActionResult::fromJson(parse(R"({"method":"message","data":{"type":"loaded","data":"P"}})"));
    EXPECT_FALSE(ActionResultExt::isEvent(noId));
    EXPECT_FALSE(ActionResultExt::event(noId).has_value());
}

TEST(Events, FailOnUnknownTypeOrNonObjectData)
{
    for (const char *text : {
             R"({"method":"message","id":"","data":"text"})",
             R"({"method":"message","id":"","data":{"type":"Loaded","data":"P"}})",
             R"({"method":"message","id":"","data":{"data":"P"}})",
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)ActionResultExt::event(ActionResult::fromJson(parse(text))), ReadError);
    }
}

TEST(Writers, KeyOrderAndValues)
{
    Action getProxies;
    getProxies.method = ActionMethod::getProxies;
    getProxies.id = QStringLiteral("getProxies#1");
    EXPECT_EQ(Json(getProxies).dump(), R"({"method":"getProxies","data":null,"id":"getProxies#1"})");

    ActionResult reply;
    reply.method = ActionMethod::getConfig;
    reply.data = Json(2.5);
    reply.code = ResultType::error;
    EXPECT_EQ(Json(reply).dump(), R"({"method":"getConfig","data":2.5,"id":null,"code":-1})");

    CoreEvent event;
    event.type = CoreEventType::geoUpdate;
    event.data = parse(R"({"type":"MMDB","updating":true})");
    EXPECT_EQ(Json(event).dump(), R"({"type":"geoUpdate","data":{"type":"MMDB","updating":true}})");
    EXPECT_EQ(CoreEvent::fromJson(Json(event)), event);
}

TEST(RequestData, InitParamsTravelAsJsonText)
{
    InitParams params;
    params.homeDir = QStringLiteral("/home/u/.local/share/Quorvel");
    params.version = 10;
    const Json object = params;
    EXPECT_EQ(object.dump(), R"({"home-dir":"/home/u/.local/share/Quorvel","version":10})");
    EXPECT_TRUE(object["version"].is_number_integer());

    Action action;
    action.method = ActionMethod::initClash;
    action.data = requestData(params);
    action.id = QStringLiteral("initClash#1");
    EXPECT_EQ(Json(action).dump(),
              R"({"method":"initClash","data":"{\"home-dir\":\"/home/u/.local/share/Quorvel\",\"version\":10}",)"
              R"("id":"initClash#1"})");
}

TEST(RequestData, OtherRecordsUseTheCoresKeys)
{
    SetupParams setup;
    setup.selectedMap.insert(QStringLiteral("b"), QStringLiteral("x"));
    setup.selectedMap.insert(QStringLiteral("a"), QStringLiteral("y"));
    setup.testUrl = QStringLiteral("https://t");
    EXPECT_EQ(Json(setup).dump(), R"({"selected-map":{"b":"x","a":"y"},"test-url":"https://t"})");

    ChangeProxyParams change{QStringLiteral("G"), QStringLiteral("P")};
    EXPECT_EQ(Json(change).dump(), R"({"group-name":"G","proxy-name":"P"})");

    UpdateGeoDataParams geo{QStringLiteral("MMDB"), QStringLiteral("GEOIP.metadb")};
    EXPECT_EQ(Json(geo).dump(), R"({"geo-type":"MMDB","geo-name":"GEOIP.metadb"})");
}

TEST(RequestData, UpdateParamsController)
{
    UpdateParams params;
    EXPECT_EQ(Json(params)["external-controller"], Json(""));
    params.externalController = ExternalControllerStatus::open;
    const Json j = params;
    EXPECT_EQ(j["external-controller"], Json("127.0.0.1:9090"));
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"tun", "mixed-port", "allow-lan", "find-process-mode", "mode",
                                              "log-level", "ipv6", "tcp-concurrent", "external-controller",
                                              "unified-delay"}));
    EXPECT_EQ(j["find-process-mode"], Json("always"));
    EXPECT_EQ(j["log-level"], Json("error"));
}

TEST(RequestData, CopyChangingTunEnableKeepsTheRest)
{
    UpdateParams params;
    params.mixedPort = 7891;
    params.tun.stack = TunStack::gvisor;
    UpdateParams copy = params;
    copy.tun.enable = true;
    EXPECT_NE(copy, params);
    copy.tun.enable = params.tun.enable;
    EXPECT_EQ(copy, params);
}

TEST(Results, FactoriesAndTextForm)
{
    const auto ok = Result<QString>::success(QStringLiteral("1.2.3.4"));
    EXPECT_EQ(ok.type, ResultType::success);
    EXPECT_EQ(ok.message, QString());
    EXPECT_EQ(ok.toString(), QStringLiteral("Result<String>(data: 1.2.3.4, type: ResultType.success, message: )"));
    const auto bad = Result<QString>::error(QStringLiteral("timeout"));
    EXPECT_FALSE(bad.data.has_value());
    EXPECT_EQ(bad.toString(), QStringLiteral("Result<String>(data: null, type: ResultType.error, message: timeout)"));
}

TEST(Results, ListDataComparesDeeply)
{
    const auto a = Result<QStringList>::success({QStringLiteral("x"), QStringLiteral("y")});
    const auto b = Result<QStringList>::success({QStringLiteral("x"), QStringLiteral("y")});
    const auto c = Result<QStringList>::success({QStringLiteral("y"), QStringLiteral("x")});
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, c);
}

TEST(Equality, JsonDataComparesObjectsWithoutKeyOrder)
{
    Action a;
    a.data = parse(R"({"x":1,"y":[1,2]})");
    Action b = a;
    b.data = parse(R"({"y":[1,2],"x":1.0})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.data = parse(R"({"y":[2,1],"x":1})");
    EXPECT_NE(a, b);
}

TEST(TextForm, ActionListsFieldsInOrder)
{
    Action a;
    a.method = ActionMethod::getProxies;
    a.id = QStringLiteral("i");
    EXPECT_TRUE(a.toString().startsWith(QStringLiteral("Action(method: ActionMethod.getProxies, data: ")));
    EXPECT_TRUE(a.toString().endsWith(QStringLiteral(", id: i)")));
}

} // namespace
