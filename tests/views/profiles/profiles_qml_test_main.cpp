// Runs the profiles page's Qt Quick tests against a container of the real
// providers on in-memory services; a probe stores and deletes profiles the way
// the profiles action does, and reads the current profile id.
#include "l10n/app_localizations.h"
#include "providers/database_lists.h"
#include "providers/settings_providers.h"
#include "qml_plugins.h"

#include "state_qml_test_setup.h"

#include <QtQuickTest>

#include <memory>

namespace st = quorvel::state;
namespace pr = quorvel::providers;

class ProfilesProbe : public QObject
{
    Q_OBJECT
public:
    explicit ProfilesProbe(st::Container &container) : m_container(container) {}

    Q_INVOKABLE void putProfile(int id, const QString &label, const QString &url)
    {
        quorvel::models::Profile profile;
        profile.id = id;
        profile.label = label;
        profile.url = url;
        m_container.notifier(pr::profilesProvider)->put(profile);
    }
    Q_INVOKABLE void deleteProfile(int id) { m_container.notifier(pr::profilesProvider)->del(id); }
    Q_INVOKABLE void clear()
    {
        for (const auto &p : m_container.read(pr::profilesProvider))
            m_container.notifier(pr::profilesProvider)->del(p.id);
    }
    /// -1 for none.
    Q_INVOKABLE int currentId() const
    {
        return int(m_container.read(pr::currentProfileIdProvider).value_or(-1));
    }

private:
    st::Container &m_container;
};

class Setup : public quorvel::testing::StateQmlTestSetup
{
public:
    Setup() : StateQmlTestSetup({}, Services::fakes) {}

private:
    void prepareState(st::Container &container) override
    {
        quorvel::l10n::AppLocalizations::load(quorvel::l10n::LocaleId{"en", std::nullopt, std::nullopt});
        m_probe = std::make_unique<ProfilesProbe>(container);
        exposeToQml(QStringLiteral("probe"), m_probe.get());
    }
    void tearDownState() override { m_probe.reset(); }

    std::unique_ptr<ProfilesProbe> m_probe;
};

QUICK_TEST_MAIN_WITH_SETUP(profiles_qml_test, Setup)

#include "profiles_qml_test_main.moc"
