// Runs the profiles page's Qt Quick tests against a container of the real
// providers and actions on in-memory services: profiles are downloaded from a
// loopback server and stored by the real profile file operations in a
// temporary folder, the screens' dialogs and pickers are the recording fake,
// and a probe stores and deletes profiles and reads what happened.
#include "actions/app_services.h"
#include "actions/profiles_action.h"
#include "common/picker.h"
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
#include "loopback_profile_sources.h"
#include "state_qml_test_setup.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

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

/// The image dialog hands over a picture the test drew; the picker reads it
/// with the client's own QR decoder.
class DrawnImageDialogs final : public common::FileDialogs
{
public:
    QCoro::Task<std::optional<QString>> openFile(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> saveFile(QString, QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> pickImage() override
    {
        auto copy = image;
        co_return copy;
    }
    std::optional<QString> image;
};

/// The recording screens, except that a QR code is read from a real image.
class ImageQrUiServices final : public ac::testing::FakeUiServices
{
public:
    explicit ImageQrUiServices(common::Picker &picker) : m_picker(picker) {}
    QCoro::Task<std::optional<QString>> pickConfigQrCode() override
    {
        auto picking = m_picker.pickerConfigQRCode();
        co_return co_await picking;
    }

private:
    common::Picker &m_picker;
};

/// A QR code of `text` as black modules on white, the way a screenshot holds one.
QImage drawQrCode(const QString &text)
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    writer.setMargin(8);
    const ZXing::BitMatrix matrix = writer.encode(text.toStdString(), 160, 160);
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < matrix.width(); ++x)
            line[x] = matrix.get(x, y) ? 0 : 255;
    }
    return image;
}

struct LoopbackWorld {
    QTemporaryDir home;
    std::shared_ptr<common::AppPath> paths = std::make_shared<common::AppPath>(
        common::AppPath::Roots{home.path() + "/home", home.path() + "/downloads", home.path() + "/temp",
                               home.path() + "/cache", home.path() + "/bin"});
    quorvel::testing::FakeTimerSource timers;
    common::Request request{timers, common::Request::Options{}};
    ProxiesListValidator validator;
    std::shared_ptr<common::ProfileService> files = std::make_shared<common::ProfileService>(*paths, request, validator);
    std::shared_ptr<ac::testing::LoopbackProfileSources> sources =
        std::make_shared<ac::testing::LoopbackProfileSources>(request, *files, *paths);
    DrawnImageDialogs dialogs;
    common::Picker picker{dialogs, *paths};
    std::shared_ptr<ImageQrUiServices> ui = std::make_shared<ImageQrUiServices>(picker);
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

