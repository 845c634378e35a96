// The joins of the container to the lower layers, headless: the service
// overrides (core queries over a real controller on a scripted pipe), the log sink into the in-app list, the HTTP proxy choice that
// follows the providers, and the kit's selection store.
#include "bridge_test_support.h"
#include "provider_fakes.h"

#include "app/state_adapters.h"
#include "common/common_print.h"
#include "common/debouncer.h"
#include "core/bridge/core_controller.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"
#include "widgets/inputs/input_items_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorvel;
using core::testing::launch;
using core::testing::runPostedWork;
using Json = models::Json;

namespace {

struct CoreFixture {
    QTemporaryDir root;
    core::testing::FakeCorelink api;
    core::testing::FakeTimerSource timers;
    core::CoreEventManager events;
    std::unique_ptr<core::CoreService> service;
    std::unique_ptr<core::CoreController> controller;

    CoreFixture()
    {
        core::CoreServiceOptions options;
        options.pipeName = QStringLiteral("adapters-test");
        service = std::make_unique<core::CoreService>(api, events, options, timers);
        const QDir dir(root.path());
        dir.mkpath(QStringLiteral("assets"));
        for (const QString &name : core::CoreController::geoDataFiles()) {
            QFile file(dir.filePath(QStringLiteral("assets/") + name));
            (void)file.open(QIODevice::WriteOnly);
            file.write("asset:" + name.toUtf8());
        }
        controller = std::make_unique<core::CoreController>(
            *service, core::CoreControllerPaths{dir.filePath("home"), dir.filePath("assets"), dir.filePath("tmp")});
        runPostedWork();
        api.frame(core::FrameKind::ready);
    }
    ~CoreFixture()
    {
        auto done = launch(service->shutdown(false));
        timers.advance(std::chrono::milliseconds(400'000));
    }
};

} // namespace

TEST(ServiceOverrides, ServeTheGivenServicesAndTheProcessDefaults)
{
    CoreFixture core;
    auto store = std::make_shared<providers::testing::FakeDataStore>();
    state::Container c(app::buildServiceOverrides(
        {.dataStore = store, .coreController = core.controller.get(), .clock = [] { return qint64(42); }}));

    EXPECT_EQ(c.read(providers::dataStoreProvider), store);
    EXPECT_EQ(c.read(providers::clockProvider)(), 42);
    EXPECT_EQ(c.read(providers::debouncerProvider).get(), &common::Debouncer::instance());
    EXPECT_NE(c.read(providers::ipLookupProvider), nullptr);

    EXPECT_NE(dynamic_cast<app::ControllerCoreQueries *>(c.read(providers::coreQueriesProvider).get()), nullptr);

    // Without its controller the query fails instead of reaching a dangling one.
    auto queries = c.read(providers::coreQueriesProvider);
    core.controller.reset();
    auto gone = launch(queries->getExternalProviders());
    ASSERT_TRUE(gone->error);
    EXPECT_THROW(std::rethrow_exception(gone->error), core::CoreCallError);
}

TEST(ServiceOverrides, RefuseMissingServices)
{
    CoreFixture core;
    auto store = std::make_shared<providers::testing::FakeDataStore>();
    EXPECT_THROW((void)app::buildServiceOverrides({.coreController = core.controller.get()}), std::invalid_argument);
    EXPECT_THROW((void)app::buildServiceOverrides({.dataStore = store}), std::invalid_argument);
}

TEST(StateHooks, LoggerLinesReachTheLogListOnlyWhileAttached)
{
    state::Container c;
    QObject ui;
    {
        app::StateHooks hooks(c, &ui);
        common::commonPrint().log(QStringLiteral("disk is full"), models::LogLevel::warning);
        // Handed over through the event loop, never inside the logging call.
        EXPECT_TRUE(c.read(providers::logsProvider).isEmpty());
        runPostedWork();
        const auto logs = c.read(providers::logsProvider).list();
        ASSERT_EQ(logs.size(), 1);
        EXPECT_EQ(logs[0].logLevel, models::LogLevel::warning);
        EXPECT_TRUE(logs[0].payload.contains(QStringLiteral("disk is full"))) << logs[0].payload.toStdString();
        EXPECT_FALSE(logs[0].dateTime.isEmpty());
    }
    EXPECT_FALSE(common::commonPrint().isAttached());
    common::commonPrint().log(QStringLiteral("after"));
    runPostedWork();
    EXPECT_EQ(c.read(providers::logsProvider).size(), 1);
}

TEST(StateHooks, HttpProxyChoiceFollowsTheProviders)
{
    state::Container c;
    QObject ui;
    const QUrl outside(QStringLiteral("https://example.com/file"));
    const QUrl loopback(QStringLiteral("http://127.0.0.1:9090/x"));
    app::StateHooks hooks(c, &ui);

    struct Step {
        const char *name;
        std::function<void()> change;
        QString outside;
    };
    const std::vector<Step> steps{
        {"stopped goes direct", [] {}, QStringLiteral("DIRECT")},
        {"started goes through the mixed port",
         [&] { c.notifier(providers::runTimeProvider)->setState(qint64(1)); }, QStringLiteral("PROXY localhost:7890")},
        {"a new mixed port is taken at once",
         [&] {
             c.notifier(providers::patchClashConfigProvider)->update([](auto p) {
                 p.mixedPort = 7999;
                 return p;
             });
         },
         QStringLiteral("PROXY localhost:7999")},
        {"stopping goes direct again",
         [&] { c.notifier(providers::runTimeProvider)->setState(std::nullopt); }, QStringLiteral("DIRECT")},
    };
    for (const auto &step : steps) {
        step.change();
        EXPECT_EQ(common::TolvaneHttpOverrides::handleFindProxy(outside), step.outside) << step.name;
        EXPECT_EQ(common::TolvaneHttpOverrides::handleFindProxy(loopback), QStringLiteral("DIRECT")) << step.name;
    }
}

// The input pages of the kit keep their selections in the state: a page's set is the
// member of itemsProvider under its key, seen both ways, and it is disposed once the page
// is gone.
TEST(ContainerSelectionStore, PageSelectionIsTheItemsProviderMember)
{
    state::Container c;
    widgets::SelectionStore::setCurrent(std::make_shared<app::ContainerSelectionStore>(c));
    QString key;
    {
        widgets::InputItemsModel model;
        model.setItems({QStringLiteral("a"), QStringLiteral("b")});
        key = model.selectionKey();
        model.toggle(1);
        EXPECT_EQ(c.read(providers::itemsProvider(key)), QSet<QString>{QStringLiteral("b")});
        c.notifier(providers::itemsProvider(key))->setState({QStringLiteral("a")});
        EXPECT_TRUE(model.isSelected(0));
        EXPECT_FALSE(model.isSelected(1));
        EXPECT_EQ(c.observerCount(providers::itemsProvider(key)), 1);
    }
    widgets::SelectionStore::setCurrent(nullptr);
    QCoreApplication::processEvents();
    c.collectGarbage();
    EXPECT_EQ(c.observerCount(providers::itemsProvider(key)), 0);
}
