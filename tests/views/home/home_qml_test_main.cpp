// Runs the home page's Qt Quick tests against a container of the real providers
// on the providers' fakes and a recording stand-in for the system action.
#include "providers/navigation_providers.h"
#include "providers/qml/facade.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"

#include "state_qml_test_setup.h"

#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Quorvel_StatePlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_Views_HomePlugin)

namespace st = quorvel::state;
namespace pr = quorvel::providers;
namespace models = quorvel::models;

// Counts the back-or-exit requests that reach the action.
class FakeSystemAction : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int backOrExitCalls MEMBER m_calls NOTIFY callsChanged)
public:
    Q_INVOKABLE void handleBackOrExit()
    {
        ++m_calls;
        emit callsChanged();
    }
    Q_INVOKABLE void reset()
    {
        m_calls = 0;
        emit callsChanged();
    }
signals:
    void callsChanged();

private:
    int m_calls = 0;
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

class Setup : public quorvel::testing::StateQmlTestSetup
{
public:
    Setup() : StateQmlTestSetup({}, Services::fakes) {}

private:
    void prepareState(st::Container &container) override
    {
        pr::qml::registerAction(QStringLiteral("systemAction"), &m_action);
        m_probe = std::make_unique<Probe>(container);
        exposeToQml(QStringLiteral("probe"), m_probe.get());
        exposeToQml(QStringLiteral("systemAction"), &m_action);
        exposeToQml(QStringLiteral("shippedIcon"), QUrl::fromLocalFile(QStringLiteral(QUORVEL_SHIPPED_ICON)));
    }
    void tearDownState() override { m_probe.reset(); }

    FakeSystemAction m_action;
    std::unique_ptr<Probe> m_probe;
};

QUICK_TEST_MAIN_WITH_SETUP(home_qml_test, Setup)

#include "home_qml_test_main.moc"
