// Runs the profiles page's Qt Quick tests against a container of the real
// providers and actions on in-memory services: profiles are downloaded from a
// loopback server and stored by the real profile file operations in a
// temporary folder, the screens' dialogs and pickers are the recording fake,
// and a probe stores and deletes profiles and reads what happened.
#include "actions/app_services.h"
#include "actions/profiles_action.h"
#include "common/profile_service.h"
#include "common/request.h"
#include "l10n/app_localizations.h"
#include "providers/database_lists.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"
#include "qml_plugins.h"

#include "fake_core_api.h"
#include "fake_timer_source.h"
#include "fake_ui_services.h"
#include "loopback_http_server.h"
#include "state_qml_test_setup.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

namespace st = quorvel::state;
namespace pr = quorvel::providers;
namespace ac = quorvel::actions;
namespace common = quorvel::common;
namespace models = quorvel::models;

namespace {

const QByteArray kProfileYaml = "proxies:\n  - {name: hk, type: ss}\nproxy-groups: []\n";

/// Stands in for the core's check: a profile must start with a proxies list.
class ProxiesListValidator final : public common::ConfigValidator
{
public:
    QCoro::Task<QString> validateConfig(QString path) override
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !file.readAll().startsWith("proxies:"))
            co_return QStringLiteral("not a profile");
        co_return QString();
    }
};

/// The profile sources on a loopback server and the real file operations.
class LoopbackSources final : public ac::ProfileSources
{
public:
    LoopbackSources(common::Request &request, common::ProfileService &files, common::AppPath &paths)
        : m_request(request), m_files(files), m_paths(paths)
    {
    }
    QCoro::Task<quorvel::panel::QuorvelDownloadedProfile> downloadProfile(QString url) override
    {
        auto getting = m_request.getFileResponseForUrl(url);
        const auto response = co_await getting;
        co_return quorvel::panel::QuorvelDownloadedProfile{response.body, response.header("subscription-userinfo")};
    }
    [[nodiscard]] bool hasSession() const override { return false; }
    QCoro::Task<bool> restoreSession() override { co_return false; }
    QCoro::Task<> ensureApiConfig() override { co_return; }
    QCoro::Task<models::Profile> saveFile(models::Profile profile, QByteArray bytes) override
    {
        auto saving = m_files.saveFile(std::move(profile), std::move(bytes));
        co_return co_await saving;
    }
    QCoro::Task<models::Profile> update(models::Profile profile) override
    {
        auto updating = m_files.update(std::move(profile));
        co_return co_await updating;
    }
    [[nodiscard]] QString profilePath(qint64 id) const override { return m_paths.getProfilePath(QString::number(id)); }
    [[nodiscard]] QString providersDirPath(qint64 id) const override
    {
        return m_paths.getProvidersDirPath(QString::number(id));
    }

private:
    common::Request &m_request;
    common::ProfileService &m_files;
    common::AppPath &m_paths;
};

struct LoopbackWorld {
    QTemporaryDir home;
    std::shared_ptr<common::AppPath> paths = std::make_shared<common::AppPath>(
        common::AppPath::Roots{home.path() + "/home", home.path() + "/downloads", home.path() + "/temp",
                               home.path() + "/cache", home.path() + "/bin"});
    quorvel::testing::FakeTimerSource timers;
    common::Request request{timers, common::Request::Options{}};
    ProxiesListValidator validator;
    std::shared_ptr<common::ProfileService> files = std::make_shared<common::ProfileService>(*paths, request, validator);
    std::shared_ptr<LoopbackSources> sources = std::make_shared<LoopbackSources>(request, *files, *paths);
    std::shared_ptr<ac::testing::FakeUiServices> ui = std::make_shared<ac::testing::FakeUiServices>();
    std::shared_ptr<ac::testing::FakeCoreApi> core = std::make_shared<ac::testing::FakeCoreApi>();
    LoopbackHttpServer server;

    LoopbackWorld()
    {
        server.route("/good", {200, {{"subscription-userinfo", "upload=1073741824; download=1073741824; "
                                                               "total=10737418240; expire=0"}},
                               kProfileYaml});
        server.route("/other", {200, {}, kProfileYaml + "# other\n"});
        server.route("/broken", {500, {}, "server error"});
        server.route("/invalid", {200, {}, "just text"});
    }
};

} // namespace

class ProfilesProbe : public QObject
{
    Q_OBJECT
public:
    ProfilesProbe(st::Container &container, LoopbackWorld &services) : m_container(container), m_s(services) {}

