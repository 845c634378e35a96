// The profiles page's work on the actions' harness: sync all and one, delete
// after a question, export, the reorder sheet's order, and the edit view's
// save with and without new file bytes.
#include "action_harness.h"

#include "views/profiles/profile_editing.h"
#include "views/profiles/profile_rules.h"
#include "views/profiles/profiles_flow.h"

namespace quorvel::profiles {
namespace {

using actions::testing::ActionHarness;
using actions::testing::FakeUiServices;
using actions::testing::makeProfile;

const QByteArray kYaml = "proxies: []\n";

/// The recording screens with a save dialog and the failure list recorded on their own.
class SavingUi final : public FakeUiServices
{
public:
    QCoro::Task<std::optional<QString>> saveFile(QString suggestedName, QByteArray bytes) override
    {
        saves.append({suggestedName, bytes});
        co_return saveTarget;
    }
    QCoro::Task<std::optional<bool>> showAllUpdatingMessagesDialog(QList<QPair<QString, QString>> rows) override
    {
        failureLists.append(rows);
        co_return true;
    }
    QList<QPair<QString, QByteArray>> saves;
    std::optional<QString> saveTarget;
    QList<QList<QPair<QString, QString>>> failureLists;
};

struct Fixture {
    std::shared_ptr<SavingUi> ui = std::make_shared<SavingUi>();
    ActionHarness h;

