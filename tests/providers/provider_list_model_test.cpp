// ProviderListModel over the real run-time lists, under Qt's model checker:
// a new list reaches views as row-level changes, never as a reset.
#include "model_signal_recorder.h"
#include "providers/qml/facade.h"
#include "providers/qml/provider_list_model.h"
#include "providers/runtime_providers.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

namespace st = quorvel::state;
namespace pr = quorvel::providers;
using pr::qml::ProviderListModel;
using quorvel::common::FixedList;
using quorvel::models::Log;
using quorvel::models::TrackerInfo;

using Recorder = quorvel::testing::ModelSignalRecorder;

// A model of one provider of a container installed for QML, checked throughout.
struct Fixture {
    st::Container container;
    ProviderListModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    Recorder recorder{model};

    explicit Fixture(const QString &provider)
    {
        pr::qml::installContainer(&container);
        model.setProvider(provider);
        model.componentComplete();
        recorder.log.clear();
    }
    ~Fixture() { pr::qml::resetFacade(); }

    QStringList column(const char *field) const
    {
        QStringList out;
        for (int i = 0; i < model.rowCount(); ++i)
            out << model.get(i).toMap().value(QString::fromUtf8(field)).toString();
        return out;
    }
};

// "c7:100" is connection c7 with 100 bytes up.
QList<TrackerInfo> connections(const QStringList &shorthand)
{
    QList<TrackerInfo> out;
    for (const QString &s : shorthand) {
        const QStringList p = s.split(u':');
        TrackerInfo t;
        t.id = p[0];
        t.upload = p.size() > 1 ? p[1].toLongLong() : 0;
        out.append(t);
    }
    return out;
}

struct Case {
    const char *name;
    QStringList before;
    QStringList after;
    QStringList signalsSeen;
};

class ProviderListModelKeyedById : public ::testing::TestWithParam<Case>
{
};

TEST_P(ProviderListModelKeyedById, RowLevelSignals)
{
    const Case &c = GetParam();
    Fixture f(QStringLiteral("requestsProvider"));
    auto requests = f.container.notifier(pr::requestsProvider);
    requests->setState(FixedList<TrackerInfo>(0, connections(c.before)));
    f.recorder.log.clear();
    requests->setState(FixedList<TrackerInfo>(0, connections(c.after)));
    EXPECT_EQ(f.recorder.log, c.signalsSeen);
    QStringList ids;
    for (const QString &s : c.after)
        ids << s.section(u':', 0, 0);
    EXPECT_EQ(f.column("id"), ids);
    EXPECT_EQ(f.model.count(), c.after.size());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ProviderListModelKeyedById,
    ::testing::Values(
        Case{"Insert", {"a", "b"}, {"a", "x", "b"}, {"ins 1-1"}},
        Case{"Remove", {"a", "b", "c"}, {"a", "c"}, {"rem 1-1"}},
        Case{"Move", {"a", "b", "c"}, {"c", "a", "b"}, {"mov 2->0"}},
        Case{"OneField", {"a", "b:1", "c"}, {"a", "b:2", "c"}, {"chg 1-1 modelData,upload"}},
        Case{"MixedBatch", {"a", "b", "c", "d"}, {"d", "b:5", "y"}, {"rem 2-2", "rem 0-0", "mov 0->2", "chg 1-1 modelData,upload", "ins 2-2"}},
        Case{"EmptyToFull", {}, {"a", "b"}, {"ins 0-1"}},
        Case{"FullToEmpty", {"a", "b"}, {}, {"rem 0-1"}},
        // Every row of the provider is shown; a repeated id is told apart by its order.
        Case{"RepeatedIdsAllShown", {"a:1", "a:2"}, {"a:1", "a:3", "a:4"}, {"chg 1-1 modelData,upload", "ins 2-2"}}),
    [](const auto &info) { return std::string(info.param.name); });

Log line(const QString &payload)
{
    return Log{.logLevel = quorvel::models::LogLevel::info, .payload = payload, .dateTime = QStringLiteral("2026-01-01 00:00:00")};
}

TEST(ProviderListModel, LogsWithoutIdsAreKeyedByTheirContent)
{
    Fixture f(QStringLiteral("logsProvider"));
    auto logs = f.container.notifier(pr::logsProvider);
    logs->setState(FixedList<Log>(3));
    for (const char *p : {"one", "same", "same"})
        logs->add(line(QString::fromUtf8(p)));
    EXPECT_EQ(f.recorder.log, (QStringList{"ins 0-0", "ins 1-1", "ins 2-2"}));
    f.recorder.log.clear();
    // A full bounded list drops its oldest line as a new one comes.
    logs->add(line(QStringLiteral("same")));
    EXPECT_EQ(f.recorder.log, (QStringList{"rem 0-0", "ins 2-2"}));
    EXPECT_EQ(f.column("payload"), (QStringList{"same", "same", "same"}));
}

TEST(ProviderListModel, ResetsOnlyWhenTheRowsChangeTheirKind)
{
    Fixture f(QStringLiteral("requestsProvider"));
    f.container.notifier(pr::requestsProvider)->setState(FixedList<TrackerInfo>(0, connections({"a", "b"})));
    f.container.notifier(pr::logsProvider)->add(line(QStringLiteral("x")));
    f.recorder.log.clear();
    f.model.setProvider(QStringLiteral("logsProvider"));
    EXPECT_EQ(f.recorder.log, QStringList{"reset"});
    EXPECT_EQ(f.column("payload"), QStringList{"x"});
    EXPECT_TRUE(f.model.roleNames().values().contains("payload"));
    f.recorder.log.clear();
    f.model.setKeyField(QStringLiteral("payload"));
    EXPECT_EQ(f.recorder.log, QStringList{"reset"});
    EXPECT_TRUE(f.model.get(5).isNull());
}

TEST(ProviderListModel, NotAListIsEmptyWithAnError)
{
    Fixture f(QStringLiteral("appSettingProvider"));
    EXPECT_EQ(f.model.count(), 0);
    EXPECT_EQ(f.model.error(), QStringLiteral("appSettingProvider does not hold a list"));
}

} // namespace
