// The cards' model under QAbstractItemModelTester: what each row shows, and that
// a new profiles state reaches the views as row-level changes (a new current
// profile repaints two cards, a reorder moves rows, nothing resets).
#include "views/profiles/models/profiles_model.h"

#include "model_signal_recorder.h"
#include "providers/qml/variant_convert.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

using quorvel::models::Profile;
using quorvel::models::ProfilesState;
using quorvel::profiles::ProfilesModel;

namespace {
Profile cardProfile(qint64 id, const char *label, const char *url = "")
{
    Profile p;
    p.id = id;
    p.label = QString::fromUtf8(label);
    p.url = QString::fromUtf8(url);
    return p;
}

class ProfilesModelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        quorvel::l10n::AppLocalizations::load(quorvel::l10n::LocaleId{"en", std::nullopt, std::nullopt});
    }
    const quorvel::l10n::AppLocalizations messages = quorvel::l10n::currentAppLocalizations();
    ProfilesModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};

    QVariant role(int row, int r) const { return model.data(model.index(row), r); }
};
} // namespace

TEST_F(ProfilesModelTest, RowsShowTheCards)
{
    constexpr qint64 gib = 1024LL * 1024 * 1024;
    Profile subscribed = cardProfile(1, "Work", "https://127.0.0.1/sub");
    subscribed.subscriptionInfo = quorvel::models::SubscriptionInfo{gib, gib, 10 * gib, 0};
    subscribed.lastUpdateDate = QDateTime(QDate(2026, 12, 1), QTime(8, 0));
    const ProfilesState state{{subscribed, cardProfile(2, "  "), cardProfile(3, "Home", "https://127.0.0.1/b")}, 2, 1};
    model.setState(state, messages);
    ASSERT_EQ(model.rowCount(), 3);

    struct Case { int row; qint64 id; const char *label; bool isUrl; bool current; bool usage; const char *usageText; };
    const Case cases[] = {
        {0, 1, "Work", true, false, true, "2GB / 10GB · Long term effective"},
        {1, 2, "2", false, true, false, ""}, // a blank label shows the id
        {2, 3, "Home", true, false, false, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(role(c.row, ProfilesModel::IdRole).toLongLong(), c.id) << c.row;
        EXPECT_EQ(role(c.row, ProfilesModel::LabelRole).toString().toStdString(), c.label) << c.row;
        EXPECT_EQ(role(c.row, ProfilesModel::IsUrlRole).toBool(), c.isUrl) << c.row;
        EXPECT_EQ(role(c.row, ProfilesModel::CurrentRole).toBool(), c.current) << c.row;
        EXPECT_EQ(role(c.row, ProfilesModel::ShowsUsageRole).toBool(), c.usage) << c.row;
        EXPECT_EQ(role(c.row, ProfilesModel::UsageTextRole).toString().toStdString(), c.usageText) << c.row;
        EXPECT_EQ(role(c.row, ProfilesModel::UpdatingKeyRole).toString(), QStringLiteral("profile_%1").arg(c.id));
    }
    EXPECT_NEAR(role(0, ProfilesModel::UsageProgressRole).toDouble(), 0.2, 1e-9);
    EXPECT_EQ(role(0, ProfilesModel::LastUpdateRole).toDateTime(), *subscribed.lastUpdateDate);
    EXPECT_FALSE(role(1, ProfilesModel::LastUpdateRole).toDateTime().isValid());
}

TEST_F(ProfilesModelTest, StateChangesArriveAsRowChanges)
{
    const Profile a = cardProfile(1, "A"), b = cardProfile(2, "B"), c = cardProfile(3, "C");
    model.setState(ProfilesState{{a, b, c}, 1, 1}, messages);
    quorvel::testing::ModelSignalRecorder recorder(model);

    Profile renamed = b;
    renamed.label = QStringLiteral("B2");
    struct Step { const char *name; ProfilesState state; QStringList log; };
    const Step steps[] = {
        {"another current profile", {{a, b, c}, 3, 1}, {"chg 0-0 current", "chg 2-2 current"}},
        {"a rename", {{a, renamed, c}, 3, 1}, {"chg 1-1 label"}},
        {"the first row last", {{renamed, c, a}, 3, 1}, {"mov 0->3"}},
        {"a profile added", {{renamed, c, a, cardProfile(4, "D")}, 3, 1}, {"ins 3-3"}},
        {"the current profile deleted", {{renamed, a, cardProfile(4, "D")}, 2, 1},
         {"rem 1-1", "chg 0-0 current"}},
        {"the columns only", {{renamed, a, cardProfile(4, "D")}, 2, 3}, {}},
        {"every profile deleted", {{}, std::nullopt, 1}, {"rem 0-2"}},
    };
    for (const Step &s : steps) {
        recorder.log.clear();
        model.setState(s.state, messages);
        EXPECT_EQ(recorder.log, s.log) << s.name;
        ASSERT_EQ(model.rowCount(), s.state.profiles.size()) << s.name;
        for (int row = 0; row < model.rowCount(); ++row) {
            EXPECT_EQ(role(row, ProfilesModel::IdRole).toLongLong(), s.state.profiles[row].id) << s.name;
        }
    }
}

TEST_F(ProfilesModelTest, StateArrivesInItsQmlForm)
{
    const ProfilesState state{{cardProfile(5, "Q", "https://127.0.0.1/q"), cardProfile(6, "R")}, 5, 3};
    model.setStateValue(quorvel::providers::qml::toVariant(state));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_TRUE(role(0, ProfilesModel::CurrentRole).toBool());
    EXPECT_EQ(role(1, ProfilesModel::LabelRole).toString(), QStringLiteral("R"));
    EXPECT_EQ(model.columns(), 3);

    // Something else (a watch before its first value) keeps the cards.
    model.setStateValue(QVariant(QStringLiteral("not a state")));
    EXPECT_EQ(model.rowCount(), 2);
}