    explicit Fixture(QList<models::Profile> stored, std::optional<qint64> current = std::nullopt)
    {
        h.store->profiles = std::move(stored);
        models::Config config;
        config.currentProfileId = current;
        auto overrides = providers::buildConfigOverrides(config);
        overrides.push_back(actions::uiServicesProvider.overrideWithValue(std::shared_ptr<actions::UiServices>(ui)));
        h.makeActions(std::move(overrides));
    }
    void download(const QString &url) { h.sources->downloads[url] = {kYaml, QStringLiteral("total=10")}; }
};

// ---- sync

TEST(ProfilesFlow, SyncAllUpdatesEveryUrlProfileAndListsTheFailures)
{
    struct Case {
        const char *name;
        QList<models::Profile> profiles;
        QStringList reachable;
        QStringList downloads; // the update calls, in order
        QList<QPair<QString, QString>> failures;
    };
    const QList<Case> cases{
        {"only file profiles update nothing and ask nothing",
         {makeProfile(1, "a"), makeProfile(2, "b")}, {}, {}, {}},
        {"all reachable", {makeProfile(1, "a", "https://127.0.0.1/a"), makeProfile(2, "b")},
         {"https://127.0.0.1/a"}, {"update 1"}, {}},
        {"one failure is listed with the display label",
         {makeProfile(1, "a", "https://127.0.0.1/a"), makeProfile(2, "  ", "https://127.0.0.1/b"), makeProfile(3, "c")},
         {"https://127.0.0.1/a"}, {"update 1", "update 2"},
         {{"2", "download failed: https://127.0.0.1/b"}}},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        Fixture f(tc.profiles);
        for (const auto &url : tc.reachable)
            f.download(url);
        f.h.drive(syncAll(*f.h.c, f.h.profiles()));
        QStringList updates;
        for (const auto &call : f.h.sources->calls) {
            if (call.startsWith("update"))
                updates << call;
        }
        EXPECT_EQ(updates, tc.downloads);
        if (tc.failures.isEmpty()) {
            EXPECT_TRUE(f.ui->failureLists.isEmpty());
        } else {
            ASSERT_EQ(f.ui->failureLists.size(), 1);
            EXPECT_EQ(f.ui->failureLists.first(), tc.failures);
        }
        // Every card's spinner has ended.
        for (const auto &p : tc.profiles)
            EXPECT_FALSE(f.h.c->read(providers::isUpdatingProvider(models::ProfileExtension::updatingKey(p))));
    }
}

TEST(ProfilesFlow, SyncOneRunsUnderThePageBusyBarAndAFailureKeepsTheOldProfile)
{
    for (const bool reachable : {true, false}) {
        SCOPED_TRACE(reachable);
        auto old = makeProfile(1, "a", "https://127.0.0.1/a");
        old.subscriptionInfo = models::SubscriptionInfo{};
        old.subscriptionInfo->total = 5;
        Fixture f({old});
        if (reachable)
            f.download("https://127.0.0.1/a");
        f.h.drive(updateOne(*f.h.c, old));
        ASSERT_EQ(f.ui->runs.size(), 1u);
        EXPECT_TRUE(f.ui->runs[0].loading);
        EXPECT_EQ(f.ui->runs[0].tag, std::optional(models::LoadingTag::profiles));
        EXPECT_FALSE(f.ui->runs[0].options.silence); // a failure is a dialog
        EXPECT_EQ(f.ui->runs[0].ok, reachable);
        ASSERT_EQ(f.h.profiles().size(), 1);
        EXPECT_EQ(f.h.profiles().first().subscriptionInfo->total, reachable ? 10 : 5);
        if (!reachable) {
            ASSERT_EQ(f.ui->errorDialogs.size(), 1);
            EXPECT_EQ(f.ui->errorDialogs.first().second, "download failed: https://127.0.0.1/a");
        }
    }
}

TEST(ProfilesFlow, SyncOneOfAFileProfileDoesNothing)
{
    Fixture f({makeProfile(1, "a")});
    f.h.drive(updateOne(*f.h.c, makeProfile(1, "a")));
    EXPECT_TRUE(f.ui->runs.empty());
    EXPECT_TRUE(f.h.sources->calls.isEmpty());
}

// ---- delete

TEST(ProfilesFlow, DeleteOnlyWhenTheQuestionIsConfirmed)
{
    const std::vector<std::pair<std::optional<bool>, bool>> cases{{true, true}, {false, false}, {std::nullopt, false}};
    for (const auto &[answer, deleted] : cases) {
        SCOPED_TRACE(answer.has_value() ? (*answer ? "yes" : "no") : "dismissed");
        Fixture f({makeProfile(1, "a"), makeProfile(2, "b")}, 1);
        f.ui->messageAnswers.push_back(answer);
        EXPECT_EQ(f.h.drive(deleteWithQuestion(*f.h.c, 1)), deleted);
        f.h.settle();
        ASSERT_EQ(f.ui->messages.size(), 1);
        EXPECT_EQ(f.ui->messages.first().title, "tip");
        EXPECT_EQ(f.ui->messages.first().text, "Are you sure you want to delete the current Profile?");
        EXPECT_EQ(f.h.profile(1).has_value(), !deleted);
        EXPECT_TRUE(f.h.profile(2).has_value());
    }
}

// ---- export

TEST(ProfilesFlow, ExportOffersTheFileUnderACleanName)
{
    struct Case {
        const char *name;
        QString label;
        QByteArray content; // empty: no file yet
        std::optional<QString> target;
        QString suggested;
        bool saved;
    };
    const QList<Case> cases{
        {"chosen", "Work", "a: 1\n", QStringLiteral("/tmp/x.yaml"), "Work", true},
        {"cancelled", "Work", "a: 1\n", std::nullopt, "Work", false},
        {"separators dropped", "../etc/pass\twd", "a: 1\n", QStringLiteral("/tmp/x"), "..etcpasswd", true},
        {"blank label and missing file", "  ", "", QStringLiteral("/tmp/x"), "7", true},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        const auto profile = makeProfile(7, tc.label);
        Fixture f({profile});
        if (!tc.content.isEmpty())
            f.h.sources->writeFile(7, tc.content);
        f.ui->saveTarget = tc.target;
        EXPECT_EQ(f.h.drive(exportProfile(*f.h.c, profile)), tc.saved);
        ASSERT_EQ(f.ui->saves.size(), 1);
        EXPECT_EQ(f.ui->saves.first().first, tc.suggested);
        EXPECT_EQ(f.ui->saves.first().second, tc.content);
        EXPECT_TRUE(QFileInfo::exists(f.h.sources->profilePath(7)));
    }
}

// ---- reorder

TEST(ProfilesFlow, TheSheetOrderKeepsEveryStoredProfile)
{
    const QList<models::Profile> stored{makeProfile(1, "a"), makeProfile(2, "b"), makeProfile(3, "c")};
    struct Case {
        const char *name;
        QList<qint64> ids;
        QList<qint64> expected;
    };
    const QList<Case> cases{
        {"first to last", {2, 3, 1}, {2, 3, 1}},
        {"unchanged", {1, 2, 3}, {1, 2, 3}},
        {"a profile deleted meanwhile is dropped", {3, 9, 1, 2}, {3, 1, 2}},
        {"a profile added meanwhile goes last", {2, 1}, {2, 1, 3}},
        {"repeated ids count once", {3, 3, 2}, {3, 2, 1}},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        QList<qint64> ids;
        for (const auto &p : orderedBy(stored, tc.ids))
            ids << p.id;
        EXPECT_EQ(ids, tc.expected);
    }
}

// ---- edit

TEST(ProfilesEdit, TheFormMakesTheProfile)
{
    auto original = makeProfile(4, "old", "https://127.0.0.1/old");
    original.autoUpdateDuration = std::chrono::minutes(90);
    original.subscriptionInfo = models::SubscriptionInfo{};
    struct Case {
        const char *name;
        EditFields fields;
        std::chrono::microseconds interval;
    };
    const QList<Case> cases{
        {"sixty minutes is an hour", {"new", "https://127.0.0.1/new", true, "60"}, std::chrono::hours(1)},
        {"auto update off keeps the hidden text's minutes", {"new", "", false, "30"}, std::chrono::minutes(30)},
        {"auto update off with an unreadable text keeps the old interval", {"new", "", false, "1.5"},
         std::chrono::minutes(90)},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        const auto edited = editedProfile(original, tc.fields);
        EXPECT_EQ(edited.label, tc.fields.name);
        EXPECT_EQ(edited.url, tc.fields.url);
        EXPECT_EQ(edited.autoUpdate, tc.fields.autoUpdate);
        EXPECT_EQ(edited.autoUpdateDuration, tc.interval);
        EXPECT_EQ(edited.id, original.id);
        EXPECT_EQ(edited.subscriptionInfo, original.subscriptionInfo);
    }
}

TEST(ProfilesEdit, SavingWithoutNewBytesDownloadsOnlyAChangedUrlAndOnlyAfter300ms)
{
    const auto original = makeProfile(4, "old", "https://127.0.0.1/old");
    for (const bool urlChanged : {false, true}) {
        SCOPED_TRACE(urlChanged);
        Fixture f({original}, 4);
        const QString url = urlChanged ? QStringLiteral("https://127.0.0.1/new") : original.url;
        f.download(url);
        const EditFields fields{"renamed", url, true, "60"};
        EXPECT_TRUE(f.h.wait(saveEdited(*f.h.c, original, fields, std::nullopt)));
        f.h.settle();
        if (!urlChanged) {
            EXPECT_EQ(f.h.profile(4)->label, "renamed");
            EXPECT_TRUE(f.h.sources->calls.isEmpty());
            continue;
        }
        // Nothing happens before the delay; then the new address is stored and fetched.
        f.h.advance(299);
        EXPECT_EQ(f.h.profile(4)->label, "old");
        EXPECT_TRUE(f.h.sources->calls.isEmpty());
        f.h.pass(50);
        f.h.settle();
        EXPECT_EQ(f.h.profile(4)->url, url);
        EXPECT_EQ(f.h.profile(4)->label, "renamed");
        EXPECT_TRUE(f.h.sources->calls.contains("update 4")) << f.h.sources->calls.join(", ").toStdString();
    }
}

TEST(ProfilesEdit, SavingNewBytesAsksAboutAutoUpdateAndStoresOnlyWhatTheCoreTakes)
{
    struct Case {
        const char *name;
        QString url;
        bool autoUpdate;
        std::optional<bool> answer; // to "turn auto update off?"
        QString reject;
        bool asked;
        bool stored;
        bool autoUpdateAfter;
    };
    const QList<Case> cases{
        {"file profile: no question", "", true, std::nullopt, "", false, true, true},
        {"auto update off: no question", "https://127.0.0.1/a", false, std::nullopt, "", false, true, false},
        {"yes turns auto update off", "https://127.0.0.1/a", true, true, "", true, true, false},
        {"no keeps it on", "https://127.0.0.1/a", true, false, "", true, true, true},
        {"rejected by the core: nothing stored", "", true, std::nullopt, "bad yaml", false, false, true},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        const auto original = makeProfile(5, "p", tc.url);
        Fixture f({original});
        f.h.sources->rejectText = tc.reject;
        if (tc.asked)
            f.ui->messageAnswers.push_back(tc.answer);
        const EditFields fields{"p2", tc.url, tc.autoUpdate, "60"};
        EXPECT_EQ(f.h.wait(saveEdited(*f.h.c, original, fields, QByteArray("a: 2\n"))), tc.stored);
        f.h.settle();
        EXPECT_EQ(f.ui->messages.size(), tc.asked ? 1 : 0);
        if (tc.asked) {
            EXPECT_EQ(f.ui->messages.first().text, "The profile has been modified. Do you want to disable auto update?");
        }
        EXPECT_EQ(f.h.profile(5)->label, tc.stored ? "p2" : "p");
        if (tc.stored) {
            EXPECT_EQ(f.h.profile(5)->autoUpdate, tc.autoUpdateAfter);
            QFile file(f.h.sources->profilePath(5));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray("a: 2\n"));
            EXPECT_TRUE(f.h.profile(5)->lastUpdateDate.has_value());
        } else {
            ASSERT_EQ(f.ui->errorDialogs.size(), 1);
            EXPECT_EQ(f.ui->errorDialogs.first().second, tc.reject);
        }
        // A changed address is stored but not fetched along with new bytes.
        EXPECT_FALSE(f.h.sources->calls.join(' ').contains("update"));
    }
}

TEST(ProfilesEdit, TheFileInfoOfAMissingFileIsAnEmptyFile)
{
    Fixture f({makeProfile(6, "p")});
    const auto missing = profileFileInfo(*f.h.c, 6);
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->size, 0);
    EXPECT_EQ(readProfileText(*f.h.c, 6), std::optional<QString>(QString()));
    f.h.sources->writeFile(6, "a: 1\n");
    EXPECT_EQ(profileFileInfo(*f.h.c, 6)->size, 5);
    EXPECT_EQ(readProfileText(*f.h.c, 6), std::optional<QString>("a: 1\n"));
}

} // namespace
} // namespace quorvel::profiles
