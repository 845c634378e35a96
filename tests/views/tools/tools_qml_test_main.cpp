// Runs the tools page's and the settings hub's Qt Quick tests against a container of the
// real providers on in-memory services, with a recording UiServices whose toasts the
// tests read through `toolsTest`.
#include "qml_plugins.h"

#include "fake_ui_services.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_names.h"
#include "state_qml_test_setup.h"
#include "views/tools/tools_effects.h"

#include "actions/uiservices.h"

#include <QObject>
#include <QStringList>
#include <QtQuickTest>

namespace {

std::shared_ptr<quorvel::actions::testing::FakeUiServices> &sharedUi()
{
    static auto ui = std::make_shared<quorvel::actions::testing::FakeUiServices>();
    return ui;
}

std::vector<quorvel::state::Override> toolsOverrides()
{
    return {quorvel::actions::uiServicesProvider.overrideWithValue(
        std::shared_ptr<quorvel::actions::UiServices>(sharedUi()))};
}

} // namespace

class ToolsProbe : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList toasts READ toasts NOTIFY changed)
    Q_PROPERTY(int crashCalls MEMBER m_crashCalls NOTIFY changed)
public:
    using QObject::QObject;
    [[nodiscard]] QStringList toasts() const { return sharedUi()->notifiers; }
    /// The core crash call, as the developer screen reaches it.
    void crashCore()
    {
        ++m_crashCalls;
        Q_EMIT changed();
    }
    Q_INVOKABLE void clearToasts() { sharedUi()->notifiers.clear(); }
    /// Loads a locale as the application root does when the language setting changes.
    Q_INVOKABLE void loadLocale(const QString &name)
    {
        quorvel::l10n::AppLocalizations::load(quorvel::l10n::localeIdFromName(name));
    }
    Q_INVOKABLE QString locale() const { return quorvel::l10n::AppLocalizations::currentLocaleName(); }
signals:
    void changed();

private:
    int m_crashCalls = 0;
};

class Setup : public quorvel::testing::StateQmlTestSetup
{
public:
    Setup() : StateQmlTestSetup(toolsOverrides(), Services::fakes) {}

protected:
    void prepareState(quorvel::state::Container &) override
    {
        // The client loads its language before the first page; so do the tests.
        quorvel::l10n::AppLocalizations::load(quorvel::l10n::localeIdFromName(QStringLiteral("en")));
        // A pre-release build: the developer screen offers the crash test.
        quorvel::tools::installToolsDeps(quorvel::tools::ToolsDeps{QStringLiteral("https://www.example.com/"), true,
                                                                   [this] { m_probe.crashCore(); }});
        exposeToQml(QStringLiteral("toolsTest"), &m_probe);
    }
    void tearDownState() override { quorvel::tools::installToolsDeps(std::nullopt); }

private:
    ToolsProbe m_probe;
};

QUICK_TEST_MAIN_WITH_SETUP(tools_qml_test, Setup)

#include "tools_qml_test_main.moc"
