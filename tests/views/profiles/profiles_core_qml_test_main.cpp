// Runs the profiles page's Qt Quick end-to-end test: the real page, add sheet and edit
// view, driven with keys and mouse, over the real actions, pipe, core service and
// controller of a stand-in core process, with subscriptions downloaded from a loopback
// server. A probe reads the stored profiles and what the core runs; the clock of the
// action harness moves with real time while the tests run.
#include "subscription_fixture.h"
#include "loopback_http_server.h"
#include "loopback_profile_sources.h"
#include "qml_test_setup.h"
#include "standin_core.h"

#include "actions/core_action.h"
#include "l10n/app_localizations.h"
#include "providers/qml/facade.h"
#include "qml_plugins.h"

#include <QPointer>
#include <QTimer>
#include <QtQuickTest>

#include <memory>

namespace ac = quorvel::actions;
namespace at = quorvel::actions::testing;
namespace pv = quorvel::providers;
namespace models = quorvel::models;

namespace {

/// The recording screens, except that closing every route above the first reaches the
/// test's window, as the application's root does it.
class WindowUiServices final : public at::FakeUiServices
{
public:
    [[nodiscard]] bool canPop() const override
    {
        QVariant answer;
        if (m_root)
            QMetaObject::invokeMethod(m_root.data(), "canPopRoute", Q_RETURN_ARG(QVariant, answer));
        return answer.toBool();
    }
    void popUntilFirst() override
    {
        ++pops;
        if (m_root)
            QMetaObject::invokeMethod(m_root.data(), "popUntilFirst");
    }
    void setRoot(QObject *root) { m_root = root; }

private:
    QPointer<QObject> m_root;
};

using quorvel::testing::subscription;

} // namespace

class CoreProbe : public QObject
{
    Q_OBJECT
public:
    CoreProbe()
    {
        m_h->ui = m_ui;
        m_clock.setInterval(5);
        connect(&m_clock, &QTimer::timeout, this, &CoreProbe::tick);
    }
    ~CoreProbe() override { stop(); }

    /// Installs the harness's container into the QML facade: before the first engine.
    void install()
    {
        m_core = std::make_unique<at::StandinCore>(*m_h, QStringLiteral(QUORVEL_STANDIN_PATH),
                                                    QStringLiteral("profiles_qml"));
        m_downloads = std::make_unique<at::LoopbackProfileSources>(m_h->request, *m_h->profileFiles, *m_h->paths);
        models::Config config;
        config.patchClashConfig.mixedPort = at::freeLoopbackPort();
        auto overrides = pv::buildConfigOverrides(config);
        m_core->addOverrides(overrides);
        overrides.push_back(ac::profileSourcesProvider.overrideWithValue(
            std::shared_ptr<ac::ProfileSources>(m_downloads.get(), [](ac::ProfileSources *) {})));
        m_h->makeActions(std::move(overrides));
        m_core->attach();
        pv::qml::installContainer(m_h->c.get());
        m_h->turn();
    }

