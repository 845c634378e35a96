// The profiles page end to end on the stand-in core: the page's own objects (the
// cards' model, the page's flow, the edit view's editor) and the add sheet's action
// over the real actions, pipe, core service and controller, with subscriptions
// downloaded from a loopback server through the real download path. What the page
// adds, selects, edits, updates, reorders and deletes is what the core ends up
// running: the proxy groups the core reports come from the profile it was given.
#include "views/profiles/models/profiles_model.h"
#include "views/profiles/profile_editing.h"
#include "views/profiles/profiles_flow.h"

#include "loopback_http_server.h"
#include "loopback_profile_sources.h"
#include "standin_core.h"

#include "actions/core_action.h"
#include "actions/profiles_action.h"
#include "actions/setup_action.h"
#include "providers/qml/facade.h"
#include "subscription_fixture.h"


namespace quorvel::actions::testing {
namespace {

namespace pv = quorvel::providers;
namespace pf = quorvel::profiles;

using quorvel::testing::subscription;

struct ProfilesPageOnTheCore : ::testing::Test {
    quint16 mixedPort = freeLoopbackPort();
    std::unique_ptr<LoopbackHttpServer> server = std::make_unique<LoopbackHttpServer>();
    std::unique_ptr<ActionHarness> h = std::make_unique<ActionHarness>();
    std::unique_ptr<LoopbackProfileSources> downloads;
    std::unique_ptr<StandinCore> standin;

