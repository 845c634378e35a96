// The core service against the stand-in core with scripted faults: late, missing,
// duplicate and malformed replies, oversized frames, crash events and early exits.
#include "standin_fixture.h"

#include <gtest/gtest.h>

using namespace quorvel::core;
using namespace quorvel::core::testing;

namespace {

struct FaultCase
{
    const char *name;
    const char *faults;
    std::function<void(StandinFixture &, FakeTimerSource &, LogRecorder &)> check;
};

void stopCore(StandinFixture &f, FakeTimerSource &timers)
{
    auto stop = launch(f.service->shutdown(false));
    timers.advance(Millis(400'000));
    spinUntil([&] { return stop->done; });
}

TEST(StandinFaults, ServiceCopesWithEachFault)
{
    const std::vector<FaultCase> cases{
        {"late reply after the time-out completes a stale entry, then clean-up", "late=getIsInit:150",
         [](StandinFixture &f, FakeTimerSource &timers, LogRecorder &) {
             auto call = launch(f.service->callInvoke(ActionMethod::getIsInit, std::nullopt, Millis(1000)));
             timers.advance(Millis(1000));
             ASSERT_TRUE(call->done);
             EXPECT_FALSE(call->value->has_value());
             EXPECT_EQ(f.service->pendingCount(), 1u);
             const int before = f.handled;
             ASSERT_TRUE(spinUntil([&] { return f.handled > before; }));
             EXPECT_EQ(f.service->pendingCount(), 1u);
             timers.advance(Millis(300));
             EXPECT_EQ(f.service->pendingCount(), 0u);
         }},
        {"late reply within the time-out is delivered", "late=getIsInit:50",
         [](StandinFixture &f, FakeTimerSource &, LogRecorder &) {
             auto call = launch(f.controller->isInit());
             ASSERT_TRUE(spinUntil([&] { return call->done; }));
             EXPECT_EQ(call->value, false);
         }},
        {"no reply ends at the time-out", "noreply=getIsInit",
         [](StandinFixture &f, FakeTimerSource &timers, LogRecorder &) {
             auto silent = launch(f.service->callInvoke(ActionMethod::getIsInit, std::nullopt, Millis(2000)));
             auto answered = launch(f.controller->requestGc());
             ASSERT_TRUE(spinUntil([&] { return answered->done; }));
             EXPECT_FALSE(silent->done);
             timers.advance(Millis(2000));
             ASSERT_TRUE(silent->done);
             EXPECT_FALSE(silent->value->has_value());
         }},
        {"duplicate reply: the caller gets the first", "duplicate=changeProxy",
         [](StandinFixture &f, FakeTimerSource &, LogRecorder &) {
             auto call = launch(f.controller->changeProxy({"G", "p"}));
             ASSERT_TRUE(spinUntil([&] { return call->done && f.handled >= 2; }));
             ASSERT_TRUE(call->value);
             EXPECT_EQ(*call->value, QStringLiteral("group G not found"));
         }},
        {"bad code is dropped", "badcode=getMemory",
         [](StandinFixture &f, FakeTimerSource &timers, LogRecorder &logs) {
             auto call = launch(f.controller->getMemory());
             ASSERT_TRUE(spinUntil([&] { return f.handled >= 1; }));
             EXPECT_TRUE(logs.has(LogLevel::error, "Failed to parse transport data"));
             EXPECT_FALSE(call->done);
             timers.advance(Millis(180'000));
             EXPECT_EQ(call->value, 0);
         }},
        {"wrong data type fails the call", "wrongtype=getIsInit",
         [](StandinFixture &f, FakeTimerSource &, LogRecorder &) {
             auto call = launch(f.controller->isInit());
             ASSERT_TRUE(spinUntil([&] { return call->done; }));
             EXPECT_TRUE(call->error);
         }},
        {"invalid UTF-8 is dropped", "badutf8=getMemory",
         [](StandinFixture &f, FakeTimerSource &timers, LogRecorder &logs) {
             auto call = launch(f.controller->getMemory());
             ASSERT_TRUE(spinUntil([&] { return f.handled >= 1; }));
             EXPECT_TRUE(logs.has(LogLevel::error, "Failed to parse transport data: message is not valid UTF-8"));
             timers.advance(Millis(180'000));
             EXPECT_EQ(call->value, 0);
         }},
        {"oversized frame drops the connection", "oversize=getMemory",
         [](StandinFixture &f, FakeTimerSource &, LogRecorder &logs) {
             auto call = launch(f.controller->getMemory());
             ASSERT_TRUE(spinUntil([&] { return f.eventLog.has("crash:core done"); }));
             EXPECT_TRUE(logs.has(LogLevel::error, "exceeds the limit"));
             EXPECT_FALSE(f.service->isConnected());
             EXPECT_FALSE(call->done);
         }},
        {"crash event reaches the listeners and the reply still comes", "crashevent=getIsInit",
         [](StandinFixture &f, FakeTimerSource &, LogRecorder &) {
             auto call = launch(f.controller->isInit());
             ASSERT_TRUE(spinUntil([&] { return call->done && !f.eventLog.seen.isEmpty(); }));
             EXPECT_EQ(f.eventLog.seen, QStringList{"crash:stand-in crash requested by a fault"});
             EXPECT_EQ(call->value, false);
         }},
        {"exit after two requests ends the connection", "exitafter=2",
         [](StandinFixture &f, FakeTimerSource &, LogRecorder &) {
             auto first = launch(f.controller->isInit());
             auto second = launch(f.controller->isInit());
             ASSERT_TRUE(spinUntil([&] { return first->done && second->done; }));
             ASSERT_TRUE(spinUntil([&] { return f.eventLog.has("crash:core done"); }));
             EXPECT_FALSE(f.service->isConnected());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeTimerSource timers;
        LogRecorder logs;
        StandinFixture f(timers, QString::fromLatin1(c.faults));
        ASSERT_TRUE(f.startCore());
        c.check(f, timers, logs);
        stopCore(f, timers);
    }
}

TEST(StandinFaults, CoreThatExitsBeforeConnectingIsAFailure)
{
    FakeTimerSource timers;
    LogRecorder logs;
    StandinFixture f(timers, QStringLiteral("exitbeforeconnect"));
    auto start = launch(f.service->start());
    ASSERT_TRUE(spinUntil([&] { return start->done; }));
    EXPECT_EQ(errorText(*start), "The core exited with code 3 before it connected");
    EXPECT_FALSE(f.service->isConnected());
    EXPECT_FALSE(f.service->hasProcess());
    EXPECT_TRUE(logs.has(LogLevel::error, "Failed to start core process"));
}

TEST(StandinFaults, CoreThatNeverConnectsIsAFailureAfterTheStartWait)
{
    FakeTimerSource timers;
    LogRecorder logs;
    StandinFixture f(timers, QStringLiteral("stallbeforeconnect"));
    auto start = launch(f.service->start());
    ASSERT_TRUE(f.service->hasProcess());
    timers.advance(f.service->options().startWait);
    ASSERT_TRUE(spinUntil([&] { return start->done; }));
    EXPECT_EQ(errorText(*start), "The core did not connect within 15 s");
    EXPECT_FALSE(f.service->isConnected());
    EXPECT_FALSE(f.service->hasProcess());
}

} // namespace

namespace {

// Every method the client sends, answered with the JSON type the client reads.
TEST(StandinProtocol, AnswersEveryMethodWithItsType)
{
    FakeTimerSource timers;
    StandinFixture f(timers, QString());
    ASSERT_TRUE(f.startCore());
    const QString home = f.home();
    QDir().mkpath(home);
    QFile profile(QDir(home).filePath(QStringLiteral("config.yaml")));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write("mixed-port: 0\nproxies:\n  - {name: a, type: ss, server: 127.0.0.1, port: 1}\n"
                  "proxy-groups:\n  - {name: G, type: select, proxies: [a]}\nrules: [MATCH,DIRECT]\n");
    profile.close();
    auto text = [](const json &v) { return v.is_string(); };
    auto boolean = [](const json &v) { return v.is_boolean(); };
    auto textOf = [](std::function<bool(const json &)> inner) {
        return [inner](const json &v) { return v.is_string() && inner(json::parse(v.get<std::string>())); };
    };
    auto quoted = [](const json &object) { return json(object.dump()); };
    const std::string configPath = QDir(home).filePath(QStringLiteral("config.yaml")).toStdString();
    struct Case
    {
        ActionMethod method;
        json data;
        std::function<bool(const json &)> type;
    };
    const std::vector<Case> cases{
        {ActionMethod::initClash, quoted({{"home-dir", home.toStdString()}, {"version", 10}}), boolean},
        {ActionMethod::getIsInit, json(), boolean},
        {ActionMethod::forceGc, json(), boolean},
        {ActionMethod::validateConfig, json(configPath), text},
        {ActionMethod::updateConfig, quoted({{"mixed-port", 0}, {"mode", "rule"}}), text},
        {ActionMethod::getConfig, json(configPath), [](const json &v) { return v.is_object() && v.contains("rule"); }},
        {ActionMethod::setupConfig, quoted({{"selected-map", json::object()}, {"test-url", "http://t"}}),
         [](const json &v) { return v == json(""); }},
        {ActionMethod::getProxies, json(),
         [](const json &v) { return v.is_object() && v["proxies"].is_object() && v["all"].is_array() && v["proxies"]["G"]["hidden"] == false; }},
        {ActionMethod::changeProxy, quoted({{"group-name", "G"}, {"proxy-name", "a"}}), [](const json &v) { return v == json(""); }},
        {ActionMethod::getTraffic, json(false), textOf([](const json &t) { return t["up"].is_number() && t["down"].is_number(); })},
        {ActionMethod::getTotalTraffic, json(false), textOf([](const json &t) { return t["up"].is_number() && t["down"].is_number(); })},
        {ActionMethod::resetTraffic, json(), boolean},
        {ActionMethod::asyncTestDelay, quoted({{"proxy-name", "a"}, {"timeout", 5000}, {"test-url", "http://t"}}),
         textOf([](const json &d) { return d["name"] == "a" && d["url"] == "http://t" && d["value"].is_number_integer(); })},
        {ActionMethod::getConnections, json(), textOf([](const json &c) { return c["connections"].is_array(); })},
        {ActionMethod::closeConnections, json(), boolean},
        {ActionMethod::resetConnections, json(), boolean},
        {ActionMethod::closeConnection, json("none"), boolean},
        {ActionMethod::getExternalProviders, json(), textOf([](const json &l) { return l.is_array(); })},
        {ActionMethod::getExternalProvider, json("none"), [](const json &v) { return v == json(""); }},
        {ActionMethod::updateGeoData, quoted({{"geo-type", "GEOIP"}, {"geo-name", "GEOIP.dat"}}), text},
        {ActionMethod::updateExternalProvider, json("none"), text},
        {ActionMethod::sideLoadExternalProvider, quoted({{"providerName", "none"}, {"data", ""}}), text},
        {ActionMethod::startLog, json(), boolean},
        {ActionMethod::stopLog, json(), boolean},
        {ActionMethod::startListener, json(), boolean},
        {ActionMethod::stopListener, json(), boolean},
        {ActionMethod::getMemory, json(),
         [](const json &v) { return v.is_string() && !v.get<std::string>().empty() && QString::fromStdString(v.get<std::string>()).toLongLong() > 0; }},
        {ActionMethod::deleteFile, json(QDir(home).filePath(QStringLiteral("gone.txt")).toStdString()), [](const json &v) { return v == json(""); }},
        {ActionMethod::crash, json(), boolean},
    };
    EXPECT_EQ(cases.size(), 29u);
    for (const auto &c : cases) {
        const std::string name = methodName(c.method);
        auto call = launch(f.service->callInvoke(c.method, c.data));
        ASSERT_TRUE(spinUntil([&] { return call->done; })) << name;
        ASSERT_TRUE(call->value && call->value->has_value()) << name;
        const CoreReply &reply = **call->value;
        EXPECT_EQ(reply.method, c.method) << name;
        EXPECT_EQ(reply.code, quorvel::models::ResultType::success) << name;
        EXPECT_TRUE(c.type(reply.data)) << name << ": " << reply.data.dump();
    }
    ASSERT_TRUE(spinUntil([&] { return f.eventLog.has("crash:core done"); }));
    auto stop = launch(f.service->shutdown(false));
    timers.advance(Millis(400'000));
}

// The stand-in takes requests of the plain shape apart without the general parser
// and reads every other one in full: each is answered or refused as before.
TEST(StandinProtocol, ReadsRequestsOfEveryShape)
{
    FakeTimerSource timers;
    StandinFixture f(timers, QString());
    ASSERT_TRUE(f.startCore());
    struct Case
    {
        const char *text;
        bool answered;
    };
    const std::vector<Case> cases{
        {R"({"method":"getIsInit","data":null,"id":"raw#1"})", true},
        {R"( {"id" : "raw#2", "method":"forceGc"} )", true},
        {R"({"method":"getTraffic","data":false,"id":"raw#3"})", true},
        {R"({"method":"closeConnection","data":"none","id":"raw#4"})", true},
        {R"({"method":"closeConnection","data":"n\u006fne","id":"raw#5"})", true},
        {R"({"method":"getIsInit","data":{"a":[1]},"id":"raw#6"})", true},
        {R"({"method":"getIsInit","data":null,"id":7})", true},
        {R"({"method":"getIsInit","data":null,"id":"raw#8","extra":true})", true},
        {R"({"method":"getIsInit","data":null,"id":"raw#9","extra":tru})", false},
        {R"({"data":null,"id":"raw#10"})", false},
        {R"({"method":"getIsInit","data":null,"id":"raw#11"} x)", false},
        {R"({"method":"getIsInit","method":7,"id":"raw#12"})", false},
    };
    for (const auto &c : cases) {
        const int before = f.handled;
        f.service->sendMessage(QString::fromUtf8(c.text));
        // Replies come in order: once this one is in, the raw request's is too.
        auto call = launch(f.service->callInvoke(ActionMethod::getIsInit, std::nullopt));
        ASSERT_TRUE(spinUntil([&] { return call->done; })) << c.text;
        ASSERT_TRUE(call->value && call->value->has_value()) << c.text;
        EXPECT_EQ(f.handled - before, c.answered ? 2 : 1) << c.text;
    }
    auto stop = launch(f.service->shutdown(false));
    timers.advance(Millis(400'000));
}

} // namespace
