// Runs the proxies page's Qt Quick tests against a container of the real
// providers and actions on fake services.
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"
#include "qml_plugins.h"

#include "fake_core_api.h"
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
            group.type = g == 1 ? models::GroupType::URLTest : models::GroupType::Selector;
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
    Q_INVOKABLE void setViewSize(double width, double height)
    {
        m_c.notifier(pr::viewSizeProvider)->setState(models::ViewSize{width, height});
    }
    Q_INVOKABLE int pageLabel() { return int(m_c.read(pr::currentPageLabelProvider)); }
    Q_INVOKABLE void setPageLabel(int label) { m_c.notifier(pr::currentPageLabelProvider)->setState(models::PageLabel(label)); }
    Q_INVOKABLE int delayRequests() const { return int(core->delayRequests.size()); }
    Q_INVOKABLE void setCoreDelay(const QString &name, int value) { core->delays.insert(name, value); }
    Q_INVOKABLE qint64 sortNum() { return m_c.read(pr::sortNumProvider); }
    Q_INVOKABLE void prepare()
    {
        m_c.notifier(pr::appSettingProvider)->update([](models::AppSettingProps s) {
            s.testUrl = QStringLiteral("http://t");
            return s;
        });
    }

    std::shared_ptr<quorvel::actions::testing::FakeCoreApi> core;

private:
    st::Container &m_c;
};

struct CoreHolder {
    std::shared_ptr<quorvel::actions::testing::FakeCoreApi> core =
        std::make_shared<quorvel::actions::testing::FakeCoreApi>();
};

class Setup : private CoreHolder, public quorvel::testing::StateQmlTestSetup
{
public:
    Setup()
        : StateQmlTestSetup({quorvel::actions::coreControllerProvider.overrideWithValue(
                                std::shared_ptr<quorvel::actions::CoreApi>(core))},
                            Services::fakes)
    {
    }

private:
    void prepareState(st::Container &container) override
    {
        m_probe = std::make_unique<Probe>(container);
        m_probe->core = core;
        exposeToQml(QStringLiteral("probe"), m_probe.get());
    }
    void tearDownState() override { m_probe.reset(); }

    std::unique_ptr<Probe> m_probe;
};

QUICK_TEST_MAIN_WITH_SETUP(proxies_qml_test, Setup)

#include "proxies_qml_test_main.moc"