    /// Connects and starts the core, then lets the clock run: "" or what failed.
    Q_INVOKABLE QString start()
    {
        if (m_clock.isActive())
            return {};
        try {
            m_h->drive(m_h->action(ac::coreActionProvider)->connectCore(), at::Clock::moves, 600'000);
            if (m_h->c->read(pv::coreStatusProvider) != models::CoreStatus::connected)
                return QStringLiteral("the core did not connect");
            m_h->drive(m_h->action(ac::coreActionProvider)->initCore(), at::Clock::moves, 600'000);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        m_h->c->notifier(pv::initProvider)->setState(true);
        m_h->turn();
        m_clock.start();
        return {};
    }

    /// Lets what is under way finish, then closes the core and takes the state out of QML.
    void stop()
    {
        if (!m_core)
            return;
        m_clock.stop();
        for (int i = 0; i < 400 && m_asking; ++i)
            m_h->pass(10);
        m_h->finishPending();
        pv::qml::resetFacade();
        m_core->close();
        m_core.reset();
        m_h.reset();
    }

    /// The window whose routes the actions close.
    Q_INVOKABLE void setWindowRoot(QObject *root) { m_ui->setRoot(root); }
    Q_INVOKABLE void setViewSize(double width, double height)
    {
        m_h->c->notifier(pv::viewSizeProvider)->setState(models::ViewSize{width, height});
    }

    /// The loopback server answers `path` with a subscription of one group, `group`.
    Q_INVOKABLE void serve(const QString &path, const QString &group)
    {
        server().route(path.toUtf8(), {200, {{"subscription-userinfo", "upload=0; download=1024; total=10240; expire=0"}},
                                       subscription(group)});
    }
    Q_INVOKABLE QString serverUrl(const QString &path) { return server().url(path); }

    /// Ids cross as text (new profiles get 64-bit ids), in the stored order.
    Q_INVOKABLE QStringList ids() const
    {
        QStringList out;
        for (const auto &p : m_h->profiles())
            out << QString::number(p.id);
        return out;
    }
    Q_INVOKABLE QString idOf(const QString &url) const
    {
        for (const auto &p : m_h->profiles()) {
            if (p.url == url)
                return QString::number(p.id);
        }
        return {};
    }
    Q_INVOKABLE QString currentId() const
    {
        const auto id = m_h->currentId();
        return id ? QString::number(*id) : QString();
    }
    Q_INVOKABLE QString label(const QString &id) const
    {
        const auto p = m_h->profile(id.toLongLong());
        return p ? p->label : QStringLiteral("<none>");
    }
    Q_INVOKABLE QString url(const QString &id) const
    {
        const auto p = m_h->profile(id.toLongLong());
        return p ? p->url : QStringLiteral("<none>");
    }
    Q_INVOKABLE double intervalMinutes(const QString &id) const
    {
        const auto p = m_h->profile(id.toLongLong());
        return p ? double(std::chrono::duration_cast<std::chrono::minutes>(p->autoUpdateDuration).count()) : -1;
    }

    /// The groups (GLOBAL left out, joined by commas) of what the core runs, as last
    /// read; each call starts a new read unless one is under way.
    Q_INVOKABLE QString coreGroups()
    {
        if (!m_asking && m_core) {
            m_asking = true;
            m_ask.emplace(askGroups());
        }
        return m_groups;
    }

    Q_INVOKABLE void answerNext(bool yes) { m_ui->messageAnswers.push_back(yes); }
    Q_INVOKABLE QStringList errorDialogs() const
    {
        QStringList out;
        for (const auto &[title, text] : m_ui->errorDialogs)
            out << title + QStringLiteral(": ") + text;
        return out;
    }
    Q_INVOKABLE QStringList notifiers() const { return m_ui->notifiers; }

private:
    /// Made on first use, once the application's event dispatcher exists.
    LoopbackHttpServer &server()
    {
        if (!m_server)
            m_server = std::make_unique<LoopbackHttpServer>();
        return *m_server;
    }

    QCoro::Task<> askGroups()
    {
        QStringList names;
        try {
            auto reading = m_core->controller().getProxiesGroups(QString(), {}, {}, models::ProxiesSortType::none);
            const auto groups = co_await reading;
            for (const auto &group : groups) {
                if (group.name != QLatin1String("GLOBAL"))
                    names << group.name;
            }
        } catch (const std::exception &e) {
            names = QStringList{QStringLiteral("<%1>").arg(QString::fromUtf8(e.what()))};
        }
        m_groups = names.join(QLatin1Char(','));
        m_asking = false;
    }

    /// Fake time runs at about four times real time; the screens' next-frame work runs with it.
    void tick()
    {
        if (m_ticking || !m_h)
            return;
        m_ticking = true;
        m_h->runFrames();
        m_h->advance(20);
        m_ticking = false;
    }

    std::shared_ptr<WindowUiServices> m_ui = std::make_shared<WindowUiServices>();
    std::unique_ptr<at::ActionHarness> m_h = std::make_unique<at::ActionHarness>();
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<at::LoopbackProfileSources> m_downloads;
    std::unique_ptr<at::StandinCore> m_core;
    QTimer m_clock;
    bool m_ticking = false;
    bool m_asking = false;
    QString m_groups;
    std::optional<QCoro::Task<>> m_ask;
};

class Setup : public quorvel::testing::QmlTestSetup
{
public:
    Setup() { qunsetenv("QUORVEL_STANDIN_FAULTS"); }

private:
    void prepare() override
    {
        quorvel::l10n::AppLocalizations::load(quorvel::l10n::LocaleId{"en", std::nullopt, std::nullopt});
        m_probe = std::make_unique<CoreProbe>();
        m_probe->install();
        exposeToQml(QStringLiteral("probe"), m_probe.get());
    }
    void tearDown() override { m_probe.reset(); }

    std::unique_ptr<CoreProbe> m_probe;
};

QUICK_TEST_MAIN_WITH_SETUP(profiles_core_qml_test, Setup)

#include "profiles_core_qml_test_main.moc"