    Q_INVOKABLE void putProfile(int id, const QString &label, const QString &url)
    {
        models::Profile profile;
        profile.id = id;
        profile.label = label;
        profile.url = url;
        profile.order = id;
        m_container.notifier(pr::profilesProvider)->put(profile);
    }
    Q_INVOKABLE void deleteProfile(int id) { m_container.notifier(pr::profilesProvider)->del(id); }
    Q_INVOKABLE void clear()
    {
        for (const auto &p : m_container.read(pr::profilesProvider))
            m_container.notifier(pr::profilesProvider)->del(p.id);
        m_container.notifier(pr::currentProfileIdProvider)->setState(std::nullopt);
        *m_s.ui = ac::testing::FakeUiServices{};
        m_s.ui->poppable = true;
        m_s.core->validateReply.clear();
        m_s.core->calls.clear();
        m_s.server.received.clear();
    }
    /// -1 for none.
    Q_INVOKABLE int currentId() const
    {
        return int(m_container.read(pr::currentProfileIdProvider).value_or(-1));
    }
    Q_INVOKABLE void setViewSize(double width, double height)
    {
        m_container.notifier(pr::viewSizeProvider)->setState(models::ViewSize{width, height});
    }
    Q_INVOKABLE QStringList ids() const
    {
        QStringList out;
        for (const auto &p : m_container.read(pr::profilesProvider))
            out << QString::number(p.id);
        return out;
    }
    Q_INVOKABLE QString label(int id) const
    {
        const auto p = models::ProfilesExt::getProfile(m_container.read(pr::profilesProvider), id);
        return p ? p->label : QStringLiteral("<none>");
    }
    Q_INVOKABLE QString url(int id) const
    {
        const auto p = models::ProfilesExt::getProfile(m_container.read(pr::profilesProvider), id);
        return p ? p->url : QStringLiteral("<none>");
    }
    Q_INVOKABLE bool autoUpdate(int id) const
    {
        const auto p = models::ProfilesExt::getProfile(m_container.read(pr::profilesProvider), id);
        return p && p->autoUpdate;
    }
    Q_INVOKABLE double intervalMinutes(int id) const
    {
        const auto p = models::ProfilesExt::getProfile(m_container.read(pr::profilesProvider), id);
        return p ? double(std::chrono::duration_cast<std::chrono::minutes>(p->autoUpdateDuration).count()) : -1;
    }
    Q_INVOKABLE QString fileText(int id) const
    {
        QFile file(m_s.sources->profilePath(id));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
    }
    Q_INVOKABLE void writeFile(int id, const QString &text)
    {
        const QString path = m_s.sources->profilePath(id);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }
    Q_INVOKABLE QString serverUrl(const QString &path) const { return m_s.server.url(path); }
    Q_INVOKABLE int requests() const { return int(m_s.server.received.size()); }
    Q_INVOKABLE bool onProxiesPage() const
    {
        return m_container.read(pr::currentPageLabelProvider) == models::PageLabel::proxies;
    }
    Q_INVOKABLE void showProfilesPage()
    {
        m_container.notifier(pr::currentPageLabelProvider)->setState(models::PageLabel::profiles);
    }
    Q_INVOKABLE int pops() const { return m_s.ui->pops; }

    // The screens' fake: dialogs, toasts, picks.
    Q_INVOKABLE QStringList notifiers() const { return m_s.ui->notifiers; }
    Q_INVOKABLE QStringList errorDialogs() const
    {
        QStringList out;
        for (const auto &[title, text] : m_s.ui->errorDialogs)
            out << title + QStringLiteral(": ") + text;
        return out;
    }
    Q_INVOKABLE QStringList messages() const
    {
        QStringList out;
        for (const auto &m : m_s.ui->messages)
            out << m.text;
        return out;
    }
    Q_INVOKABLE void answerNext(bool yes) { m_s.ui->messageAnswers.push_back(yes); }
    Q_INVOKABLE void pickFixture(const QString &name, const QString &content)
    {
        m_s.ui->pickedFile = common::PickedFile{name, QStringLiteral("/fixtures/") + name, content.toUtf8()};
    }
    Q_INVOKABLE void pickQrCode(const QString &text) { m_s.ui->pickedQrCode = text; }
    Q_INVOKABLE QString clipboard() const { return QGuiApplication::clipboard()->text(); }
    Q_INVOKABLE int validations() const { return int(m_s.core->calls.count(QStringLiteral("validateConfigWithData"))); }
    Q_INVOKABLE void rejectEditedText(const QString &message) { m_s.core->validateReply = message; }

private:
    st::Container &m_container;
    LoopbackWorld &m_s;
};

struct ServicesHolder {
    std::unique_ptr<LoopbackWorld> services = std::make_unique<LoopbackWorld>();
};

class Setup : private ServicesHolder, public quorvel::testing::StateQmlTestSetup
{
public:
    Setup()
        : StateQmlTestSetup(
              {
                  ac::uiServicesProvider.overrideWithValue(std::shared_ptr<ac::UiServices>(services->ui)),
                  ac::coreControllerProvider.overrideWithValue(std::shared_ptr<ac::CoreApi>(services->core)),
                  ac::profileSourcesProvider.overrideWithValue(std::shared_ptr<ac::ProfileSources>(services->sources)),
                  ac::appPathProvider.overrideWithValue(services->paths),
                  ac::profileServiceProvider.overrideWithValue(services->files),
              },
              Services::fakes)
    {
    }

private:
    void prepareState(st::Container &container) override
    {
        quorvel::l10n::AppLocalizations::load(quorvel::l10n::LocaleId{"en", std::nullopt, std::nullopt});
        m_probe = std::make_unique<ProfilesProbe>(container, *services);
        exposeToQml(QStringLiteral("probe"), m_probe.get());
    }
    void tearDownState() override { m_probe.reset(); }

    std::unique_ptr<ProfilesProbe> m_probe;
};

QUICK_TEST_MAIN_WITH_SETUP(profiles_qml_test, Setup)

#include "profiles_qml_test_main.moc"
