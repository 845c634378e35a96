// The controller over a scripted bridge: the default of every call when no reply
// comes, the shapes of requests and the reading of replies, and the geo-data copy.
#include "bridge_test_support.h"

#include "core/bridge/core_controller.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

using namespace quorvel::core;
using namespace quorvel::core::testing;
namespace models = quorvel::models;

namespace {

struct ControllerFixture
{
    QTemporaryDir root;
    FakeCorelink api;
    FakeTimerSource timers;
    CoreEventManager events;
    std::unique_ptr<CoreService> service;
    std::unique_ptr<CoreController> controller;
    LogRecorder logs;

    ControllerFixture()
    {
        CoreServiceOptions options;
        options.pipeName = QStringLiteral("controller-test");
        service = std::make_unique<CoreService>(api, events, options, timers);
        const QDir dir(root.path());
        dir.mkpath(QStringLiteral("assets"));
        for (const QString &name : CoreController::geoDataFiles()) {
            QFile file(dir.filePath(QStringLiteral("assets/") + name));
            file.open(QIODevice::WriteOnly);
            file.write("asset:" + name.toUtf8());
        }
        controller = std::make_unique<CoreController>(
            *service, CoreControllerPaths{dir.filePath("home"), dir.filePath("assets"), dir.filePath("tmp")});
        api.frame(FrameKind::ready);
    }
    ~ControllerFixture()
    {
        auto done = launch(service->shutdown(false));
        timers.advance(Millis(400'000));
    }
    QString home() const { return QDir(root.path()).filePath("home"); }
    json lastRequest() const { return json::parse(api.sent.back().toStdString()); }
    void replyLast(json data, std::optional<int> code = std::nullopt)
    {
        const json request = lastRequest();
        json message = {{"method", request["method"]}, {"data", std::move(data)}, {"id", request["id"]}};
        if (code)
            message["code"] = *code;
        api.frame(FrameKind::data, QByteArray::fromStdString(message.dump()));
    }
    // Lets the connection wait (or a reply time-out) run out.
    template<typename T>
    std::shared_ptr<Outcome<T>> noReply(QCoro::Task<T> task, Millis wait = Millis(10'000))
    {
        auto out = launch(std::move(task));
        timers.advance(wait);
        spinUntil([&] { return out->done; }, 5000);
        return out;
    }
};

TEST(CoreController, DefaultsWhenNoCoreAnswers)
{
    struct Case
    {
        const char *name;
        std::function<void(ControllerFixture &)> check;
    };
    const std::vector<Case> cases{
        {"init",
         [](ControllerFixture &f) {
             // The geo-data copy runs in a worker first; the call follows it.
             const auto waiting = f.timers.pending();
             auto out = launch(f.controller->init(10));
             ASSERT_TRUE(spinUntil([&] { return f.timers.pending() > waiting || out->done; }, 5000));
             f.timers.advance(Millis(10'000));
             spinUntil([&] { return out->done; }, 5000);
             EXPECT_EQ(out->value, false);
         }},
        {"isInit", [](ControllerFixture &f) { EXPECT_EQ(f.noReply(f.controller->isInit())->value, false); }},
        {"getProxiesGroups",
         [](ControllerFixture &f) {
             auto out = f.noReply(f.controller->getProxiesGroups("u", {}, {}, models::ProxiesSortType::none));
             ASSERT_TRUE(out->value);
             EXPECT_TRUE(out->value->empty());
         }},
        {"getConfig fails", [](ControllerFixture &f) { EXPECT_TRUE(f.noReply(f.controller->getConfig(7))->error); }},
        {"updateConfig", [](ControllerFixture &f) { EXPECT_EQ(f.noReply(f.controller->updateConfig({}))->value, QString()); }},
        {"validateConfig fails",
         [](ControllerFixture &f) {
             auto out = f.noReply(f.controller->validateConfig("/x.yaml"));
             ASSERT_TRUE(out->value);
             EXPECT_FALSE(out->value->isEmpty());
         }},
        {"validateConfigWithData fails and leaves no file",
         [](ControllerFixture &f) {
             auto out = f.noReply(f.controller->validateConfigWithData("a: 1"));
             ASSERT_TRUE(out->value);
             EXPECT_FALSE(out->value->isEmpty());
             EXPECT_TRUE(QDir(QDir(f.root.path()).filePath("tmp")).isEmpty());
         }},
        {"setupConfig", [](ControllerFixture &f) { EXPECT_EQ(f.noReply(f.controller->setupConfig({}))->value, QString()); }},
        {"changeProxy", [](ControllerFixture &f) { EXPECT_EQ(f.noReply(f.controller->changeProxy({"g", "p"}))->value, QString()); }},
        {"getTraffic", [](ControllerFixture &f) { EXPECT_EQ(f.noReply(f.controller->getTraffic(false))->value, Traffic{}); }},
        {"getTotalTraffic",
         [](ControllerFixture &f) { EXPECT_EQ(f.noReply(f.controller->getTotalTraffic(true))->value, Traffic{}); }},
        {"getDelay",
         [](ControllerFixture &f) {
             EXPECT_EQ(f.noReply(f.controller->getDelay("http://t", "P"))->value, (Delay{"P", "http://t", -1}));
         }},
        {"getConnections keeps the caller's list",
         [](ControllerFixture &f) {
             auto out = f.noReply(f.controller->getConnections());
             ASSERT_TRUE(out->value);
             EXPECT_FALSE(out->value->has_value());
         }},
        {"closeConnections", [](ControllerFixture &f) { EXPECT_FALSE(f.noReply(f.controller->closeConnections())->error); }},
        {"resetConnections", [](ControllerFixture &f) { EXPECT_FALSE(f.noReply(f.controller->resetConnections())->error); }},
        {"closeConnection", [](ControllerFixture &f) { EXPECT_FALSE(f.noReply(f.controller->closeConnection("c"))->error); }},
        {"getExternalProviders",
         [](ControllerFixture &f) {
             auto out = f.noReply(f.controller->getExternalProviders());
             ASSERT_TRUE(out->value);
             EXPECT_TRUE(out->value->empty());
         }},
        {"getExternalProvider",
         [](ControllerFixture &f) {
             auto out = f.noReply(f.controller->getExternalProvider("p"));
             ASSERT_TRUE(out->value);
             EXPECT_FALSE(out->value->has_value());
         }},
        {"updateExternalProvider",
         [](ControllerFixture &f) { EXPECT_EQ(f.noReply(f.controller->updateExternalProvider("p"))->value, QString()); }},
        {"sideLoadExternalProvider",
         [](ControllerFixture &f) { EXPECT_EQ(f.noReply(f.controller->sideLoadExternalProvider("p", "d"))->value, QString()); }},
        {"updateGeoData",
         [](ControllerFixture &f) { EXPECT_EQ(f.noReply(f.controller->updateGeoData({"GEOIP", "GEOIP.dat"}))->value, QString()); }},
        {"startListener", [](ControllerFixture &f) { EXPECT_EQ(f.noReply(f.controller->startListener())->value, false); }},
        {"stopListener", [](ControllerFixture &f) { EXPECT_EQ(f.noReply(f.controller->stopListener())->value, false); }},
        {"getMemory", [](ControllerFixture &f) { EXPECT_EQ(f.noReply(f.controller->getMemory())->value, 0); }},
        {"requestGc", [](ControllerFixture &f) { EXPECT_FALSE(f.noReply(f.controller->requestGc())->error); }},
        {"deleteFile", [](ControllerFixture &f) { EXPECT_EQ(f.noReply(f.controller->deleteFile("/x"))->value, QString()); }},
        {"crash", [](ControllerFixture &f) { EXPECT_FALSE(f.noReply(f.controller->crash())->error); }},
        {"resetTraffic, startLog and stopLog return at once and send nothing late",
         [](ControllerFixture &f) {
             f.controller->resetTraffic();
             f.controller->startLog();
             f.controller->stopLog();
             f.timers.advance(Millis(10'000));
             f.api.frame(FrameKind::connected);
             EXPECT_TRUE(f.api.sent.empty());
         }},
    };
    for (const auto &c : cases) {
        ControllerFixture f;
        SCOPED_TRACE(c.name);
        c.check(f);
        EXPECT_TRUE(f.logs.has(LogLevel::error, "Invoke pre") || std::string(c.name).starts_with("resetTraffic"));
    }
}

TEST(CoreController, RepliesAreReadIntoTheCallersTypes)
{
    struct Case
    {
        const char *name;
        std::function<void(ControllerFixture &)> check;
    };
    // Sends the call, answers it with `data` (and `code`), and hands back the outcome.
    const std::vector<Case> cases{
        {"getConfig moves rule to rules",
         [](ControllerFixture &f) {
             auto out = launch(f.controller->getConfig(7));
             EXPECT_EQ(f.lastRequest()["data"], json(QDir(f.home()).filePath("profiles/7.yaml").toStdString()));
             f.replyLast({{"mixed-port", 7890}, {"rule", {"MATCH,DIRECT"}}, {"mode", "rule"}});
             ASSERT_TRUE(out->value);
             EXPECT_EQ(out->value->dump(), R"({"mixed-port":7890,"mode":"rule","rules":["MATCH,DIRECT"]})");
         }},
        {"getConfig without rule gives null rules",
         [](ControllerFixture &f) {
             auto out = launch(f.controller->getConfig(1));
             f.replyLast({{"a", 1}});
             ASSERT_TRUE(out->value);
             EXPECT_EQ(out->value->dump(), R"({"a":1,"rules":null})");
         }},
        {"getConfig throws the core's message",
         [](ControllerFixture &f) {
             auto out = launch(f.controller->getConfig(1));
             f.replyLast("yaml: line 3: bad", -1);
             EXPECT_EQ(errorText(*out), "yaml: line 3: bad");
         }},
        {"getMemory reads decimals",
         [](ControllerFixture &f) {
             for (const auto &[text, expected] : std::vector<std::pair<std::string, qint64>>{{"0", 0}, {"", 0}, {"4096", 4096}}) {
                 auto out = launch(f.controller->getMemory());
                 f.replyLast(text);
                 EXPECT_EQ(out->value, expected) << text;
             }
             auto bad = launch(f.controller->getMemory());
             f.replyLast("12a");
             EXPECT_TRUE(bad->error);
         }},
        {"getTraffic reads its JSON text",
         [](ControllerFixture &f) {
             auto out = launch(f.controller->getTraffic(true));
             EXPECT_EQ(f.lastRequest()["data"], json(true));
             f.replyLast(R"({"up":1536})");
             EXPECT_EQ(out->value, (Traffic{1536, 0}));
             auto bad = launch(f.controller->getTraffic(false));
             f.replyLast("not json");
             EXPECT_TRUE(bad->error);
         }},
        {"a reply of the wrong type fails the call",
         [](ControllerFixture &f) {
             auto out = launch(f.controller->isInit());
             f.replyLast(42);
             EXPECT_TRUE(out->error);
             auto text = launch(f.controller->changeProxy({"g", "p"}));
             f.replyLast(true);
             EXPECT_TRUE(text->error);
         }},
        {"getDelay sends its request and reads the result",
         [](ControllerFixture &f) {
             auto out = launch(f.controller->getDelay("http://t", "P"));
             const json data = json::parse(f.lastRequest()["data"].get<std::string>());
             EXPECT_EQ(data.dump(), R"({"proxy-name":"P","timeout":5000,"test-url":"http://t"})");
             f.replyLast(R"({"name":"P","url":"http://t","value":87})");
             EXPECT_EQ(out->value, (Delay{"P", "http://t", 87}));
         }},
        {"getDelay gives up after six seconds",
         [](ControllerFixture &f) {
             auto out = launch(f.controller->getDelay("http://t", "P"));
             f.timers.advance(Millis(5'999));
             EXPECT_FALSE(out->done);
             f.timers.advance(Millis(1));
             EXPECT_EQ(out->value, (Delay{"P", "http://t", -1}));
         }},
        {"init copies geo data and sends its parameters",
         [](ControllerFixture &f) {
             const auto before = f.api.sent.size();
             auto out = launch(f.controller->init(11));
             ASSERT_TRUE(spinUntil([&] { return f.api.sent.size() > before || out->done; }, 5000)) << errorText(*out);
             const json data = json::parse(f.lastRequest()["data"].get<std::string>());
             EXPECT_EQ(data["home-dir"], f.home().toStdString());
             EXPECT_EQ(data["version"], 11);
             f.replyLast(true);
             EXPECT_EQ(out->value, true);
             EXPECT_TRUE(QFileInfo::exists(QDir(f.home()).filePath("GEOSITE.dat")));
         }},
        {"setupConfig runs its callback before any reply",
         [](ControllerFixture &f) {
             bool ran = false;
             auto out = launch(f.controller->setupConfig({}, [&ran] { ran = true; }));
             EXPECT_TRUE(ran);
             EXPECT_FALSE(out->done);
             f.replyLast("");
             EXPECT_EQ(out->value, QString());
         }},
        {"getConnections reads the list and an absent list",
         [](ControllerFixture &f) {
             auto out = launch(f.controller->getConnections());
             f.replyLast(R"({"connections":[{"id":"c1","start":"2024-01-02T03:04:05.000Z","metadata":{},"chains":["DIRECT"],"rule":"Match","rulePayload":""}]})");
             ASSERT_TRUE(out->value && out->value->has_value());
             ASSERT_EQ((*out->value)->size(), 1);
             EXPECT_EQ((*out->value)->front().id, "c1");
             auto none = launch(f.controller->getConnections());
             f.replyLast(R"({"connections":null})");
             ASSERT_TRUE(none->value && none->value->has_value());
             EXPECT_TRUE((*none->value)->empty());
         }},
        {"large provider lists are decoded in a worker",
         [](ControllerFixture &f) {
             json list = json::array();
             for (int i = 0; i < 400; ++i)
                 list.push_back({{"name", "provider-" + std::to_string(i) + std::string(100, 'x')}, {"type", "Proxy"}, {"count", i},
                                 {"vehicle-type", "HTTP"}, {"update-at", "2024-01-02T03:04:05Z"}});
             auto out = launch(f.controller->getExternalProviders());
             f.replyLast(list.dump());
             ASSERT_TRUE(spinUntil([&] { return out->done; }));
             ASSERT_TRUE(out->value);
             EXPECT_EQ(out->value->size(), 400);
         }},
    };
    for (const auto &c : cases) {
        ControllerFixture f;
        SCOPED_TRACE(c.name);
        f.api.frame(FrameKind::connected);
        c.check(f);
    }
}

TEST(CoreController, InitGeoCopiesOnlyMissingFiles)
{
    struct Case
    {
        const char *name;
        QStringList present;
        bool assetMissing;
        QStringList copied;
        bool fails;
    };
    const QStringList all = CoreController::geoDataFiles();
    const std::vector<Case> cases{
        {"all present copies nothing", all, false, {}, false},
        {"one missing copies that one", {"GEOIP.metadb", "GEOIP.dat", "ASN.mmdb"}, false, {"GEOSITE.dat"}, false},
        {"none present copies all", {}, false, all, false},
        {"missing asset stops at that file", {}, true, {"GEOIP.metadb"}, true},
    };
    for (const auto &c : cases) {
        QTemporaryDir root;
        const QDir dir(root.path());
        const QString home = dir.filePath("deep/home");
        const QString assets = dir.filePath("assets");
        dir.mkpath("assets");
        QDir().mkpath(home);
        for (const QString &name : all) {
            if (c.assetMissing && name == "GEOIP.dat")
                continue;
            QFile asset(QDir(assets).filePath(name));
            asset.open(QIODevice::WriteOnly);
            asset.write("asset");
        }
        for (const QString &name : c.present) {
            QFile existing(QDir(home).filePath(name));
            existing.open(QIODevice::WriteOnly);
            existing.write("mine");
        }
        LogRecorder logs;
        bool failed = false;
        try {
            CoreController::initGeo(home, assets);
        } catch (const std::exception &) {
            failed = true;
        }
        EXPECT_EQ(failed, c.fails) << c.name;
        EXPECT_EQ(logs.has(LogLevel::error, "Failed to initialize geo data"), c.fails) << c.name;
        for (const QString &name : all) {
            QFile file(QDir(home).filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray content = file.readAll();
            EXPECT_EQ(content == "asset", c.copied.contains(name)) << c.name << " " << name.toStdString();
        }
    }
}

#if defined(Q_OS_UNIX)
// A copy cut short (here: the file-size limit of a full disk) must not leave a
// truncated file under the final name, because an existing file is never
// copied again; the next start copies everything afresh.
TEST(CoreController, GeoDataCopyCutShortLeavesNoTruncatedFile)
{
    QTemporaryDir root;
    const QDir dir(root.path());
    const QString home = dir.filePath("home");
    const QString assets = dir.filePath("assets");
    dir.mkpath("assets");
    QDir().mkpath(home);
    const QByteArray content(64 * 1024, 'g');
    for (const QString &name : CoreController::geoDataFiles()) {
        QFile asset(QDir(assets).filePath(name));
        ASSERT_TRUE(asset.open(QIODevice::WriteOnly));
        asset.write(content);
    }

    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    {
        LogRecorder logs;
        try {
            CoreController::initGeo(home, assets);
        } catch (const std::exception &) {
            failed = true;
        }
    }
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(failed);
    EXPECT_EQ(QDir(home).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList())
        << "neither a truncated file nor a temporary one stays";

    CoreController::initGeo(home, assets);
    for (const QString &name : CoreController::geoDataFiles()) {
        QFile file(QDir(home).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(file.readAll(), content) << name.toStdString();
    }
}
#endif

} // namespace
