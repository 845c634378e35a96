#include "app/app_runtime.h"

#include "actions/app_services.h"
#include "actions/common_action.h"
#include "actions/core_action.h"
#include "actions/core_api.h"
#include "actions/core_events.h"
#include "actions/platform_services.h"
#include "actions/profiles_action.h"
#include "actions/proxies_action.h"
#include "actions/setup_action.h"
#include "actions/store_action.h"
#include "actions/system_action.h"
#include "actions/theme_action.h"
#include "app/app_ui_services.h"
#include "app/client_startup.h"
#include "app/global_state.h"
#include "app/state_adapters.h"
#include "app/toast_feed.h"
#include "views/gate/auth_gate.h"
#include "views/dashboard/dashboard_state.h"
#include "views/shop/shop_deps.h"
#include "views/account/account_rows.h"
#include "views/account/account_rules.h"
#include "views/account/support_chat.h"
#include "views/tools/tools_effects.h"
#include "views/tools/tools_rules.h"
#include "views/monitoring/controller_connections_core.h"
#include "views/monitoring/run_time_views_state.h"
#include "app/desktop/desktop_integration.h"
#include "app/desktop/helper_bridge.h"
#include "app/desktop/platform_services.h"
#include "common/app_path.h"
#include "common/common_print.h"
#include "common/debouncer.h"
#include "common/extensions.h"
#include "common/migration.h"
#include "common/preferences.h"
#include "common/profile_service.h"
#include "common/request.h"
#include "common/worker_task.h"
#include "core/bridge/core_controller.h"
#include "core/bridge/core_event_manager.h"
#include "core/bridge/core_service.h"
#include "core/bridge/local_pipe_server.h"
#include "database/database.h"
#include "database/icon_records_dao.h"
#include "l10n/app_localizations.h"
#include "manager/app_state_manager.h"
#include "manager/connectivity_manager.h"
#include "manager/manager_actions.h"
#include "manager/status_manager.h"
#include "manager/theme_manager.h"
#include "platform/autostart.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"
#include "platform/text_scale.h"
#include "providers/color_scheme_providers.h"
#include "providers/database_lists.h"
#include "providers/database_store.h"
#include "providers/network_detection.h"
#include "providers/qml/facade.h"
#include "providers/settings_providers.h"
#include "panel/auth_service.h"
#include "panel/update_check.h"
#include "widgets/icon_file_source.h"
#include "widgets/inputs/selection_store.h"

#include <quorvel/build_settings.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

#include <qcoro/qcorofuture.h>

#include <stdexcept>

namespace quorvel::app {

namespace st = quorvel::state;
namespace pr = quorvel::providers;
namespace ac = quorvel::actions;

namespace {

template <typename T>
std::shared_ptr<T> unowned(T &object)
{
    return std::shared_ptr<T>(std::shared_ptr<void>(), &object);
}

/// Profile contents are checked by the core before they are kept.
class ControllerValidator final : public common::ConfigValidator
{
public:
    explicit ControllerValidator(core::CoreController &controller) : m_controller(controller) {}
    QCoro::Task<QString> validateConfig(QString path) override
    {
        auto check = m_controller.validateConfig(std::move(path));
        QString message = co_await check;
        co_return message;
    }

private:
    core::CoreController &m_controller;
};

/// The update check of the provider's panel for the running version.
class PanelUpdateChecker final : public ac::UpdateChecker
{
public:
    QCoro::Task<std::optional<models::Json>> checkForUpdate() override
    {
        auto check = panel::checkForUpdate(panel::QuorvelAuthService::instance(),
                                              QCoreApplication::applicationVersion());
        const panel::QuorvelUpdateCheck result = co_await check;
        std::optional<models::Json> update = result.update;
        co_return update;
    }
};

/// Registers the client's URL schemes; a refusal is logged and start-up goes on.
QCoro::Task<> registerUrlSchemes(QPointer<desktop::DesktopIntegration> desktop)
{
    if (!desktop)
        co_return;
    try {
        auto registering = desktop->registerUrlSchemes();
        co_await registering;
    } catch (const std::exception &e) {
        common::commonPrint().log(QStringLiteral("url scheme registration failed: %1").arg(QString::fromUtf8(e.what())),
                                  models::LogLevel::warning);
    }
}

/// The language the user chose; none follows the system's.
const st::Computed<std::optional<QString>> savedLocaleProvider{
    "savedLocaleProvider", st::Lifetime::AutoDispose, [](st::Ref &ref) {
        return ref.watch(st::select(pr::appSettingProvider, [](const models::AppSettingProps &s) { return s.locale; }));
    }};

/// The saved language, else the system's, else English.
void loadLocale(const std::optional<QString> &saved)
{
    std::optional<l10n::LocaleId> locale = common::Utils::getLocaleForString(saved);
    if (!locale)
        locale = common::Utils::getLocaleForString(QLocale::system().name());
    l10n::AppLocalizations::load(locale.value_or(l10n::LocaleId{QStringLiteral("en"), std::nullopt, std::nullopt}));
}

/// Follows the system's language while the user has chosen none.
class SystemLocaleFollower final : public QObject
{
public:
    explicit SystemLocaleFollower(st::Container &container) : m_container(container) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance() &&
            !m_container.read(savedLocaleProvider))
            loadLocale(std::nullopt);
        return false;
    }

private:
    st::Container &m_container;
};