    Q_INVOKABLE void putProfile(const QString &id, const QString &label, const QString &url)
    {
        models::Profile profile;
        profile.id = id.toLongLong();
        profile.label = label;
        profile.url = url;
        profile.order = profile.id;
        m_container.notifier(pr::profilesProvider)->put(profile);
    }
    Q_INVOKABLE void deleteProfile(const QString &id)
    {
        m_container.notifier(pr::profilesProvider)->del(id.toLongLong());
    }
    Q_INVOKABLE void clear()
    {
        for (const auto &p : m_container.read(pr::profilesProvider))
            m_container.notifier(pr::profilesProvider)->del(p.id);
        m_container.notifier(pr::currentProfileIdProvider)->setState(std::nullopt);
        static_cast<ac::testing::FakeUiServices &>(*m_s.ui) = ac::testing::FakeUiServices{};
        m_s.dialogs.image.reset();
        m_s.ui->poppable = true;
        m_s.core->validateReply.clear();
        m_s.core->calls.clear();
        m_s.server.received.clear();
    }
    Q_INVOKABLE void setCurrent(const QString &id)
    {
        m_container.notifier(pr::currentProfileIdProvider)->setState(id.toLongLong());
    }
    /// Ids cross as text (new profiles get 64-bit ids); "" for none.
    Q_INVOKABLE QString currentId() const
    {
        const auto id = m_container.read(pr::currentProfileIdProvider);
        return id ? QString::number(*id) : QString();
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
    Q_INVOKABLE QString label(const QString &id) const
    {
        const auto p = models::ProfilesExt::getProfile(m_container.read(pr::profilesProvider), id.toLongLong());
        return p ? p->label : QStringLiteral("<none>");
    }
    Q_INVOKABLE QString url(const QString &id) const
    {
        const auto p = models::ProfilesExt::getProfile(m_container.read(pr::profilesProvider), id.toLongLong());
        return p ? p->url : QStringLiteral("<none>");
    }
    Q_INVOKABLE bool autoUpdate(const QString &id) const
    {
        const auto p = models::ProfilesExt::getProfile(m_container.read(pr::profilesProvider), id.toLongLong());
        return p && p->autoUpdate;
    }
    Q_INVOKABLE double intervalMinutes(const QString &id) const
    {
        const auto p = models::ProfilesExt::getProfile(m_container.read(pr::profilesProvider), id.toLongLong());
        return p ? double(std::chrono::duration_cast<std::chrono::minutes>(p->autoUpdateDuration).count()) : -1;
    }
    Q_INVOKABLE QString fileText(const QString &id) const
    {
        QFile file(m_s.sources->profilePath(id.toLongLong()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
    }
    Q_INVOKABLE void writeFile(const QString &id, const QString &text)
    {
        const QString path = m_s.sources->profilePath(id.toLongLong());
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
    /// The next image pick gives a picture of a QR code holding `text`.
    Q_INVOKABLE void pickQrImage(const QString &text)
    {
        const QString path = m_s.home.filePath(QStringLiteral("qr.png"));
        drawQrCode(text).save(path, "PNG");
        m_s.dialogs.image = path;
    }
    Q_INVOKABLE QString clipboard() const { return QGuiApplication::clipboard()->text(); }
    Q_INVOKABLE int validations() const { return int(m_s.core->calls.count(QStringLiteral("validateConfigWithData"))); }
    Q_INVOKABLE void rejectEditedText(const QString &message) { m_s.core->validateReply = message; }

private:
    st::Container &m_container;
    LoopbackWorld &m_s;
};

/// The world is made on first use, once the application exists: its server's
/// socket notifier and the HTTP client need the application's event dispatcher
/// (a server made before it accepted nothing, and every download waited forever).
struct ServicesHolder {
    std::unique_ptr<LoopbackWorld> services;
    LoopbackWorld &world()
    {
        if (!services)
            services = std::make_unique<LoopbackWorld>();
        return *services;
    }
};

class Setup : private ServicesHolder, public quorvel::testing::StateQmlTestSetup
{
public:
    Setup()
        : StateQmlTestSetup(
              {
                  ac::uiServicesProvider.overrideWith(
                      [this](st::Ref &) { return std::shared_ptr<ac::UiServices>(world().ui); }),
                  ac::coreControllerProvider.overrideWith(
                      [this](st::Ref &) { return std::shared_ptr<ac::CoreApi>(world().core); }),
                  ac::profileSourcesProvider.overrideWith(
                      [this](st::Ref &) { return std::shared_ptr<ac::ProfileSources>(world().sources); }),
                  ac::appPathProvider.overrideWith([this](st::Ref &) { return world().paths; }),
                  ac::profileServiceProvider.overrideWith([this](st::Ref &) { return world().files; }),
              },
              Services::fakes)
    {
    }

private:
    void prepareState(st::Container &container) override
    {
        quorvel::l10n::AppLocalizations::load(quorvel::l10n::LocaleId{"en", std::nullopt, std::nullopt});
        m_probe = std::make_unique<ProfilesProbe>(container, world());
        exposeToQml(QStringLiteral("probe"), m_probe.get());
    }
    void tearDownState() override { m_probe.reset(); }

    std::unique_ptr<ProfilesProbe> m_probe;
};

QUICK_TEST_MAIN_WITH_SETUP(profiles_qml_test, Setup)

#include "profiles_qml_test_main.moc"
