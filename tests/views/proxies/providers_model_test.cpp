// The providers sheet: its rules as tables, its rows under the model tester,
// and its flows (update all, update one, side-load) on a scripted core.
#include "views/proxies/models/providers_model.h"
#include "views/proxies/proxies_flows.h"

#include "action_harness.h"
#include "common/app_path.h"
#include "providers/runtime_providers.h"

#include "model_signal_recorder.h"

#include <QAbstractItemModelTester>
#include <QFile>

namespace quorvel::proxies {
namespace {

using actions::testing::ActionHarness;
namespace pq = quorvel::providers;

models::ExternalProvider external(const QString &name, const QString &type, const QString &vehicle = "HTTP",
                                  qint64 count = 0, qint64 updatedMs = 0)
{
    models::ExternalProvider p;
    p.name = name;
    p.type = type;
    p.vehicleType = vehicle;
    p.count = count;
    p.updateAt = QDateTime::fromMSecsSinceEpoch(updatedMs, Qt::UTC);
    return p;
}

TEST(ProvidersRules, SectionsDescriptionsAndSelectableGroups)
{
    const auto sections = providerSections({external("r1", "Rule"), external("p1", "Proxy"), external("x", "Inline"),
                                            external("p2", "Proxy"), external("r2", "Rule")});
    QStringList names;
    for (const auto &p : sections)
        names << p.name;
    EXPECT_EQ(names, (QStringList{"p1", "p2", "r1", "r2"})) << "proxy providers first, each kind in list order";

    struct Case {
        qint64 count;
        const char *text;
    };
    for (const auto &tc : {Case{0, "5 minutes ago"}, Case{12, "5 minutes ago  ·  12 entries"}}) {
        SCOPED_TRACE(tc.count);
        EXPECT_EQ(providerDescription("5 minutes ago", tc.count, " entries"), tc.text);
    }
    EXPECT_FALSE(showsUpdateTime(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC))) << "never updated";
    EXPECT_FALSE(showsUpdateTime(QDateTime()));
    EXPECT_TRUE(showsUpdateTime(QDateTime::fromMSecsSinceEpoch(1, Qt::UTC)));

    struct Group {
        models::GroupType type;
        bool selectable;
    };
    for (const auto &tc : {Group{models::GroupType::Selector, true}, Group{models::GroupType::URLTest, true},
                           Group{models::GroupType::Fallback, true}, Group{models::GroupType::LoadBalance, false},
                           Group{models::GroupType::Relay, false}}) {
        SCOPED_TRACE(int(tc.type));
        EXPECT_EQ(isSelectableGroup(int(tc.type)), tc.selectable);
    }
}

struct ProvidersFixture : ::testing::Test {
    ActionHarness f{models::Config{}};
    ProvidersModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};

    void setProviders(QList<models::ExternalProvider> list)
    {
        f.coreApi->providers = list;
        f.c->notifier(pq::providersProvider)->setState(std::move(list));
    }
    [[nodiscard]] QStringList column(int role) const
    {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.index(row).data(role).toString();
        return out;
    }
};