models::AppState startSeed(qint64 osVersion)
{
    models::AppState seed;
    seed.brightness = QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? models::Brightness::dark
                                                                                          : models::Brightness::light;
    seed.requests = models::ListRef<models::TrackerInfo>(std::make_shared<common::FixedList<models::TrackerInfo>>(1000));
    seed.logs = models::ListRef<models::Log>(std::make_shared<common::FixedList<models::Log>>(1000));
    seed.traffics = models::ListRef<models::Traffic>(std::make_shared<common::FixedList<models::Traffic>>(30));
    seed.version = osVersion;
    seed.coreStatus = models::CoreStatus::connecting;
    return seed;
}

} // namespace

struct AppRuntime::Parts {
    AppRuntimeOptions options;
    common::AppPath &paths = common::AppPath::instance();
    common::Preferences &preferences = common::Preferences::instance();
    database::Database &database = database::Database::instance();
    core::LocalPipeServer pipe;
    core::CoreEventManager events;
    // Made before the core service and the platform services that hold it, so
    // it goes after them.
    std::unique_ptr<desktop::DesktopHelper> helper;
    std::unique_ptr<core::CoreService> service;
    std::unique_ptr<core::CoreController> controller;
    std::unique_ptr<ControllerValidator> validator;
    std::unique_ptr<common::ProfileService> profileService;
    std::shared_ptr<manager::StatusManager> status;
    std::shared_ptr<AppUiServices> ui;
    std::shared_ptr<desktop::DesktopPlatformServices> platform = std::make_shared<desktop::DesktopPlatformServices>();
    std::unique_ptr<desktop::DesktopIntegration> desktop;
    QPointer<platform::SingleInstance> instance;
    std::unique_ptr<ToastFeed> toastFeed;
    std::unique_ptr<StateHooks> hooks;
    std::unique_ptr<ac::CoreEventHandler> coreEvents;
    std::unique_ptr<manager::ManagerActions> managerActions;
    std::unique_ptr<manager::AppStateManager> appStateManager;
    std::unique_ptr<manager::ConnectivityManager> connectivity;
    std::unique_ptr<manager::TextScaleFeed> textScale;
    std::unique_ptr<platform::TerminationSignals> terminationSignals;
    QPointer<QQuickWindow> window;
    st::Subscription localeFeed;
    std::unique_ptr<SystemLocaleFollower> localeFollower;
};

AppRuntime::AppRuntime(AppRuntimeOptions options, QObject *parent) : QObject(parent)
{
    // The database lives in the client's home folder; its instance is made with the parts.
    database::Database::setPathSource(
        [] { return QtFuture::makeReadyFuture(common::AppPath::instance().databasePath()); });
    d = std::make_unique<Parts>();
    d->options = std::move(options);
}

AppRuntime::~AppRuntime()
{
    // The client's exit bounds its requests to the helper; an end without it
    // (the start-up failed, the process was told to quit another way) could
    // leave one suspended for good.
    if (d->helper)
        d->helper->endPendingCalls(std::chrono::milliseconds(1000));
    // Whatever watches the container goes first, then the container, then the
    // services it was made with.
    d->terminationSignals.reset();
    d->connectivity.reset();
    d->textScale.reset();
    d->desktop.reset();
    d->appStateManager.reset();
    d->coreEvents.reset();
    d->hooks.reset();
    d->localeFollower.reset();
    d->localeFeed = {};
    providers::qml::installContainer(nullptr);
    GlobalState::instance().shutdown();
}

