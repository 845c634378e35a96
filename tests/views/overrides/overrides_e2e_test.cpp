// Script mode end to end on the stand-in core: the screen's own objects (the mode
// header's state, the scripts screen's editor and the script-mode picker) over the
// real actions, pipe, core service and controller. A script written and chosen
// there reaches the final configuration the core is given; an edit of it reaches
// the next apply; leaving script mode leaves its rule out.
#include "views/overrides/models/rule_lists_model.h"
#include "views/overrides/override_state.h"

#include "standin_core.h"

#include "actions/core_action.h"
#include "actions/profiles_action.h"
#include "actions/setup_action.h"


namespace quorvel::actions::testing {
namespace {

namespace pv = quorvel::providers;
namespace ov = quorvel::overrides;

QString scriptAdding(const QString &domain)
{
    return QStringLiteral("function main(config) {\n"
                          "  config.rules = [`DOMAIN,%1,DIRECT`, ...config.rules];\n"
                          "  return config;\n}\n")
        .arg(domain);
}

struct ScriptModeOnTheCore : ::testing::Test {
    quint16 mixedPort = freeLoopbackPort();
    std::unique_ptr<ActionHarness> h = std::make_unique<ActionHarness>();
    std::unique_ptr<StandinCore> standin;
    qint64 profileId = 0;

    void SetUp() override
    {
        qunsetenv("QUORVEL_STANDIN_FAULTS");
        standin = std::make_unique<StandinCore>(*h, QStringLiteral(QUORVEL_STANDIN_PATH), QStringLiteral("overrides_e2e"));
        models::Config config;
        config.patchClashConfig.mixedPort = mixedPort;
        auto overrides = pv::buildConfigOverrides(config);
        standin->addOverrides(overrides);
        h->makeActions(std::move(overrides));
        standin->attach();
        h->turn();

        h->drive(h->action(coreActionProvider)->connectCore(), Clock::moves, 600'000);
        ASSERT_EQ(h->c->read(pv::coreStatusProvider), models::CoreStatus::connected);
        h->drive(h->action(coreActionProvider)->initCore(), Clock::moves, 600'000);
        h->c->notifier(pv::initProvider)->setState(true);
        const std::optional<qint64> added = h->addPlainProfile();
        ASSERT_TRUE(added);
        profileId = *added;
    }

    void TearDown() override
    {
        if (standin)
            standin->close();
        h.reset();
        standin.reset();
    }

    template <typename Condition>
    bool until(Condition condition)
    {
        return h->until(condition);
    }

    /// The configuration file the last apply handed to the core.
    [[nodiscard]] QByteArray finalConfig() const
    {
        QFile file(h->paths->configFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void apply()
    {
        const bool applied = h->drive(h->action(setupActionProvider)->applyProfile(true), Clock::moves, 600'000);
        EXPECT_TRUE(applied) << h->ui->notifiers.join('|').toStdString();
    }
};

TEST_F(ScriptModeOnTheCore, AScriptMadeAndChosenOnTheScreenReachesTheCore)
{
    const QString id = QString::number(profileId);
    ov::OverrideState mode;
    mode.setProfileId(id);
    mode.attach(h->c.get());
    ov::ScriptsModel editor; // the scripts screen
    editor.attach(h->c.get());
    ov::ScriptsModel picker; // script mode's list, bound to the profile
    picker.setProfileId(id);
    picker.attach(h->c.get());

    mode.setOverwriteType(int(models::OverwriteType::script));
    ASSERT_TRUE(until([&] { return mode.overwriteType() == int(models::OverwriteType::script); }));

    // Created on the scripts screen: a new script has no id yet.
    ASSERT_EQ(editor.save(QString(), QStringLiteral("extra rule"), scriptAdding(QStringLiteral("script.test"))), 0);
    ASSERT_TRUE(until([&] { return picker.rowCount() == 1; }));
    const QString scriptId = QString::number(picker.itemAt(0).id);

    // Chosen in script mode: the radio follows the profile.
    picker.tap(scriptId);
    ASSERT_TRUE(until([&] { return picker.chosenId() == scriptId; }));
    EXPECT_EQ(picker.chosenLabel().toStdString(), "extra rule");

    h->drive(h->action(setupActionProvider)->updateStatus(true, true), Clock::moves, 600'000);
    ASSERT_TRUE(h->action(setupActionProvider)->isStart()) << h->ui->notifiers.join('|').toStdString();
    QByteArray text = finalConfig();
    EXPECT_TRUE(text.contains("DOMAIN,script.test,DIRECT")) << text.constData();
    EXPECT_TRUE(text.contains("MATCH,Proxy")) << "the profile's own rules stay";
    EXPECT_LT(text.indexOf("DOMAIN,script.test,DIRECT"), text.indexOf("MATCH,Proxy")) << "the script put its rule first";

    // Edited on the scripts screen: the next apply runs the new text.
    ASSERT_EQ(editor.save(scriptId, QStringLiteral("extra rule"), scriptAdding(QStringLiteral("edited.test"))), 0);
    apply();
    text = finalConfig();
    EXPECT_TRUE(text.contains("DOMAIN,edited.test,DIRECT")) << text.constData();
    EXPECT_FALSE(text.contains("script.test")) << text.constData();

    // Back to standard mode: the script is no longer run, though it stays chosen.
    mode.setOverwriteType(int(models::OverwriteType::standard));
    ASSERT_TRUE(until([&] { return mode.overwriteType() == int(models::OverwriteType::standard); }));
    apply();
    text = finalConfig();
    EXPECT_FALSE(text.contains("edited.test")) << text.constData();
    EXPECT_TRUE(text.contains("MATCH,Proxy"));
    EXPECT_EQ(picker.chosenId(), scriptId);

    h->drive(h->action(setupActionProvider)->updateStatus(false), Clock::moves, 600'000);
    EXPECT_TRUE(h->ui->notifiers.isEmpty()) << h->ui->notifiers.join('|').toStdString();
}

} // namespace
} // namespace quorvel::actions::testing
