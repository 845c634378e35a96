// Runs the home page's Qt Quick tests against a container of the real providers
// and the real system action (with in-memory services), whose window and settings
// store are recorded.
#include "actions/store_action.h"
#include "actions/system_action.h"
#include "providers/navigation_providers.h"
#include "qml_plugins.h"

#include "fake_platform_services.h"
#include "state_qml_test_setup.h"

#include <QUrl>
#include <QtQuickTest>

#include <memory>

namespace st = quorvel::state;
namespace pr = quorvel::providers;
namespace models = quorvel::models;

namespace ac = quorvel::actions;

// What the back-or-exit action did: with "minimise on exit" on (the default) it
// saves the settings and sends the window back.
class SystemActionRecord : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int backOrExitCalls READ backOrExitCalls NOTIFY callsChanged)
    Q_PROPERTY(int saves READ saves NOTIFY callsChanged)
public:
    [[nodiscard]] int backOrExitCalls() const { return int(platform->calls.count(QStringLiteral("back"))); }
    [[nodiscard]] int saves() const { return m_saves; }
    Q_INVOKABLE void reset()
    {
        platform->calls.clear();
        m_saves = 0;
        emit callsChanged();
    }
    void saved()
    {
        ++m_saves;
        emit callsChanged();
    }

    // Tells QML of each window call as it is made.
    class Platform final : public ac::testing::FakePlatformServices
    {
    public:
        explicit Platform(SystemActionRecord &record) : m_record(record) {}
        void back() override
        {
            FakePlatformServices::back();
            emit m_record.callsChanged();
        }

    private:
        SystemActionRecord &m_record;
    };
    std::shared_ptr<Platform> platform = std::make_shared<Platform>(*this);

signals:
    void callsChanged();

private:
    int m_saves = 0;
};

class RecordingStoreServices final : public ac::StoreServices
{
public:
    explicit RecordingStoreServices(SystemActionRecord &record) : m_record(record) {}
    QCoro::Task<bool> saveConfig(quorvel::models::Config) override
    {
        m_record.saved();
        co_return true;
    }
    void clearPreferences() override {}
    QCoro::Task<> closeDatabase() override { co_return; }
    [[nodiscard]] const quorvel::common::AppPath &paths() const override { throw std::logic_error("no paths here"); }

private:
    SystemActionRecord &m_record;
};

// Lets the QML side change state the way the core and start-up would.
class Probe : public QObject
{
    Q_OBJECT
public:
    explicit Probe(st::Container &c) : m_c(c) {}
    Q_INVOKABLE void setViewSize(double width, double height)
    {
        m_c.notifier(pr::viewSizeProvider)->setState(models::ViewSize{width, height});
    }
    Q_INVOKABLE void setStarted(bool on) { m_c.notifier(pr::initProvider)->setState(on); }
    Q_INVOKABLE void setGroups(bool any)
    {
        QList<models::Group> groups;
        if (any) {
            models::Group g;
            g.name = QStringLiteral("Auto");
            g.hidden = false;
            g.all = {models::Proxy{QStringLiteral("a"), QStringLiteral("Shadowsocks"), std::nullopt}};
            groups.append(g);
        }
        m_c.notifier(pr::groupsProvider)->setState(groups);
    }
    Q_INVOKABLE void setAnimate(bool on)
    {
        m_c.notifier(pr::appSettingProvider)->update([on](models::AppSettingProps s) {
            s.isAnimateToPage = on;
            return s;
        });
    }
    Q_INVOKABLE int pageLabel() { return int(m_c.read(pr::currentPageLabelProvider)); }
    Q_INVOKABLE void setPageLabel(int label) { m_c.notifier(pr::currentPageLabelProvider)->setState(models::PageLabel(label)); }
    Q_INVOKABLE bool backBlocked() { return m_c.read(pr::backBlockProvider); }
    Q_INVOKABLE double sideWidth() { return m_c.read(pr::sideWidthProvider); }

private:
    st::Container &m_c;
};

// The record comes first: the container's overrides are made from it.
struct RecordHolder {
    SystemActionRecord record;
};

class Setup : private RecordHolder, public quorvel::testing::StateQmlTestSetup
{
public:
    Setup()
        : StateQmlTestSetup(
              {
                  ac::platformServicesProvider.overrideWithValue(std::shared_ptr<ac::PlatformServices>(record.platform)),
                  ac::storeServicesProvider.overrideWithValue(
                      std::shared_ptr<ac::StoreServices>(std::make_shared<RecordingStoreServices>(record))),
              },
              Services::fakes)
    {
    }

private:
    void prepareState(st::Container &container) override
    {
        m_probe = std::make_unique<Probe>(container);
        exposeToQml(QStringLiteral("probe"), m_probe.get());
        exposeToQml(QStringLiteral("systemAction"), &record);
        exposeToQml(QStringLiteral("shippedIcon"), QVariant(QUrl::fromLocalFile(QStringLiteral(QUORVEL_SHIPPED_ICON))));
    }
    void tearDownState() override { m_probe.reset(); }

    std::unique_ptr<Probe> m_probe;
};

QUICK_TEST_MAIN_WITH_SETUP(home_qml_test, Setup)

#include "home_qml_test_main.moc"
