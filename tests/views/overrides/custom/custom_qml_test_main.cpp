// Runs the custom mode's Qt Quick tests against a container of the real
// providers on in-memory services; a probe stores groups and rules the way the
// sheets' saves do and reads back what is stored.
#include "l10n/app_localizations.h"
#include "providers/database_lists.h"
#include "qml_plugins.h"

#include "state_qml_test_setup.h"

#include <QtQuickTest>

#include <memory>

namespace st = quorvel::state;
namespace pr = quorvel::providers;

class CustomProbe : public QObject
{
    Q_OBJECT
public:
    explicit CustomProbe(st::Container &container) : m_container(container)
    {
        // The lists stay loaded for the whole run, as the override screen keeps them.
        m_keep.push_back(m_container.listen<pr::AsyncList<quorvel::models::ProxyGroup>>(
            pr::proxyGroupsProvider(kProfile), [](const auto &, const auto &) {}));
        m_keep.push_back(m_container.listen<pr::AsyncList<quorvel::models::Rule>>(
            pr::profileCustomRulesProvider(kProfile), [](const auto &, const auto &) {}));
    }
    static constexpr qint64 kProfile = 42;

    Q_INVOKABLE QString profileId() const { return QString::number(kProfile); }
    Q_INVOKABLE void putGroup(int id, const QString &name, const QStringList &members)
    {
        quorvel::models::ProxyGroup g;
        g.id = id;
        g.name = name;
        if (!members.isEmpty())
            g.proxies = members;
        m_container.notifier(pr::proxyGroupsProvider(kProfile))->put(g);
    }
    /// A DIRECT domain rule, put on top of the custom rules as a save does.
    Q_INVOKABLE void putRule(int id, const QString &content)
    {
        auto r = quorvel::models::Rule::init();
        r.id = id;
        r.content = content;
        m_container.notifier(pr::profileCustomRulesProvider(kProfile))->put(r);
    }
    Q_INVOKABLE void recordIcon(const QString &url)
    {
        m_container.read(pr::dataStoreProvider)->recordIcon(url);
    }
    Q_INVOKABLE QStringList groupNames() const
    {
        QStringList out;
        for (const auto &g : m_container.notifier(pr::proxyGroupsProvider(kProfile))->value())
            out << g.name;
        return out;
    }
    Q_INVOKABLE QStringList ruleLines() const
    {
        QStringList out;
        for (const auto &r : m_container.notifier(pr::profileCustomRulesProvider(kProfile))->value())
            out << quorvel::models::RuleExt::rawValue(r);
        return out;
    }
    Q_INVOKABLE void clear()
    {
        auto groups = m_container.notifier(pr::proxyGroupsProvider(kProfile));
        for (const auto &g : groups->value())
            groups->del(g.name);
        auto rules = m_container.notifier(pr::profileCustomRulesProvider(kProfile));
        QSet<qint64> ids;
        for (const auto &r : rules->value())
            ids.insert(r.id);
        if (!ids.isEmpty())
            rules->delAll(ids);
    }

private:
    st::Container &m_container;
    std::vector<st::Subscription> m_keep;
};

class Setup : public quorvel::testing::StateQmlTestSetup
{
public:
    Setup() : StateQmlTestSetup({}, Services::fakes) {}

private:
    void prepareState(st::Container &container) override
    {
        quorvel::l10n::AppLocalizations::load(quorvel::l10n::LocaleId{"en", std::nullopt, std::nullopt});
        m_probe = std::make_unique<CustomProbe>(container);
        exposeToQml(QStringLiteral("probe"), m_probe.get());
    }
    void tearDownState() override { m_probe.reset(); }

    std::unique_ptr<CustomProbe> m_probe;
};

QUICK_TEST_MAIN_WITH_SETUP(custom_mode_qml_test, Setup)

#include "custom_qml_test_main.moc"
