// Runs the proxies page's Qt Quick tests against a container of the real
// providers and actions on fake services.
#include "providers/database_lists.h"
#include "providers/derived_state.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"
#include "qml_plugins.h"

#include "fake_core_api.h"
#include "fake_ui_services.h"
#include "state_qml_test_setup.h"

#include <QtQuickTest>

namespace st = quorvel::state;
namespace pr = quorvel::providers;
namespace models = quorvel::models;

// Lets the QML side change state the way the core would.
class Probe : public QObject
{
    Q_OBJECT
public:
    explicit Probe(st::Container &c) : m_c(c) {}
    Q_INVOKABLE void setGroups(int groupCount, int proxiesPerGroup)
    {
        QList<models::Group> groups;
        for (int g = 0; g < groupCount; ++g) {
            models::Group group;
            group.name = QStringLiteral("Group %1").arg(g);
            group.type = g == 1   ? models::GroupType::URLTest
                         : g == 2 ? models::GroupType::LoadBalance
                                  : models::GroupType::Selector;
            group.hidden = false;
            for (int p = 0; p < proxiesPerGroup; ++p)
                group.all.append(models::Proxy{QStringLiteral("HK %1-%2 Netflix").arg(g).arg(p),
                                               QStringLiteral("Shadowsocks"), std::nullopt});
            groups.append(group);
        }
        m_c.notifier(pr::groupsProvider)->setState(groups);
    }
    Q_INVOKABLE void setDelay(const QString &name, int value)
    {
        m_c.notifier(pr::delayDataSourceProvider)->setDelay(models::Delay{name, QStringLiteral("http://t"), value});
    }
    /// No results, as after a start: a test's delays do not reach the next test.
    Q_INVOKABLE void clearDelays() { m_c.notifier(pr::delayDataSourceProvider)->setState(models::DelayMap{}); }
    Q_INVOKABLE void setViewSize(double width, double height)
    {
        m_c.notifier(pr::viewSizeProvider)->setState(models::ViewSize{width, height});
    }
    Q_INVOKABLE int pageLabel() { return int(m_c.read(pr::currentPageLabelProvider)); }
    Q_INVOKABLE void setPageLabel(int label) { m_c.notifier(pr::currentPageLabelProvider)->setState(models::PageLabel(label)); }
    Q_INVOKABLE int delayRequests() const { return int(core->delayRequests.size()); }
    Q_INVOKABLE void setCoreDelay(const QString &name, int value) { core->delays.insert(name, value); }
    Q_INVOKABLE qint64 sortNum() { return m_c.read(pr::sortNumProvider); }
    /// 0 tab, 1 list.
    Q_INVOKABLE void setStyleType(int type)
    {
        m_c.notifier(pr::proxiesStyleSettingProvider)->update([type](models::ProxiesStyleProps s) {
            s.type = models::ProxiesType(type);
            return s;
        });
    }
    /// Profile 1, current, with these groups unfolded.
    Q_INVOKABLE void addCurrentProfile(const QStringList &unfolded)
    {
        models::Profile profile;
        profile.id = 1;
        profile.label = QStringLiteral("p");
        for (const auto &name : unfolded)
            profile.unfoldSet.insert(name);
        m_c.notifier(pr::profilesProvider)->put(profile);
        m_c.notifier(pr::currentProfileIdProvider)->setState(1);
    }
    Q_INVOKABLE QStringList unfolded() const
    {
        const auto profile = m_c.read(pr::currentProfileProvider);
        return profile ? QStringList(profile->unfoldSet.begin(), profile->unfoldSet.end()) : QStringList();
    }
    Q_INVOKABLE void clearProfiles()
    {
        m_c.notifier(pr::currentProfileIdProvider)->setState(std::nullopt);
        for (const auto &p : m_c.read(pr::profilesProvider))
            m_c.notifier(pr::profilesProvider)->del(p.id);
    }
    Q_INVOKABLE void setProviders(int count)
    {
        QList<models::ExternalProvider> list;
        for (int i = 0; i < count; ++i) {
            models::ExternalProvider p;
            p.name = QStringLiteral("provider %1").arg(i);
            p.type = QStringLiteral("Proxy");
            p.vehicleType = QStringLiteral("HTTP");
            list.append(p);
        }
        m_c.notifier(pr::providersProvider)->setState(list);
    }
    Q_INVOKABLE QStringList toasts() const { return ui->notifiers; }
    Q_INVOKABLE void prepare()
    {
        m_c.notifier(pr::appSettingProvider)->update([](models::AppSettingProps s) {
            s.testUrl = QStringLiteral("http://t");
            return s;
        });
    }

    std::shared_ptr<quorvel::actions::testing::FakeCoreApi> core;
    std::shared_ptr<quorvel::actions::testing::FakeUiServices> ui;

private:
    st::Container &m_c;
};

struct CoreHolder {
    std::shared_ptr<quorvel::actions::testing::FakeCoreApi> core =
        std::make_shared<quorvel::actions::testing::FakeCoreApi>();
    std::shared_ptr<quorvel::actions::testing::FakeUiServices> ui =
        std::make_shared<quorvel::actions::testing::FakeUiServices>();
};

class Setup : private CoreHolder, public quorvel::testing::StateQmlTestSetup
{
public:
    Setup()
        : StateQmlTestSetup({quorvel::actions::coreControllerProvider.overrideWithValue(
                                 std::shared_ptr<quorvel::actions::CoreApi>(core)),
                             quorvel::actions::uiServicesProvider.overrideWithValue(
                                 std::shared_ptr<quorvel::actions::UiServices>(ui))},
                            Services::fakes)
    {
    }

private:
    void prepareState(st::Container &container) override
    {
        m_probe = std::make_unique<Probe>(container);
        m_probe->core = core;
        m_probe->ui = ui;
        exposeToQml(QStringLiteral("probe"), m_probe.get());
    }
    void tearDownState() override { m_probe.reset(); }

    std::unique_ptr<Probe> m_probe;
};

QUICK_TEST_MAIN_WITH_SETUP(proxies_qml_test, Setup)

#include "proxies_qml_test_main.moc"