QCoro::Task<> AppRuntime::init(qint64 osVersion)
{
    Parts &p = *d;
    // Two waits of the first screen start now and run while the settings are read:
    // the database file is opened (on a first start made, with its tables and
    // their syncs to disk) on its own thread, where the restore and the profiles
    // query below queue behind it; and the desktop's text scale, which the window
    // needs before it is shown, is asked of the platform's tool on a worker.
    (void)p.database.open();
    (void)common::runInWorker([] { return platform::platformTextScaleFactor(); });
    auto runtimeOverrides = pr::buildAppStateOverrides(startSeed(osVersion));

    // The stored settings, converted from older data when needed.
    auto readMap = p.preferences.getConfigMap();
    std::optional<models::Json> map = co_await readMap;
    common::Migration migration(p.preferences, p.paths.homeDirPath());
    common::Migration::Callback restore = [&p](models::MigrationData data) -> QCoro::Task<models::Config> {
        models::Config config = data.configMap ? models::Config::fromJson(*data.configMap) : models::Config{};
        const bool restoreRows = !data.profiles.isEmpty() || !data.scripts.isEmpty() || !data.rules.isEmpty() ||
                                 !data.links.isEmpty();
        QFuture<void> rows = restoreRows ? p.database.restore(data.profiles, data.scripts, data.rules, data.links,
                                                              data.proxyGroups)
                                         : QtFuture::makeReadyFuture();
        auto save = p.preferences.saveConfig(config);
        const bool saved = co_await save;
        auto restored = qCoro(rows).waitForFinished();
        co_await restored;
        rows.waitForFinished(); // rethrows a failed restore
        if (!saved)
            common::commonPrint().log(QStringLiteral("the settings could not be saved"), models::LogLevel::warning);
        co_return config;
    };
    auto migrate = migration.migrationIfNeeded(std::move(map), restore);
    const models::Config config = co_await migrate;
    auto settingsOverrides = pr::buildConfigOverrides(config);

    // The services of the container.
    core::CoreServiceOptions coreOptions;
    p.service = std::make_unique<core::CoreService>(p.pipe, p.events, coreOptions);
    // The privileged helper: the core runs through it when it is there, and
    // the TUN switch asks for it (and offers its installation).
    platform::HelperClientOptions helperOptions = p.options.helper;
    if (helperOptions.corePath.isEmpty())
        helperOptions.corePath = p.service->options().corePath;
    p.helper = std::make_unique<desktop::DesktopHelper>(
        std::move(helperOptions), p.paths.helperPath(), common::QtTimerSource::instance(),
        p.options.helperServiceManager ? p.options.helperServiceManager() : nullptr);
    p.helper->attach(*p.service, *p.platform);
    p.controller = std::make_unique<core::CoreController>(
        *p.service, core::CoreControllerPaths{p.paths.homeDirPath(),
                                              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets")),
                                              p.paths.tempDirPath()});
    p.validator = std::make_unique<ControllerValidator>(*p.controller);
    p.profileService = std::make_unique<common::ProfileService>(p.paths, common::Request::instance(), *p.validator);
    p.status = std::make_shared<manager::StatusManager>(
        std::shared_ptr<common::TimerSource>(unowned(static_cast<common::TimerSource &>(common::QtTimerSource::instance()))));
    p.ui = std::make_shared<AppUiServices>(*p.status);
    p.toastFeed = std::make_unique<ToastFeed>(*p.status);

    std::vector<st::Override> overrides = std::move(runtimeOverrides);
    for (auto &o : settingsOverrides)
        overrides.push_back(std::move(o));
    AppServices services;
    services.dataStore = std::make_shared<pr::DatabaseStore>(p.database);
    services.coreController = p.controller.get();
    for (auto &o : buildServiceOverrides(services))
        overrides.push_back(std::move(o));
    // The provider's session lives in the same settings file as the client's own.
    auto &auth = panel::QuorvelAuthService::instance(p.preferences.store());
    overrides.push_back(ac::uiServicesProvider.overrideWithValue(std::shared_ptr<ac::UiServices>(p.ui)));
    overrides.push_back(ac::coreControllerProvider.overrideWithValue(
        std::shared_ptr<ac::CoreApi>(std::make_shared<ac::ControllerCoreApi>(*p.controller))));
    overrides.push_back(ac::platformServicesProvider.overrideWithValue(std::shared_ptr<ac::PlatformServices>(p.platform)));
    overrides.push_back(ac::appPathProvider.overrideWithValue(unowned(p.paths)));
    overrides.push_back(ac::profileServiceProvider.overrideWithValue(unowned(*p.profileService)));
    overrides.push_back(ac::packageUserAgentProvider.overrideWithValue(
        common::packageUserAgent(QCoreApplication::applicationVersion())));
    overrides.push_back(ac::profileSourcesProvider.overrideWithValue(std::shared_ptr<ac::ProfileSources>(
        std::make_shared<ac::AppProfileSources>(auth, *p.profileService, p.paths))));
    overrides.push_back(ac::storeServicesProvider.overrideWithValue(std::shared_ptr<ac::StoreServices>(
        std::make_shared<ac::AppStoreServices>(p.preferences, p.database, p.paths))));
    overrides.push_back(ac::updateCheckerProvider.overrideWithValue(
        std::shared_ptr<ac::UpdateChecker>(std::make_shared<PanelUpdateChecker>())));
    // The system gives this build no accent colour of its own.
    overrides.push_back(pr::systemSeedColorProvider.overrideWithValue(qint64(0xFF2F8AF7)));
    st::Container &container = GlobalState::instance().init(std::move(overrides));
    p.ui->setContainer(&container);
    // The UI kit keeps the input pages' selections in the state and records first icon
    // downloads in the database, through the hooks it declares.
    widgets::SelectionStore::setCurrent(std::make_shared<ContainerSelectionStore>(container));
    widgets::IconFileSource::setRecorder(
        [&database = p.database](const QString &url) { (void)database.iconRecordsDao().putIfAbsent(url); });
    gate::installAuthGateDeps(gate::AuthGateDeps{&auth, p.preferences.store(), p.preferences.credentials(),
                                                       std::make_shared<gate::ContainerAuthGateEffects>(container)});
    shop::ShopDeps shopDeps;
    shopDeps.service = &auth;
    shopDeps.effects = std::make_shared<shop::ContainerShopEffects>(container);
    shopDeps.timers = &common::QtTimerSource::instance();
    // The tools page shows the provider's account rows; they toast, open the support chat
    // and import a renewed subscription through the shop's effects.
    account::AccountDeps accountDeps;
    accountDeps.service = &auth;
    accountDeps.settings = p.preferences.store();
    accountDeps.toast = [effects = shopDeps.effects](const QString &text) { effects->showToast(text); };
    // The support chat opens in a window of its own once the main window's engine
    // exists; before that, in the browser.
    accountDeps.openChat = [effects = shopDeps.effects, ui = p.ui](const QUrl &url) {
        QQmlEngine *engine = ui->root() ? qmlEngine(ui->root()) : nullptr;
        if (!engine) {
            if (tools::isOpenableUrl(url))
                effects->openUrl(url);
            return;
        }
        // The chat's window shares its graphics with the web view: the shared
        // context is made before the web engine is loaded and the window is made.
        shareGraphicsWithWebViews();
        account::openSupportChatWindow(*engine, url, QString::fromUtf8(build::kSupportChatHost),
                                       account::supportChatDataFolder(qEnvironmentVariable("LOCALAPPDATA"),
                                                                      common::AppPath::instance().cacheDirPath()));
    };
    accountDeps.updateProfile = [effects = shopDeps.effects](panel::QuorvelSubscription subscription) {
        return effects->updateSubscriptionProfile(std::move(subscription), false);
    };
    accountDeps.openUrl = [effects = shopDeps.effects](const QUrl &url) {
        if (tools::isOpenableUrl(url))
            effects->openUrl(url);
    };
    accountDeps.pickImage = [ui = p.ui]() { return ui->pickFile(); };
    accountDeps.website = QString::fromUtf8(build::kProviderWebsiteUrl);
    accountDeps.chatHost = QString::fromUtf8(build::kSupportChatHost);
    accountDeps.chatWorkspaceId = QString::fromUtf8(build::kSupportChatWorkspaceId);
    account::installAccountDeps(std::move(accountDeps));
    tools::ToolsDeps toolsDeps;
    toolsDeps.websiteUrl = QString::fromUtf8(build::kProviderWebsiteUrl);
    toolsDeps.preRelease = build::kPreRelease;
    toolsDeps.crashCore = [controller = p.controller.get()] {
        // The core ends itself; its crash event and exit take the usual crash path.
        auto crashing = controller->crash();
        Q_UNUSED(crashing);
    };
    tools::installToolsDeps(std::move(toolsDeps));
    shop::installShopDeps(std::move(shopDeps));
    // The dashboard's plan card asks the shop to renew the present plan.
    dashboard::DashboardState::setRenewalSink([](const dashboard::PlanRenewal &r) {
        shop::quorvelShopTargetPlanNotifier().setValue(shop::QuorvelShopTargetPlan{r.planId, r.planName, r.plan});
    });
    monitoring::installConnectionsCore(std::make_shared<monitoring::ControllerConnectionsCore>(*p.controller));
    monitoring::installLogSaver(
        [ui = p.ui](QString name, QByteArray bytes) { return ui->saveFile(std::move(name), std::move(bytes)); });

    // The profiles, then the language.
    pr::DatabaseStore store(p.database);
    QFuture<QList<models::Profile>> query = store.queryProfiles();
    auto queried = qCoro(query).waitForFinished();
    co_await queried;
    container.notifier(pr::profilesProvider)->setAndReorder(query.result());

    loadLocale(config.appSettingProps.locale);
}

