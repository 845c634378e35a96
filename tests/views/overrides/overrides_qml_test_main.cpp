// Runs the override screens' Qt Quick tests against a container of the real
// providers on in-memory services; a probe makes profiles and rules and reads
// back what the screens stored.
#include "l10n/app_localizations.h"
#include "providers/database_lists.h"
#include "qml_plugins.h"

#include "fake_ui_services.h"
#include "state_qml_test_setup.h"

#include <QtQuickTest>

#include <memory>
#include <vector>

namespace st = quorvel::state;
namespace pr = quorvel::providers;
namespace models = quorvel::models;

class OverridesProbe : public QObject
{
    Q_OBJECT
public:
    explicit OverridesProbe(st::Container &container) : m_container(container)
    {
        // Both lists stay loaded between the tests, so clear() sees every rule.
        const auto ignore = [](const auto &, const auto &) {};
        m_subs.push_back(container.listen<pr::AsyncList<models::Rule>>(pr::globalRulesProvider, ignore, false));
        m_subs.push_back(container.listen<pr::AsyncList<models::Rule>>(pr::profileAddedRulesProvider(1), ignore, false));
    }

    Q_INVOKABLE void putProfile(int id)
    {
        models::Profile profile;
        profile.id = id;
        profile.label = QStringLiteral("profile %1").arg(id);
        m_container.notifier(pr::profilesProvider)->put(profile);
    }
    Q_INVOKABLE void deleteProfile(int id) { m_container.notifier(pr::profilesProvider)->del(id); }
    /// OverwriteType as int, -1 without the profile.
    Q_INVOKABLE int mode(int id) const
    {
        for (const auto &p : m_container.read(pr::profilesProvider)) {
            if (p.id == id)
                return int(p.overwriteType);
        }
        return -1;
    }
    /// Adds a rule at the top of a profile's added rules (id > 0) or the global ones.
    Q_INVOKABLE void addRule(int profileId, int ruleId, const QString &content, const QString &target)
    {
        models::Rule rule;
        rule.id = ruleId;
        rule.content = content;
        rule.ruleTarget = target;
        rules(profileId)->put(rule);
    }
    /// The rules' contents in list order.
    Q_INVOKABLE QStringList contents(int profileId) const
    {
        QStringList out;
        for (const auto &r : rules(profileId)->value())
            out << r.content.value_or(QString());
        return out;
    }
    Q_INVOKABLE QStringList targets(int profileId) const
    {
        QStringList out;
        for (const auto &r : rules(profileId)->value())
            out << r.ruleTarget.value_or(QString());
        return out;
    }
    Q_INVOKABLE void clear()
    {
        for (const auto &p : m_container.read(pr::profilesProvider))
            m_container.notifier(pr::profilesProvider)->del(p.id);
        for (int id : {0, 1}) {
            QSet<qint64> all;
            for (const auto &r : rules(id)->value())
                all.insert(r.id);
            rules(id)->delAll(all);
        }
    }

private:
    [[nodiscard]] std::shared_ptr<pr::RuleListNotifier> rules(int profileId) const
    {
        if (profileId > 0)
            return m_container.notifier(pr::profileAddedRulesProvider(profileId));
        return m_container.notifier(pr::globalRulesProvider);
    }
    st::Container &m_container;
    std::vector<st::Subscription> m_subs;
};

class Setup : public quorvel::testing::StateQmlTestSetup
{
public:
    // Leaving the override screen asks the setup action to apply the profile
    // after the next frame; the fake keeps that frame's work unrun.
    Setup()
        : StateQmlTestSetup({quorvel::actions::uiServicesProvider.overrideWithValue(
                                std::shared_ptr<quorvel::actions::UiServices>(
                                    std::make_shared<quorvel::actions::testing::FakeUiServices>()))},
                            Services::fakes)
    {
    }

private:
    void prepareState(st::Container &container) override
    {
        quorvel::l10n::AppLocalizations::load(quorvel::l10n::LocaleId{"en", std::nullopt, std::nullopt});
        m_probe = std::make_unique<OverridesProbe>(container);
        exposeToQml(QStringLiteral("probe"), m_probe.get());
    }
    void tearDownState() override { m_probe.reset(); }

    std::unique_ptr<OverridesProbe> m_probe;
};

QUICK_TEST_MAIN_WITH_SETUP(overrides_qml_test, Setup)

#include "overrides_qml_test_main.moc"
