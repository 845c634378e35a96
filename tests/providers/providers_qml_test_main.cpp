// Runs the Quorvel.State tests against a container of the real providers; a
// probe lets the QML side change state the way C++ code would and look at
// what is alive.
#include "providers/qml/facade.h"
#include "providers/qml/provider_registry.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"
#include "qml_plugins.h"
#include "state_qml_test_setup.h"

#include <QtQuickTest>

#include <memory>

namespace qs = quorvel::state;
namespace pr = quorvel::providers;

class Probe : public QObject
{
    Q_OBJECT
public:
    explicit Probe(qs::Container &c) : m_c(c) {}

    Q_INVOKABLE void addLog(const QString &payload)
    {
        m_c.notifier(pr::logsProvider)->add(quorvel::models::Log{.logLevel = quorvel::models::LogLevel::info, .payload = payload, .dateTime = {}});
    }
    Q_INVOKABLE void setAutoLaunch(bool on)
    {
        m_c.notifier(pr::appSettingProvider)->update([on](auto s) {
            s.autoLaunch = on;
            return s;
        });
    }
    Q_INVOKABLE bool autoLaunch() { return m_c.read(pr::appSettingProvider).autoLaunch; }
    Q_INVOKABLE QString locale() { return m_c.read(pr::appSettingProvider).locale.value_or(QStringLiteral("none")); }
    Q_INVOKABLE QString currentProfileId()
    {
        const auto id = m_c.read(pr::currentProfileIdProvider);
        return id ? QString::number(*id) : QStringLiteral("none");
    }
    Q_INVOKABLE bool exists(const QString &name, const QVariant &arg = {})
    {
        return pr::qml::findProvider(name)->exists(m_c, arg);
    }
    Q_INVOKABLE void collectGarbage() { m_c.collectGarbage(); }

private:
    qs::Container &m_c;
};

class Setup : public quorvel::testing::StateQmlTestSetup
{
public:
    Setup()
        : StateQmlTestSetup({
              // A provider whose build fails, to show the error path.
              pr::viewWidthProvider.overrideWith([](qs::Ref &) -> double { throw std::runtime_error("no window yet"); }),
          })
    {
    }

private:
    void prepareState(qs::Container &container) override
    {
        m_probe = std::make_unique<Probe>(container);
        exposeToQml(QStringLiteral("probe"), m_probe.get());
    }
    void tearDownState() override { m_probe.reset(); }

    std::unique_ptr<Probe> m_probe;
};

QUICK_TEST_MAIN_WITH_SETUP(providers_qml_test, Setup)

#include "providers_qml_test_main.moc"