TEST_F(ProvidersFixture, RowsInSectionsWithDescriptionsAndTheirUpdateFlags)
{
    const qint64 now = f.nowMs;
    setProviders({external("rules", "Rule", "File", 0, now - 5 * 60'000), external("never", "Proxy", "HTTP", 3, 0),
                  external("subs", "Proxy", "HTTP", 12, now - 5 * 60'000)});
    model.attach(f.c.get());
    EXPECT_EQ(column(ProvidersModel::NameRole), (QStringList{"never", "subs", "rules"}));
    EXPECT_EQ(column(ProvidersModel::TypeRole), (QStringList{"Proxy", "Proxy", "Rule"}));
    EXPECT_EQ(column(ProvidersModel::DescRole), (QStringList{"", "5 minutes ago  ·  12 entries", "5 minutes ago"}));
    EXPECT_EQ(column(ProvidersModel::HttpRole), (QStringList{"true", "true", "false"}));
    EXPECT_TRUE(model.index(0).data(ProvidersModel::SubscriptionRole).isNull());

    // An update's flag changes that row's updating role only.
    testing::ModelSignalRecorder rec(model);
    f.c->notifier(pq::isUpdatingProvider(QStringLiteral("provider_subs")))->setState(true);
    EXPECT_EQ(rec.log, (QStringList{"chg 1-1 updating"}));
    EXPECT_EQ(column(ProvidersModel::UpdatingRole), (QStringList{"false", "true", "false"}));
}

TEST_F(ProvidersFixture, UpdateAllAsksForEveryProviderAndListsTheFailuresInOneDialog)
{
    setProviders({external("a", "Proxy"), external("file", "Proxy", "File"), external("r", "Rule")});
    model.attach(f.c.get());
    f.coreApi->updateProviderReply = "unreachable";
    f.wait(model.updateAllTask());
    EXPECT_EQ(f.coreApi->updatedProviders, (QStringList{"a", "file", "r"})) << "file providers too";
    ASSERT_EQ(f.ui->messages.size(), 1);
    EXPECT_EQ(f.ui->messages[0].title, "tip");
    EXPECT_EQ(f.ui->messages[0].text, "a: unreachable\nfile: unreachable\nr: unreachable");
    EXPECT_EQ(column(ProvidersModel::UpdatingRole), (QStringList{"false", "false", "false"})) << "every flag comes down";

    f.coreApi->updateProviderReply.clear();
    f.wait(model.updateAllTask());
    EXPECT_EQ(f.ui->messages.size(), 1) << "no failure, no dialog";
}

TEST_F(ProvidersFixture, UpdateOneShowsTheCoresTextInADialogAndSkipsFileProviders)
{
    setProviders({external("a", "Proxy"), external("file", "Proxy", "File")});
    model.attach(f.c.get());
    f.coreApi->updateProviderReply = "bad gateway";
    f.wait(model.updateOneTask("a"));
    ASSERT_EQ(f.ui->errorDialogs.size(), 1);
    EXPECT_EQ(f.ui->errorDialogs[0].second, "bad gateway");
    EXPECT_FALSE(f.c->read(pq::isUpdatingProvider(QStringLiteral("provider_a"))));

    f.wait(model.updateOneTask("file"));
    EXPECT_EQ(f.coreApi->updatedProviders, (QStringList{"a"})) << "a file provider has no Sync";
}

TEST_F(ProvidersFixture, SideLoadWritesOnlyWhatTheCoreTookUnderTheProvidersFolder)
{
    const QString file = f.paths->getProvidersRootPath() + "/1/sub.yaml";
    auto withPath = external("sub", "Proxy");
    withPath.path = file;
    auto outside = external("out", "Proxy");
    outside.path = f.paths->homeDirPath() + "/config.yaml";
    setProviders({withPath, outside, external("nopath", "Proxy")});
    model.attach(f.c.get());
    struct Case {
        const char *what;
        const char *name;
        std::optional<QByteArray> picked;
        QString reply;
        int sideLoads;
        int toasts;
    };
    int loads = 0;
    int toasts = 0;
    for (const auto &tc : {
             Case{"cancelled", "sub", std::nullopt, "", 0, 0},
             Case{"no path", "nopath", QByteArray("x: 1"), "", 0, 0},
             Case{"outside the providers folder", "out", QByteArray("x: 1"), "", 0, 1},
             Case{"refused by the core", "sub", QByteArray("proxies: ["), "yaml error", 1, 1},
             Case{"accepted", "sub", QByteArray("proxies: []"), "", 1, 0},
         }) {
        SCOPED_TRACE(tc.what);
        f.ui->pickedFile = tc.picked ? std::optional<common::PickedFile>(common::PickedFile{"p.yaml", "/tmp/p.yaml", tc.picked})
                                     : std::nullopt;
        f.coreApi->sideLoadReply = tc.reply;
        f.wait(model.sideLoadTask(tc.name));
        loads += tc.sideLoads;
        toasts += tc.toasts;
        EXPECT_EQ(f.coreApi->sideLoads.size(), loads);
        EXPECT_EQ(f.ui->notifiers.size(), toasts) << f.ui->notifiers.join('|').toStdString();
    }
    EXPECT_FALSE(QFile::exists(f.paths->homeDirPath() + "/config.yaml"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "proxies: []") << "only the accepted content is written";
}

} // namespace
} // namespace quorvel::proxies
