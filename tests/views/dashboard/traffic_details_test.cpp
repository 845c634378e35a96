// The traffic details screen's state against the fake panel: the load keeps the rows of
// the last 30 days, newest first; the table's texts and paging; a refresh starts over;
// no session and a failed request show their messages.
#include "views/dashboard/traffic_details_state.h"

#include "panel_service_fixture.h"

#include <QDeadlineTimer>

namespace {

using quorvel::dashboard::TrafficDetailsState;

class TrafficDetailsTest : public QuorvelServiceTest
{
protected:
    void SetUp() override
    {
        QuorvelServiceTest::SetUp();
        panel->setMirror(1, QStringLiteral("%1 | %2").arg(panel->node("a"), panel->node("b")).toUtf8());
    }
    void TearDown() override { TrafficDetailsState::setSources({}); }

    void use(QuorvelAuthService &service, const QDateTime &at)
    {
        const qint64 ms = at.toMSecsSinceEpoch();
        TrafficDetailsState::setSources({&service, [ms] { return ms; }, QTimeZone::utc(), {}});
    }
    static bool loaded(const TrafficDetailsState &state)
    {
        QDeadlineTimer deadline(10000);
        while (state.loading() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !state.loading();
    }
};

TEST_F(TrafficDetailsTest, LoadsTheLastThirtyDays)
{
    QuorvelAuthService service(config());
    service.sessionNotifier.setValue(demoSession());
    // The panel's log has a row of 2023-11-14 and one of 2024-01-01.
    use(service, QDateTime(QDate(2024, 1, 10), QTime(12, 0), QTimeZone::utc()));
    TrafficDetailsState state;
    EXPECT_TRUE(state.loading());
    ASSERT_TRUE(loaded(state));
    EXPECT_EQ(state.errorText().toStdString(), "");
    ASSERT_EQ(state.rowCount(), 1);
    EXPECT_EQ(state.rows().first().recordAt, QDate(2024, 1, 1).startOfDay());
    EXPECT_EQ(state.range().toStdString(), "1-1 / 1 条");
    EXPECT_EQ(state.pageCountValue(), 1);
    const QVariantMap row = state.pageRows().first().toMap();
    EXPECT_EQ(row.value("rate").toString().toStdString(), "1.00x");
    EXPECT_EQ(panel->requests("/api/v1/user/stat/getTrafficLog").size(), 1u);
    EXPECT_EQ(state.days().size(), 30);

    // A tap on the chart picks a day; a refresh loads again and clears it.
    state.selectAt(70 + 1000, 1078);
    EXPECT_EQ(state.selectedIndex(), 29);
    state.selectAt(0, 1078);
    EXPECT_EQ(state.selectedIndex(), 0);
    state.refresh();
    EXPECT_EQ(state.selectedIndex(), -1);
    ASSERT_TRUE(loaded(state));
    EXPECT_EQ(panel->requests("/api/v1/user/stat/getTrafficLog").size(), 2u);
    state.goToPage(1);
    EXPECT_EQ(state.page(), 0) << "no page beyond the last";
}

TEST_F(TrafficDetailsTest, EveryRowOlderThanThirtyDaysGivesTheEmptyViews)
{
    QuorvelAuthService service(config());
    service.sessionNotifier.setValue(demoSession());
    use(service, QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc()));
    TrafficDetailsState state;
    ASSERT_TRUE(loaded(state));
    EXPECT_EQ(state.errorText().toStdString(), "");
    EXPECT_EQ(state.rowCount(), 0);
    EXPECT_FALSE(state.hasTraffic());
    EXPECT_EQ(state.range().toStdString(), "0 条");
    EXPECT_EQ(state.pageCountValue(), 1);
}

TEST_F(TrafficDetailsTest, FailuresShowTheirMessage)
{
    struct Case { const char *what; bool session; const char *fault; const char *message; };
    const Case cases[] = {
        {"no session", false, "", "请先登录"},
        {"token refused", true, "a:/api/v1/user/stat/getTrafficLog=msg401", "令牌无效"},
    };
    for (const Case &c : cases) {
        panel->setFaults(c.fault);
        QuorvelAuthService service(config());
        if (c.session)
            service.sessionNotifier.setValue(demoSession());
        use(service, QDateTime(QDate(2024, 1, 10), QTime(12, 0), QTimeZone::utc()));
        TrafficDetailsState state;
        ASSERT_TRUE(loaded(state)) << c.what;
        EXPECT_EQ(state.errorText().toStdString(), c.message) << c.what;
        EXPECT_EQ(state.rowCount(), 0) << c.what;
    }
    panel->setFaults({});
}

} // namespace