void AppRuntime::show(QQmlApplicationEngine &engine, const std::function<void()> &beforeWindow)
{
    Parts &p = *d;
    GlobalState &global = GlobalState::instance();
    st::Container &container = global.container();

    // Quorvel.Actions reads its actions from the installed container.
    providers::qml::installContainer(&container);

    p.hooks = std::make_unique<StateHooks>(container, this);
    p.coreEvents = std::make_unique<ac::CoreEventHandler>(container, &p.events);
    p.managerActions = manager::makeContainerManagerActions(container);
    p.appStateManager = std::make_unique<manager::AppStateManager>(
        container, *container.read(pr::debouncerProvider), *p.managerActions,
        manager::AppStateManager::Hooks{.resumeRender = [] {},
                                        .afterNextFrame = [ui = p.ui](std::function<void()> fn) {
                                            ui->afterNextFrame(std::move(fn));
                                        }});
    // The language follows the setting, and the system while the setting is empty.
    p.localeFeed = container.listen<std::optional<QString>>(
        savedLocaleProvider, [](const auto &, const std::optional<QString> &next) { loadLocale(next); });
    p.localeFollower = std::make_unique<SystemLocaleFollower>(container);
    QCoreApplication::instance()->installEventFilter(p.localeFollower.get());

    // The window is made hidden and shown once its frame, size and place are set:
    // shown at once, it would appear at the root's own size with the system's title
    // bar, then lose the bar, change size and move while the user looks at it.
    engine.setInitialProperties({{QStringLiteral("toastFeed"), QVariant::fromValue<QObject *>(p.toastFeed.get())},
                                 {QStringLiteral("visible"), false}});
    if (const QString error = loadRootModule(engine, beforeWindow); !error.isEmpty())
        throw std::runtime_error(error.toStdString());
    p.window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    p.ui->setRoot(p.window);
    p.textScale = std::make_unique<manager::TextScaleFeed>(
        container, platform::platformTextScaleFactor(), [window = p.window](double scale) {
            if (window)
                window->setProperty("textScale", scale);
        });

    // The window, tray, hot keys, system proxy and deep links.
    desktop::DesktopOptions desktopOptions;
    desktopOptions.notify = [ui = p.ui](const QString &text) { ui->showNotifier(text); };
    desktopOptions.keepMemoryWhileAway = p.options.keepMemoryWhileAway;
    p.desktop = std::make_unique<desktop::DesktopIntegration>(container, *p.managerActions, p.window,
                                                              std::move(desktopOptions));
    p.desktop->initWindow(container.read(pr::windowSettingProvider));
    p.window->show();
    p.desktop->setDeepLinkHandler([this](const QUrl &url) { handleInstallConfig(url.toString()); });
    p.desktop->deliverArguments(QCoreApplication::arguments());
    if (p.instance)
        p.desktop->attachSingleInstance(p.instance);
    // The title bar asks for the corners that suit the window's state; the
    // window channel that draws them belongs to the desktop integration.
    if (QObject *header = p.window->findChild<QObject *>(QStringLiteral("windowHeader")))
        connect(header, SIGNAL(cornerPreferenceRequested(bool)), this, SLOT(applyCornerPreference(bool)));
    else
        common::commonPrint().log(QStringLiteral("the title bar was not found; its corner requests are not followed"),
                                  models::LogLevel::warning);

    // The theme manager's report of the view size.
    const auto reportSize = [this] {
        if (d->window)
            d->managerActions->updateViewSize({double(d->window->width()), double(d->window->height())});
    };
    connect(p.window, &QWindow::widthChanged, this, reportSize);
    connect(p.window, &QWindow::heightChanged, this, reportSize);
    reportSize();

    connect(&global, &GlobalState::relaunchRequested, this, [this] { d->platform->showWindow(); });
    // A kill, the end of the session or a stop of the user service ends the
    // client the way its own exit does: the system proxy is cleared, the core
    // stopped and the settings saved, instead of leaving the desktop pointed
    // at a port nobody serves.
    p.terminationSignals = std::make_unique<platform::TerminationSignals>();
    connect(p.terminationSignals.get(), &platform::TerminationSignals::received, this, [this](int signal) {
        common::commonPrint().log(QStringLiteral("signal %1: exit").arg(signal));
        if (d->managerActions)
            d->managerActions->handleExit();
    });
    connect(p.window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility) {
        if (d->appStateManager)
            d->appStateManager->didChangeAppLifecycleState(QGuiApplication::applicationState());
    });

    // At exit the engine goes before the runtime: ~QWindow then reports the window
    // hidden when its QQuickWindow part is already gone, and a listener that reached
    // the window would use half of it. Its content item goes first, inside
    // ~QQuickWindow: from then on the runtime and the screens' services let it be.
    QWindow *const window = p.window.data();
    connect(p.window->contentItem(), &QObject::destroyed, this, [this, window] {
        disconnect(window, nullptr, this, nullptr);
        d->ui->setRoot(nullptr);
    });

    // The rest of start-up runs once the first frame is on screen.
    connect(
        p.window, &QQuickWindow::frameSwapped, this,
        [this] {
            Parts &p = *d;
            // The URL schemes are registered once the first frame is on screen: on
            // Linux that writes a desktop entry and starts xdg-mime (a shell script)
            // once per scheme, and the first screen needs none of it.
            auto schemes = registerUrlSchemes(p.desktop.get());
            Q_UNUSED(schemes);
            // The platform's network watch is set up once the first frame is on
            // screen: loading its backends (on Linux also asking a network service
            // that may not be there) took about 90 ms and 3 MB before the window
            // showed, and the first screen needs none of it.
            p.connectivity = std::make_unique<manager::ConnectivityManager>(
                [](const QStringList &kinds) { GlobalState::instance().onConnectivityChanged(kinds); });
            auto steps = makeContainerStartupSteps(
                GlobalState::instance().container(),
                [platform = p.platform](bool visible) {
                    if (visible)
                        platform->showWindow();
                    else
                        platform->hideWindow();
                },
                [](bool on) { platform::AutoLaunch::instance().updateStatus(on); });
            GlobalState::AttachOptions options{.preferencesOpened = p.preferences.isInit(),
                                               .preferencesPath = p.paths.sharedPreferencesPath(),
                                               .relaunchSignalPath = p.paths.relaunchSignalFilePath()};
            auto attach = GlobalState::instance().attach(std::move(steps), options);
            Q_UNUSED(attach);
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void AppRuntime::setSingleInstance(platform::SingleInstance *instance)
{
    d->instance = instance;
    if (d->desktop && instance)
        d->desktop->attachSingleInstance(instance);
}

void AppRuntime::applyCornerPreference(bool round)
{
    if (d->desktop && d->window)
        d->desktop->windowExt().setWindowCornerPreference(d->window, round);
}

void AppRuntime::handleInstallConfig(const QString &url)
{
    auto question = GlobalState::instance().handleInstallConfig(url);
    Q_UNUSED(question);
}

void showInitError(QQmlApplicationEngine &engine, const QString &error, const QString &stackTrace)
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("error"), error}, {QStringLiteral("stackTrace"), stackTrace}});
    engine.load(QUrl(QStringLiteral("qrc:/Quorvel/App/InitErrorScreen.qml")));
}

} // namespace quorvel::app

#include "moc_app_runtime.cpp"