    void SetUp() override
    {
        qunsetenv("QUORVEL_STANDIN_FAULTS");
        serve("/alpha", QStringLiteral("Alpha"));
        serve("/beta", QStringLiteral("Beta"));
        serve("/moved", QStringLiteral("Moved"));
        standin = std::make_unique<StandinCore>(*h, QStringLiteral(QUORVEL_STANDIN_PATH), QStringLiteral("profiles_e2e"));
        downloads = std::make_unique<LoopbackProfileSources>(h->request, *h->profileFiles, *h->paths);
        models::Config config;
        config.patchClashConfig.mixedPort = mixedPort;
        auto overrides = pv::buildConfigOverrides(config);
        standin->addOverrides(overrides);
        overrides.push_back(profileSourcesProvider.overrideWithValue(
            std::shared_ptr<ProfileSources>(downloads.get(), [](ProfileSources *) {})));
        h->makeActions(std::move(overrides));
        standin->attach();
        pv::qml::installContainer(h->c.get());
        h->turn();

        h->drive(h->action(coreActionProvider)->connectCore(), Clock::moves, 600'000);
        ASSERT_EQ(h->c->read(pv::coreStatusProvider), models::CoreStatus::connected);
        h->drive(h->action(coreActionProvider)->initCore(), Clock::moves, 600'000);
        h->c->notifier(pv::initProvider)->setState(true);
        h->turn();
    }

    void TearDown() override
    {
        if (h)
            h->finishPending();
        pv::qml::resetFacade();
        if (standin)
            standin->close();
        h.reset();
        standin.reset();
    }

    void serve(const QByteArray &path, const QString &group)
    {
        server->route(path, {200, {{"subscription-userinfo", "upload=0; download=1024; total=10240; expire=0"}},
                             subscription(group)});
    }

    /// Runs the work the screens hand to the next frame (the core event handler
    /// applies a newly chosen profile there) along with the clock.
    template <typename Condition>
    bool until(Condition condition)
    {
        return h->until(condition, 100, [this] { h->runFrames(); });
    }

    /// The group names the core reports for the configuration it runs.
    QStringList coreGroups()
    {
        const auto groups = h->drive(
            standin->controller().getProxiesGroups(QString(), {}, {}, models::ProxiesSortType::none),
            Clock::moves, 600'000);
        QStringList names;
        for (const auto &group : groups) {
            if (group.name != QLatin1String("GLOBAL"))
                names << group.name;
        }
        return names;
    }
    bool coreRuns(const QString &group)
    {
        return until([&] { return coreGroups() == QStringList{group}; });
    }

    /// The cards' ids in the page's order, as the grid shows them.
    QStringList cardIds()
    {
        pf::ProfilesModel cards;
        cards.setState(h->c->read(pv::profilesStateProvider), l10n::AppLocalizations{});
        QStringList ids;
        for (int row = 0; row < cards.rowCount(); ++row)
            ids << cards.data(cards.index(row), pf::ProfilesModel::IdRole).toString();
        return ids;
    }
    [[nodiscard]] QString idOf(const QString &url) const
    {
        for (const auto &p : h->profiles()) {
            if (p.url == url)
                return QString::number(p.id);
        }
        return {};
    }
    [[nodiscard]] QString currentId() const
    {
        const auto id = h->currentId();
        return id ? QString::number(*id) : QString();
    }
    QString add(const QString &path)
    {
        const QString url = server->url(path);
        const auto before = h->profiles().size();
        h->action(profilesActionProvider)->addProfileFromUrlCommand(url);
        EXPECT_TRUE(until([&] { return h->profiles().size() == before + 1; }))
            << h->ui->errorDialogs.size() << " dialogs";
        return idOf(url);
    }
};

TEST_F(ProfilesPageOnTheCore, WhatThePageDoesIsWhatTheCoreRuns)
{
    pf::ProfilesFlow flow;

    // Added from the sheet: the first profile becomes current and reaches the core.
    const QString alpha = add(QStringLiteral("/alpha"));
    ASSERT_FALSE(alpha.isEmpty());
    EXPECT_EQ(currentId(), alpha);
    EXPECT_EQ(cardIds(), QStringList{alpha});
    ASSERT_TRUE(coreRuns(QStringLiteral("Alpha"))) << coreGroups().join(',').toStdString();
    h->drive(h->action(setupActionProvider)->updateStatus(true, true), Clock::moves, 600'000);
    ASSERT_TRUE(h->action(setupActionProvider)->isStart()) << h->ui->notifiers.join('|').toStdString();

    // A second one stays aside until its card is tapped.
    const QString beta = add(QStringLiteral("/beta"));
    ASSERT_FALSE(beta.isEmpty());
    EXPECT_EQ(currentId(), alpha);
    EXPECT_EQ(cardIds(), (QStringList{alpha, beta}));
    h->c->notifier(pv::currentProfileIdProvider)->setState(beta.toLongLong()); // the card's tap
    EXPECT_TRUE(coreRuns(QStringLiteral("Beta"))) << coreGroups().join(',').toStdString();
    h->c->notifier(pv::currentProfileIdProvider)->setState(alpha.toLongLong());
    ASSERT_TRUE(coreRuns(QStringLiteral("Alpha")));

    // Edited: label, interval and a new address, whose content the core then runs.
    {
        pf::ProfileEditor editor;
        editor.setProfileId(alpha);
        ASSERT_TRUE(editor.found());
        editor.setProperty("name", QStringLiteral("Work"));
        editor.setProperty("intervalText", QStringLiteral("90"));
        editor.setProperty("url", server->url(QStringLiteral("/moved")));
        bool closed = false;
        QObject::connect(&editor, &pf::ProfileEditor::closeRequested, [&closed] { closed = true; });
        editor.save();
        ASSERT_TRUE(until([&] { return closed; }));
    }
    EXPECT_TRUE(coreRuns(QStringLiteral("Moved"))) << coreGroups().join(',').toStdString();
    auto edited = h->profile(alpha.toLongLong());
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->label.toStdString(), "Work");
    EXPECT_EQ(edited->url, server->url(QStringLiteral("/moved")));
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::minutes>(edited->autoUpdateDuration).count(), 90);

    // Updated from its card: the server's new content reaches the core.
    serve("/moved", QStringLiteral("Fresh"));
    flow.sync(alpha);
    EXPECT_TRUE(coreRuns(QStringLiteral("Fresh"))) << coreGroups().join(',').toStdString();
    EXPECT_TRUE(h->ui->errorDialogs.empty());

    // Reordered in the sheet: the cards and the stored list follow; the core keeps its profile.
    flow.reorder({beta, alpha});
    EXPECT_TRUE(until([&] { return cardIds() == QStringList{beta, alpha}; }));
    EXPECT_EQ(h->profiles().first().id, beta.toLongLong());
    EXPECT_EQ(currentId(), alpha);
    EXPECT_EQ(coreGroups(), QStringList{QStringLiteral("Fresh")});

    // The current profile deleted: the first remaining one becomes current and runs.
    h->ui->messageAnswers.push_back(true);
    flow.remove(alpha);
    ASSERT_TRUE(until([&] { return cardIds() == QStringList{beta}; }));
    EXPECT_EQ(currentId(), beta);
    EXPECT_TRUE(coreRuns(QStringLiteral("Beta"))) << coreGroups().join(',').toStdString();
    EXPECT_TRUE(until([&] { return loopbackPortOpen(mixedPort); })) << "the proxy still runs";

    // The last one deleted: no profile is current and the proxy stops.
    h->ui->messageAnswers.push_back(true);
    flow.remove(beta);
    ASSERT_TRUE(until([&] { return cardIds().isEmpty(); }));
    EXPECT_EQ(currentId(), QString());
    EXPECT_TRUE(until([&] { return !h->action(setupActionProvider)->isStart(); }));
    EXPECT_TRUE(until([&] { return !loopbackPortOpen(mixedPort); })) << "the listeners are off";
    EXPECT_TRUE(h->ui->errorDialogs.empty());
}

} // namespace
} // namespace quorvel::actions::testing
