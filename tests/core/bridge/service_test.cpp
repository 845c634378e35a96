// The core service over a scripted bridge: request/reply matching by id, time-outs
// and the clean-up of late replies, events routed by the empty id, malformed and
// duplicate replies, shutdown, and the user-facing error texts.
#include "bridge_test_support.h"

#include "common/completion.h"
#include "core/bridge/core_service.h"
#include "core/bridge/friendly_error.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace quorvel::core;
using namespace quorvel::core::testing;

namespace {

struct ServiceFixture
{
    FakeCorelink api;
    FakeTimerSource timers;
    CoreEventManager events;
    std::unique_ptr<CoreService> service;
    EventLog recorder;
    LogRecorder logs;

    ServiceFixture()
    {
        CoreServiceOptions options;
        options.pipeName = QStringLiteral("service-test");
        options.corePath = QStringLiteral("/nonexistent/QuorvelCore");
        service = std::make_unique<CoreService>(api, events, options, timers);
        events.addListener(&recorder);
        api.frame(FrameKind::ready);
    }
    ~ServiceFixture()
    {
        // Release whatever still waits so no coroutine outlives the test.
        auto done = launch(service->shutdown(false));
        timers.advance(Millis(400'000));
    }
    void connect() { api.frame(FrameKind::connected); }
    json lastRequest() const { return json::parse(api.sent.back().toStdString()); }
    void reply(const json &message) { api.frame(FrameKind::data, QByteArray::fromStdString(message.dump())); }
    void replyTo(const json &request, json data, std::optional<int> code = std::nullopt)
    {
        json message = json::object();
        message["method"] = request["method"];
        message["data"] = std::move(data);
        message["id"] = request["id"];
        if (code)
            message["code"] = *code;
        reply(message);
    }
};

TEST(CoreService, RequestCarriesMethodDataAndAnIdMadeFromTheMethod)
{
    ServiceFixture f;
    f.connect();
    auto call = launch(f.service->callInvoke(ActionMethod::getProxies, std::nullopt));
    ASSERT_EQ(f.api.sent.size(), 1u);
    const json request = f.lastRequest();
    std::vector<std::string> keys;
    for (auto it = request.begin(); it != request.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"method", "data", "id"}));
    EXPECT_EQ(request["method"], "getProxies");
    EXPECT_TRUE(request["data"].is_null());
    const std::string id = request["id"];
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^getProxies#\\d{16}[a-z]{8}$")).match(QString::fromStdString(id)).hasMatch())
        << id;
    f.replyTo(request, json::object());
    ASSERT_TRUE(call->done);
}

TEST(CoreService, RepliesAreMatchedByIdWhateverTheirOrder)
{
    ServiceFixture f;
    f.connect();
    auto first = launch(f.service->callInvoke(ActionMethod::getMemory, std::nullopt));
    const json r1 = f.lastRequest();
    auto second = launch(f.service->callInvoke(ActionMethod::getMemory, std::nullopt));
    const json r2 = f.lastRequest();
    ASSERT_NE(r1["id"], r2["id"]);
    f.replyTo(r2, "two");
    EXPECT_FALSE(first->done);
    ASSERT_TRUE(second->done);
    f.replyTo(r1, "one");
    ASSERT_TRUE(first->done);
    EXPECT_EQ((*first->value)->data, json("one"));
    EXPECT_EQ((*second->value)->data, json("two"));
}

TEST(CoreService, IncomingMessagesTable)
{
    struct Case
    {
        const char *name;
        // builds the message from the pending request (null: no message)
        std::function<QByteArray(const json &request)> message;
        bool completes;
        std::optional<json> data;
        std::optional<QString> event;
        bool parseFailure;
    };
    auto dump = [](json j) { return QByteArray::fromStdString(j.dump()); };
    auto with = [dump](const json &request, std::initializer_list<std::pair<const char *, json>> fields) {
        json m = json::object();
        m["method"] = request["method"];
        m["id"] = request["id"];
        for (const auto &[k, v] : fields)
            m[k] = v;
        return dump(m);
    };
    const std::vector<Case> cases{
        {"reply without code is a success", [&](const json &r) { return with(r, {{"data", "ok"}}); }, true, json("ok"),
         std::nullopt, false},
        {"reply with code -1 still reaches the caller", [&](const json &r) { return with(r, {{"data", "bad"}, {"code", -1}}); },
         true, json("bad"), std::nullopt, false},
        {"code 5 is dropped", [&](const json &r) { return with(r, {{"data", "x"}, {"code", 5}}); }, false, std::nullopt,
         std::nullopt, true},
        {"unknown method is dropped",
         [&](const json &r) { return dump({{"method", "GetMemory"}, {"data", "x"}, {"id", r["id"]}}); }, false,
         std::nullopt, std::nullopt, true},
        {"numeric id is dropped", [&](const json &) { return dump({{"method", "getMemory"}, {"data", "x"}, {"id", 7}}); },
         false, std::nullopt, std::nullopt, true},
        {"invalid UTF-8 is dropped", [&](const json &r) { return with(r, {{"data", "BAD"}}).replace("BAD", "\xc3\x28"); },
         false, std::nullopt, std::nullopt, true},
        {"not JSON is dropped", [&](const json &) { return QByteArray("{not json"); }, false, std::nullopt,
         std::nullopt, true},
        {"a list is dropped", [&](const json &) { return QByteArray("[1,2]"); }, false, std::nullopt, std::nullopt, true},
        {"white space around the object is fine", [&](const json &r) { return "  \n" + with(r, {{"data", "ws"}}) + " \t"; },
         true, json("ws"), std::nullopt, false},
        {"unknown id is ignored", [&](const json &r) { return dump({{"method", r["method"]}, {"data", "x"}, {"id", "other#1"}}); },
         false, std::nullopt, std::nullopt, false},
        {"empty id is an event, whatever the method",
         [&](const json &r) {
             return dump({{"method", r["method"]}, {"data", {{"type", "loaded"}, {"data", "prov"}}}, {"id", ""}});
         },
         false, std::nullopt, QStringLiteral("loaded:prov"), false},
        {"absent id is neither reply nor event",
         [&](const json &r) { return dump({{"method", r["method"]}, {"data", {{"type", "loaded"}, {"data", "prov"}}}}); },
         false, std::nullopt, std::nullopt, false},
        {"event with unknown type is dropped",
         [&](const json &r) { return dump({{"method", r["method"]}, {"data", {{"type", "Log"}, {"data", {}}}}, {"id", ""}}); },
         false, std::nullopt, std::nullopt, true},
    };
    for (const auto &c : cases) {
        ServiceFixture f;
        f.connect();
        auto call = launch(f.service->callInvoke(ActionMethod::getMemory, std::nullopt));
        const json request = f.lastRequest();
        f.api.frame(FrameKind::data, c.message(request));
        spinUntil([&] { return f.events.queued() == 0; }, 2000);
        EXPECT_EQ(call->done, c.completes) << c.name;
        if (c.completes && call->done) {
            EXPECT_EQ((*call->value)->data, *c.data) << c.name;
        }
        EXPECT_EQ(f.logs.has(LogLevel::error, "Failed to parse transport data"), c.parseFailure) << c.name;
        if (c.event) {
            EXPECT_EQ(f.recorder.seen, QStringList{*c.event}) << c.name;
        } else {
            EXPECT_TRUE(f.recorder.seen.isEmpty()) << c.name;
        }
        EXPECT_EQ(f.service->pendingCount(), 1u) << c.name;
    }
}

TEST(CoreService, DuplicateReplyGivesTheCallerTheFirst)
{
    ServiceFixture f;
    f.connect();
    auto call = launch(f.service->callInvoke(ActionMethod::changeProxy, json("x")));
    const json request = f.lastRequest();
    f.replyTo(request, "");
    f.replyTo(request, "second");
    ASSERT_TRUE(call->done);
    EXPECT_EQ((*call->value)->data, json(""));
}

TEST(CoreService, TimeOutThenLateReplyThenCleanUp)
{
    ServiceFixture f;
    f.connect();
    auto call = launch(f.service->callInvoke(ActionMethod::getIsInit, std::nullopt, Millis(1000)));
    const json request = f.lastRequest();
    f.timers.advance(Millis(999));
    EXPECT_FALSE(call->done);
    f.timers.advance(Millis(1));
    ASSERT_TRUE(call->done);
    EXPECT_FALSE(call->value->has_value());
    EXPECT_EQ(f.service->pendingCount(), 1u);

    // Within the clean-up delay: completes the stale entry and reaches nobody.
    f.replyTo(request, true);
    EXPECT_EQ(f.service->pendingCount(), 1u);
    f.timers.advance(Millis(300));
    EXPECT_EQ(f.service->pendingCount(), 0u);
    // After the clean-up: no entry, ignored.
    f.replyTo(request, true);
    EXPECT_EQ(f.service->pendingCount(), 0u);
    EXPECT_FALSE(f.logs.has(LogLevel::error, "Failed to parse"));
}

TEST(CoreService, EntryOutlivesAnAnsweredCallByTheCleanUpDelay)
{
    ServiceFixture f;
    f.connect();
    auto call = launch(f.service->callInvoke(ActionMethod::getIsInit, std::nullopt, Millis(1000)));
    f.timers.advance(Millis(200));
    f.replyTo(f.lastRequest(), true);
    ASSERT_TRUE(call->done);
    EXPECT_EQ(f.service->pendingCount(), 1u);
    // Only the clean-up timer is left: the time-out went with the answer.
    EXPECT_EQ(f.timers.pending(), 1u);
    f.timers.advance(Millis(299));
    EXPECT_EQ(f.service->pendingCount(), 1u);
    f.timers.advance(Millis(1));
    EXPECT_EQ(f.service->pendingCount(), 0u);
    EXPECT_EQ(f.timers.pending(), 0u);
}

TEST(CoreService, AnsweredEntriesShareOneSweepAndEachOutlivesTheDelay)
{
    ServiceFixture f;
    f.connect();
    auto first = launch(f.service->callInvoke(ActionMethod::getIsInit, std::nullopt, Millis(1000)));
    f.replyTo(f.lastRequest(), true);
    ASSERT_TRUE(first->done);
    f.timers.advance(Millis(100));
    // Answered while the first sweep runs: many entries, still one timer.
    std::vector<decltype(first)> later;
    for (int i = 0; i < 20; ++i) {
        later.push_back(launch(f.service->callInvoke(ActionMethod::getIsInit, std::nullopt, Millis(1000))));
        f.replyTo(f.lastRequest(), true);
        ASSERT_TRUE(later.back()->done);
    }
    EXPECT_EQ(f.service->pendingCount(), 21u);
    EXPECT_EQ(f.timers.pending(), 1u);
    f.timers.advance(Millis(199));
    EXPECT_EQ(f.service->pendingCount(), 21u);
    f.timers.advance(Millis(1));
    // At 300 ms only the first has waited the delay.
    EXPECT_EQ(f.service->pendingCount(), 20u);
    EXPECT_EQ(f.timers.pending(), 1u);
    // The others were answered at 100 ms: kept until 400 ms at least, and gone
    // within one and a half delays.
    f.timers.advance(Millis(99));
    EXPECT_EQ(f.service->pendingCount(), 20u);
    f.timers.advance(Millis(51));
    EXPECT_EQ(f.service->pendingCount(), 0u);
    EXPECT_EQ(f.timers.pending(), 0u);
    // A late reply to a swept entry reaches nobody and breaks nothing.
    f.replyTo(f.lastRequest(), true);
    EXPECT_EQ(f.service->pendingCount(), 0u);
}

TEST(CoreService, NoConnectionWithinTheWaitSendsNothing)
{
    ServiceFixture f;
    auto call = launch(f.service->callInvoke(ActionMethod::getIsInit, std::nullopt));
    f.timers.advance(Millis(9'999));
    EXPECT_FALSE(call->done);
    f.timers.advance(Millis(1));
    ASSERT_TRUE(call->done);
    EXPECT_FALSE(call->value->has_value());
    EXPECT_TRUE(f.api.sent.empty());
    EXPECT_TRUE(f.logs.has(LogLevel::error, "Invoke pre getIsInit timeout"));
    f.connect();
    EXPECT_TRUE(f.api.sent.empty());
}

TEST(CoreService, ConnectionArrivingDuringTheWaitLetsTheCallThrough)
{
    ServiceFixture f;
    auto call = launch(f.service->callInvoke(ActionMethod::getIsInit, std::nullopt));
    f.timers.advance(Millis(5'000));
    f.connect();
    ASSERT_EQ(f.api.sent.size(), 1u);
    f.replyTo(f.lastRequest(), true);
    ASSERT_TRUE(call->done);
    EXPECT_EQ((*call->value)->data, json(true));
}

TEST(CoreService, ShutdownReleasesEveryWaitingCallAndDoesNotWait)
{
    ServiceFixture f;
    f.connect();
    std::vector<std::shared_ptr<Outcome<std::optional<CoreReply>>>> calls;
    for (int i = 0; i < 3; ++i)
        calls.push_back(launch(f.service->callInvoke(ActionMethod::getIsInit, std::nullopt)));
    auto shutdown = launch(f.service->shutdown(false));
    ASSERT_TRUE(shutdown->done);
    EXPECT_EQ(shutdown->value, std::optional<bool>(true));
    for (const auto &call : calls) {
        ASSERT_TRUE(call->done);
        EXPECT_FALSE(call->value->has_value());
    }
    EXPECT_FALSE(f.service->isConnected());
}

TEST(CoreService, ShutdownWithWaitEndsAtTheDisconnectionOrItsTimeLimit)
{
    for (const bool disconnectArrives : {true, false}) {
        ServiceFixture f;
        f.connect();
        auto shutdown = launch(f.service->shutdown(true));
        EXPECT_FALSE(shutdown->done);
        if (disconnectArrives)
            f.api.frame(FrameKind::disconnected);
        else
            f.timers.advance(f.service->options().exitWait);
        ASSERT_TRUE(shutdown->done) << disconnectArrives;
        EXPECT_EQ(shutdown->value, std::optional<bool>(true));
    }
}

TEST(CoreService, DisconnectionAlwaysProducesTheCoreDoneCrashEvent)
{
    ServiceFixture f;
    f.connect();
    auto shutdown = launch(f.service->shutdown(false));
    f.api.frame(FrameKind::disconnected);
    ASSERT_TRUE(spinUntil([&] { return !f.recorder.seen.isEmpty(); }, 5000));
    EXPECT_EQ(f.recorder.seen, QStringList{QStringLiteral("crash:core done")});
}

TEST(CoreService, CoreThatCannotBeStartedIsAFailure)
{
    ServiceFixture f;
    auto start = launch(f.service->start());
    ASSERT_TRUE(spinUntil([&] { return start->done; }, 10000));
    EXPECT_TRUE(start->error);
    EXPECT_FALSE(errorText(*start).empty());
    EXPECT_FALSE(f.service->isConnected());
    EXPECT_FALSE(f.service->hasProcess());
    EXPECT_TRUE(f.logs.has(LogLevel::error, "Failed to start core process"));
    ASSERT_TRUE(spinUntil([&] { return !f.recorder.seen.isEmpty(); }, 5000));
    EXPECT_EQ(f.recorder.seen, QStringList{QStringLiteral("crash:core done")});

    auto preload = launch(f.service->preload());
    ASSERT_TRUE(spinUntil([&] { return preload->done; }, 10000));
    EXPECT_TRUE(preload->error);
}

TEST(CoreService, DestructorEndsWaitingCallsWithoutResumingThemInside)
{
    // One call waits for its reply, one for the connection that never comes (its
    // wait is tied to the service); both end with no reply once the service is gone.
    for (const bool connected : {true, false}) {
        ServiceFixture f;
        if (connected)
            f.connect();
        auto call = launch(f.service->callInvoke(ActionMethod::getIsInit, std::nullopt));
        ASSERT_FALSE(call->done) << connected;
        f.service.reset();
        // Nothing of the caller ran inside the destructor.
        EXPECT_FALSE(call->done) << connected;
        runPostedWork();
        ASSERT_TRUE(call->done) << connected;
        EXPECT_FALSE(call->error) << connected;
        EXPECT_FALSE(call->value->has_value()) << connected;
        // A late time-out finds nothing to do.
        f.timers.advance(Millis(400'000));
        f.service = std::make_unique<CoreService>(f.api, f.events, CoreServiceOptions{}, f.timers);
    }
}

/// A helper whose stop requests stay on their way until the test answers them,
/// or until settle() cancels them, as the platform's client does.
class StallingHelper final : public CoreHelperClient
{
public:
    explicit StallingHelper(const FakeCorelink &api) : m_api(api) {}
    QCoro::Task<bool> checkIsAdmin() override { co_return false; }
    QCoro::Task<bool> startCoreByHelper(QString) override { co_return false; }
    QCoro::Task<void> stopCoreByHelper() override
    {
        ++inFlight;
        quorvel::common::Completion<bool> answer;
        answers.push_back(answer);
        auto answered = answer.wait();
        co_await answered;
        if (--inFlight == 0)
            m_idle.complete(true);
    }
    QCoro::Task<void> settle(Millis grace) override
    {
        settles.push_back(grace);
        transportClosedAtSettle = m_api.stops > 0;
        if (inFlight == 0)
            co_return;
        for (auto &answer : answers)
            answer.cancel();
        auto idle = m_idle.wait();
        co_await idle;
    }

    int inFlight = 0;
    std::vector<quorvel::common::Completion<bool>> answers;
    std::vector<Millis> settles;
    bool transportClosedAtSettle = false;

private:
    const FakeCorelink &m_api;
    quorvel::common::Completion<bool> m_idle;
};

// The exit's own stop request is answered; one that a disconnection started
// while the exit ran is still on its way. The exit closes the transport (no
// further disconnection can start another), settles the helper with its grace,
// and ends only once that request has ended too.
TEST(CoreService, TheExitSettlesStopRequestsStillOnTheirWay)
{
    ServiceFixture f;
    StallingHelper helper(f.api);
    f.service->setHelper(&helper);
    // The fixture's own shutdown at its end must not reach this helper.
    const auto unset = qScopeGuard([&] { f.service->setHelper(nullptr); });
    f.connect();
    auto exit = launch(f.service->destroy());
    ASSERT_EQ(helper.answers.size(), 1u);
    auto crashStop = launch(f.service->shutdown(false));
    ASSERT_EQ(helper.answers.size(), 2u);

    helper.answers[0].complete(true);
    runPostedWork();
    ASSERT_TRUE(spinUntil([&] { return exit->done; }, 5000));
    EXPECT_EQ(helper.settles, std::vector<Millis>{f.service->options().helperGrace});
    EXPECT_TRUE(helper.transportClosedAtSettle);
    EXPECT_EQ(helper.inFlight, 0);
    EXPECT_TRUE(crashStop->done) << "a stop request outlived the exit";
}

TEST(CoreService, StartWhoseServiceGoesAwayFailsInsteadOfHanging)
{
    ServiceFixture f;
    CoreServiceOptions options;
    // A "core" that neither connects nor exits: sleep, given the pipe name "infinity".
    options.corePath = QStringLiteral("/bin/sleep");
    options.pipeName = QStringLiteral("infinity");
    auto service = std::make_unique<CoreService>(f.api, f.events, options, f.timers);
    auto start = launch(service->start());
    ASSERT_FALSE(start->done);
    service.reset();
    ASSERT_TRUE(spinUntil([&] { return start->done; }, 5000));
    EXPECT_NE(errorText(*start).find("ended before the core connected"), std::string::npos) << errorText(*start);
}

TEST(CoreService, RequestTimeOutOnTheRealTimersIsNeverEarly)
{
    FakeCorelink api;
    CoreEventManager events;
    CoreServiceOptions options;
    options.pipeName = QStringLiteral("service-test-precise");
    options.cleanupDelay = Millis(0);
    CoreService service(api, events, options);
    api.frame(FrameKind::connected);
    QElapsedTimer clock;
    clock.start();
    auto call = launch(service.callInvoke(ActionMethod::getIsInit, std::nullopt, Millis(400)));
    ASSERT_TRUE(spinUntil([&] { return call->done; }, 10000));
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_FALSE(call->value->has_value());
}

TEST(CoreService, LargeRepliesAreReadInAWorkerWithTheirErrors)
{
    ServiceFixture f;
    CoreServiceOptions options;
    options.pipeName = QStringLiteral("service-test-large");
    options.backgroundDecodeSize = 200;
    f.service = std::make_unique<CoreService>(f.api, f.events, options, f.timers);
    f.connect();
    auto big = launch(f.service->callInvoke(ActionMethod::getProxies, std::nullopt));
    const json bigRequest = f.lastRequest();
    auto small = launch(f.service->callInvoke(ActionMethod::getMemory, std::nullopt));
    const json smallRequest = f.lastRequest();
    auto broken = launch(f.service->callInvoke(ActionMethod::getConnections, std::nullopt));
    const json brokenRequest = f.lastRequest();

    f.replyTo(bigRequest, std::string(1000, 'p'));
    // A large reply with the wrong shape: its reader's error comes back through the future.
    f.reply({{"method", "getConnections"}, {"data", std::string(1000, 'c')}, {"id", brokenRequest["id"]}, {"code", 5}});
    f.replyTo(smallRequest, "42");
    ASSERT_TRUE(spinUntil([&] { return big->done && small->done; }, 10000));
    EXPECT_EQ((*big->value)->data, json(std::string(1000, 'p')));
    EXPECT_EQ((*small->value)->data, json("42"));
    EXPECT_FALSE(broken->done);
    EXPECT_TRUE(f.logs.has(LogLevel::error, "Failed to parse transport data"));
}

TEST(CoreEventManager, DeliversInOrderOnALaterTurnAndDropsMisshapenEvents)
{
    CoreEventManager events;
    EventLog a;
    EventLog b;
    events.addListener(&a);
    events.addListener(&b);
    LogRecorder logs;
    const json log = {{"LogLevel", "error"}, {"Payload", "p1"}};
    const json delay = {{"name", "n1"}, {"url", "u"}, {"value", 12}};
    const json request = {{"id", "c1"},       {"start", "2024-01-02T03:04:05Z"}, {"metadata", json::object()},
                          {"chains", json::array()}, {"rule", "Match"},     {"rulePayload", ""}};
    events.sendEvent({CoreEventType::log, log});
    events.sendEvent({CoreEventType::delay, delay});
    events.sendEvent({CoreEventType::request, request});
    events.sendEvent({CoreEventType::loaded, json(json::object())}); // wrong shape
    events.sendEvent({CoreEventType::geoUpdate, {{"type", "GEOIP"}, {"updating", false}}});
    events.sendEvent({CoreEventType::crash, "boom"});
    EXPECT_TRUE(a.seen.isEmpty());
    ASSERT_TRUE(spinUntil([&] { return events.queued() == 0 && a.seen.size() == 4; }, 5000));
    const QStringList expected{"log:p1", "delay:n1", "request:c1", "crash:boom"};
    EXPECT_EQ(a.seen, expected);
    EXPECT_EQ(b.seen, expected);
    EXPECT_TRUE(logs.has(LogLevel::warning, "Dropped core event"));
}

TEST(CoreEventManager, ListenerChangeStopsTheCurrentDelivery)
{
    CoreEventManager events;
    struct Remover : CoreEventListener
    {
        CoreEventManager *events = nullptr;
        CoreEventListener *other = nullptr;
        int crashes = 0;
        void onCrash(const QString &) override
        {
            ++crashes;
            if (crashes == 1)
                events->removeListener(other);
        }
    } remover;
    EventLog second;
    remover.events = &events;
    remover.other = &second;
    events.addListener(&remover);
    events.addListener(&second);
    events.sendEvent({CoreEventType::crash, "one"});
    events.sendEvent({CoreEventType::crash, "two"});
    ASSERT_TRUE(spinUntil([&] { return remover.crashes == 2; }, 5000));
    EXPECT_TRUE(second.seen.isEmpty());
}

TEST(FriendlyUserError, Table)
{
    const QString prefix = QStringLiteral("本地代理端口 ");
    const QString suffix = QStringLiteral(" 被占用，请关闭占用该端口的程序，或在设置中修改本地端口后重试。");
    struct Case
    {
        const char *name;
        QString input;
        QString expected;
    };
    const std::vector<Case> cases{
        {"host and port after listen tcp",
         QStringLiteral("Start Mixed(http+socks) server error: listen tcp 127.0.0.1:7891: bind: address already in use"),
         prefix + "7891" + suffix},
        {"IPv6 address uses the port before bind", QStringLiteral("listen tcp [::1]:7892: bind: address already in use"),
         prefix + "7892" + suffix},
        {"no port gives 7890", QStringLiteral("mixed listener: address already in use"), prefix + "7890" + suffix},
        {"windows wording", QStringLiteral("http server: Only one usage of each socket address is normally permitted"),
         prefix + "7890" + suffix},
        {"other errors come back trimmed", QStringLiteral("  proxy group not found \n"), QStringLiteral("proxy group not found")},
        {"bind word without a listener word", QStringLiteral("dns bind: refused"), QStringLiteral("dns bind: refused")},
        {"spaces only", QStringLiteral("   "), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(friendlyUserError(c.input), c.expected) << c.name;
}

} // namespace

namespace {

TEST(ParseOrderedJson, MatchesTheStandardParserAndKeepsKeyOrder)
{
    std::string wide = "{";
    for (int i = 40; i > 0; --i)
        wide += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    wide += "\"k7\":\"again\",\"nested\":{\"z\":[1,{\"b\":null,\"a\":true}],\"y\":-2.5,\"x\":18446744073709551615}}";
    const std::vector<std::pair<const char *, std::string>> cases{
        {"flat object keeps order", R"({"z":1,"a":2,"m":3})"},
        {"repeated key in a small object", R"({"a":1,"b":2,"a":3})"},
        {"repeated key in a large object and nesting", wide},
        {"arrays and scalars", R"([1,"two",[3],{"four":4},null,false])"},
        {"empty containers", R"({"a":{},"b":[]})"},
    };
    for (const auto &[name, text] : cases) {
        const json expected = json::parse(text);
        const json parsed = parseOrderedJson(text.data(), text.data() + text.size());
        EXPECT_EQ(parsed.dump(), expected.dump()) << name;
    }
    for (const std::string bad : {"{\"a\":", "{\"a\" 1}", "[1,]", "{} {}"})
        EXPECT_THROW((void)parseOrderedJson(bad.data(), bad.data() + bad.size()), std::exception) << bad;
}

// The UTF-8 check reads runs of ASCII a word at a time: a bad or cut sequence is
// found wherever it sits against those words, and a good one passes anywhere.
TEST(CoreMessage, Utf8CheckFindsABadSequenceAtEveryPosition)
{
    struct Case
    {
        const char *name;
        QByteArray sequence;
        bool valid;
    };
    const std::vector<Case> cases{
        {"two-byte letter", "\xc3\xa9", true},
        {"four-byte symbol", "\xf0\x9f\x98\x80", true},
        {"stray continuation", "\x80", false},
        {"byte never used", "\xff", false},
        {"overlong slash", "\xc0\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"lead without its continuation", "\xc3\x28", false},
    };
    for (const auto &c : cases) {
        for (qsizetype at = 0; at <= 24; ++at) {
            const QByteArray text = QByteArray(at, 'a') + c.sequence + QByteArray(24 - at, 'b');
            EXPECT_EQ(isValidUtf8(text), c.valid) << c.name << " at " << at;
        }
        // Cut at the very end of the message.
        if (c.valid) {
            const QByteArray cut = QByteArray(16, 'a') + c.sequence.left(c.sequence.size() - 1);
            EXPECT_FALSE(isValidUtf8(cut)) << c.name << " cut";
        }
    }
}

// The plain reading of a message must agree with the full one wherever it gives a
// value, and give one for the messages both ends really write.
TEST(CoreMessage, PlainReadingAgreesWithTheFullReading)
{
    struct Case
    {
        const char *name;
        std::string text;
        bool plain; // read without the full parser
    };
    const std::string id = R"("id":"getIsInit#1734382311000123abcdefgh")";
    const std::vector<Case> cases{
        {"boolean reply", R"({"method":"getIsInit","data":true,)" + id + R"(,"code":0})", true},
        {"false, error code", R"({"method":"getIsInit","data":false,)" + id + R"(,"code":-1})", true},
        {"null data, no code", R"({"method":"getIsInit","data":null,)" + id + "}", true},
        {"plain text data", R"({"method":"getMemory","data":"1024",)" + id + "}", true},
        {"numbers", R"({"method":"getMemory","data":-1.5e3,)" + id + "}", true},
        {"nested data with escapes and brackets in texts",
         R"({"method":"getProxies","data":{"a":[1,{"b":"c\"d]}"}],"z":"\u00e9"},)" + id + "}", true},
        {"array data", R"({"method":"getProxies","data":[1,"two",[]],)" + id + "}", true},
        {"keys in another order, white space", " {\n \"code\" : 0 ,\"id\":\"x#1\",\t\"data\" : [ ] , \"method\":\"getIsInit\" }\r\n", true},
        {"event (empty id)", R"({"method":"message","data":{"type":"loaded","data":"p"},"id":"","code":0})", true},
        {"null id, no data", R"({"method":"getIsInit","id":null})", true},
        {"id with an escape", R"({"method":"getIsInit","data":true,"id":"a\u0041"})", false},
        {"id past ASCII", "{\"method\":\"getIsInit\",\"data\":true,\"id\":\"\xc3\xa9\"}", false},
        {"numeric id", R"({"method":"getIsInit","data":true,"id":7})", false},
        {"repeated key", R"({"method":"getIsInit","data":true,"data":false,"id":"a"})", false},
        {"other key", R"({"method":"getIsInit","data":true,"id":"a","extra":1})", false},
        {"code 5", R"({"method":"getIsInit","data":true,"id":"a","code":5})", false},
        {"code 0.0", R"({"method":"getIsInit","data":true,"id":"a","code":0.0})", false},
        {"unknown method", R"({"method":"GetIsInit","data":true,"id":"a"})", false},
        {"no method", R"({"data":true,"id":"a"})", false},
        {"broken literal", R"({"method":"getIsInit","data":tru,"id":"a"})", false},
        {"two values", R"({"method":"getIsInit","data":"a" "b","id":"a"})", false},
        {"unclosed data", R"({"method":"getIsInit","data":{"a":1,"id":"a"})", false},
        {"trailing comma", R"({"method":"getIsInit","data":true,})", false},
        {"trailing bytes", R"({"method":"getIsInit","data":true} x)", false},
        {"form feed around", "\f{\"method\":\"getIsInit\",\"data\":true}", false},
        {"invalid UTF-8 in data", "{\"method\":\"getIsInit\",\"data\":\"\xc3\x28\"}", false},
        {"empty object", "{}", false},
        {"a list", "[1]", false},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = QByteArray::fromStdString(c.text);
        std::optional<CoreReply> full;
        try {
            full = readReply(decodeMessageJson(bytes));
        } catch (const std::exception &) {
        }
        const auto plain = readPlainReply(bytes);
        EXPECT_EQ(plain.has_value(), c.plain) << c.name;
        if (plain) {
            ASSERT_TRUE(full.has_value()) << c.name;
            EXPECT_EQ(plain->method, full->method) << c.name;
            EXPECT_EQ(plain->data.dump(), full->data.dump()) << c.name;
            EXPECT_EQ(plain->id, full->id) << c.name;
            EXPECT_EQ(plain->code, full->code) << c.name;
        }
        // The reading the service uses: the same outcome either way.
        std::optional<CoreReply> used;
        try {
            used = readCoreMessage(bytes);
        } catch (const std::exception &) {
        }
        ASSERT_EQ(used.has_value(), full.has_value()) << c.name;
        if (used) {
            EXPECT_EQ(used->data.dump(), full->data.dump()) << c.name;
        }
    }
}

} // namespace
