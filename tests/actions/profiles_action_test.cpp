// The profiles action: adding, storing, updating (one and all due),
// deleting, the proxy choice, and the provider subscription import with its
// default proxy choices.
#include "action_harness.h"

namespace quorvel::actions::testing {
namespace {

const QByteArray kYaml = "proxies:\n"
                         "  - {name: hk-1, type: ss}\n"
                         "  - {name: jp-1, type: ss}\n"
                         "  - {name: '  ', type: ss}\n"
                         "proxy-groups:\n"
                         "  - {name: Auto, type: url-test, proxies: [hk-1, jp-1]}\n"
                         "  - {name: Select, type: select, proxies: [DIRECT, Auto, jp-1]}\n"
                         "  - {name: Fixed, type: select, proxies: [REJECT, ' direct ']}\n";

panel::QuorvelDownloadedProfile downloaded(const QByteArray &bytes = kYaml,
                                              std::optional<QString> info = QStringLiteral("upload=1; download=2; total=30"))
{
    return {bytes, info};
}

models::Config current(std::optional<qint64> id)
{
    models::Config config;
    config.currentProfileId = id;
    return config;
}

// ---- adding

TEST(ProfilesAction, AddFromUrlDownloadsValidatesStoresAndMakesTheFirstProfileCurrent)
{
    ActionHarness f{models::Config{}};
    f.ui->poppable = true;
    f.sources->downloads["https://sub.test/a"] = downloaded();
    f.wait(f.action(profilesActionProvider)->addProfileFormURL("https://sub.test/a"));
    f.settle();
    EXPECT_EQ(f.ui->pops, 1);
    EXPECT_EQ(f.c->read(providers::currentPageLabelProvider), models::PageLabel::proxies);
    ASSERT_EQ(f.ui->runs.size(), 1u);
    EXPECT_EQ(f.ui->runs[0].tag, std::optional(models::LoadingTag::profiles));
    EXPECT_FALSE(f.ui->runs[0].options.silence);
    EXPECT_EQ(f.ui->runs[0].options.title, "Add Profile");
    ASSERT_EQ(f.profiles().size(), 1);
    const auto p = f.profiles().first();
    EXPECT_EQ(p.url, "https://sub.test/a");
    EXPECT_TRUE(p.autoUpdate);
    EXPECT_EQ(p.subscriptionInfo->total, 30);
    EXPECT_TRUE(p.lastUpdateDate.has_value());
    EXPECT_EQ(f.currentId(), std::optional(p.id));
}

TEST(ProfilesAction, AddFromUrlFailuresShowADialogAndStoreNothing)
{
    struct Case {
        const char *name;
        bool download;
        QString reject;
        const char *error;
    };
    for (const auto &tc : {Case{"download", false, {}, "download failed"},
                           Case{"validation", true, "proxy 0: missing type", "proxy 0: missing type"}}) {
        SCOPED_TRACE(tc.name);
        ActionHarness f{models::Config{}};
        if (tc.download)
            f.sources->downloads["https://sub.test/a"] = downloaded();
        f.sources->rejectText = tc.reject;
        f.wait(f.action(profilesActionProvider)->addProfileFormURL("https://sub.test/a"));
        f.settle();
        EXPECT_TRUE(f.profiles().isEmpty());
        ASSERT_EQ(f.ui->errorDialogs.size(), 1);
        EXPECT_EQ(f.ui->errorDialogs.first().first, "Add Profile");
        EXPECT_TRUE(f.ui->errorDialogs.first().second.contains(tc.error));
        EXPECT_EQ(f.c->read(providers::currentPageLabelProvider), models::PageLabel::proxies);
    }
}

TEST(ProfilesAction, AddFromFile)
{
    struct Case {
        const char *name;
        std::optional<common::PickedFile> picked;
        std::optional<QString> pickerError;
        int stored;
        int toasts;
    };
    const Case cases[] = {
        {"picked", common::PickedFile{"mine.yaml", "/x/mine.yaml", kYaml}, {}, 1, 0},
        {"nothing picked", std::nullopt, {}, 0, 0},
        {"no bytes", common::PickedFile{"mine.yaml", "/x/mine.yaml", QByteArray()}, {}, 0, 0},
        {"picker fails", std::nullopt, QStringLiteral("no portal"), 0, 1},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        ActionHarness f{models::Config{}};
        f.ui->pickedFile = tc.picked;
        f.ui->pickerError = tc.pickerError;
        f.wait(f.action(profilesActionProvider)->addProfileFormFile());
        f.settle();
        ASSERT_EQ(f.profiles().size(), tc.stored);
        EXPECT_EQ(f.ui->notifiers.size(), tc.toasts);
        if (tc.stored) {
            EXPECT_EQ(f.profiles().first().label, "mine.yaml");
            EXPECT_TRUE(f.profiles().first().url.isEmpty());
            EXPECT_EQ(f.c->read(providers::currentPageLabelProvider), models::PageLabel::proxies);
        }
    }
}

TEST(ProfilesAction, AddFromQrCodeStartsTheUrlImport)
{
    ActionHarness f{models::Config{}};
    f.ui->pickedQrCode = QStringLiteral("https://sub.test/qr");
    f.sources->downloads["https://sub.test/qr"] = downloaded();
    f.wait(f.action(profilesActionProvider)->addProfileFormQrCode());
    f.settle();
    ASSERT_EQ(f.profiles().size(), 1);
    EXPECT_EQ(f.profiles().first().url, "https://sub.test/qr");
}

TEST(ProfilesAction, OnlyTheFirstStoredProfileBecomesCurrent)
{
    ActionHarness f{models::Config{}};
    auto action = f.action(profilesActionProvider);
    action->putProfile(makeProfile(1, "a"));
    action->putProfile(makeProfile(2, "b"));
    f.settle();
    EXPECT_EQ(f.profiles().size(), 2);
    EXPECT_EQ(f.currentId(), std::optional<qint64>(1));
}

// ---- updating

TEST(ProfilesAction, UpdateWithASessionUsesTheProviderDownloadAndKeepsTheLabel)
{
    ActionHarness f(current(9), {makeProfile(1, "mine", "https://sub.test/a")});
    f.sources->session = true;
    f.sources->downloads["https://sub.test/a"] = downloaded();
    f.wait(f.action(profilesActionProvider)->updateProfile(*f.profile(1)));
    f.settle();
    EXPECT_TRUE(f.sources->calls.contains("download https://sub.test/a"));
    EXPECT_FALSE(f.sources->calls.contains("update 1"));
    EXPECT_EQ(f.profile(1)->label, "mine");
    EXPECT_EQ(f.profile(1)->subscriptionInfo->total, 30);
}

TEST(ProfilesAction, UpdateWithoutASessionUsesThePlainDownload)
{
    ActionHarness f(current(9), {makeProfile(1, "", "https://sub.test/a")});
    f.sources->downloads["https://sub.test/a"] = downloaded();
    f.wait(f.action(profilesActionProvider)->updateProfile(*f.profile(1)));
    f.settle();
    EXPECT_TRUE(f.sources->calls.contains("restoreSession"));
    EXPECT_TRUE(f.sources->calls.contains("update 1"));
    EXPECT_EQ(f.profile(1)->label, "from-header");
}

TEST(ProfilesAction, AFailedUpdateKeepsTheEditedProfileLowersTheFlagAndFails)
{
    ActionHarness f(current(9), {makeProfile(1, "old", "https://sub.test/missing")});
    auto edited = *f.profile(1);
    edited.label = "edited";
    const QString key = models::ProfileExtension::updatingKey(edited);
    auto flag = f.c->listen<bool>(providers::isUpdatingProvider(key), [](const auto &, const auto &) {});
    QList<bool> seen;
    auto watch = f.c->listen<bool>(providers::isUpdatingProvider(key), [&](const auto &, const bool &v) { seen << v; });
    EXPECT_THROW(f.wait(f.action(profilesActionProvider)->updateProfile(edited, true)), std::runtime_error);
    f.settle();
    EXPECT_EQ(f.profile(1)->label, "edited");
    EXPECT_EQ(seen, (QList<bool>{true, false}));
}

TEST(ProfilesAction, AProfileDeletedWhileItDownloadsIsNotBroughtBack)
{
    ActionHarness f(current(2), {makeProfile(1, "a", "https://sub.test/a"), makeProfile(2, "b")});
    f.sources->session = true;
    f.sources->downloads["https://sub.test/a"] = downloaded();
    common::Completion<bool> gate;
    f.sources->gates["https://sub.test/a"] = gate;
    auto action = f.action(profilesActionProvider);
    auto update = action->updateProfile(*f.profile(1), true);
    f.settle();
    f.wait(action->deleteProfile(1));
    f.settle();
    gate.complete(true);
    f.settle();
    f.settle();
    EXPECT_FALSE(f.profile(1).has_value());
    EXPECT_FALSE(QFileInfo::exists(f.sources->profilePath(1))) << "the file the download wrote is removed again";
    f.advance(5000);
    f.settle();
    EXPECT_FALSE(f.profile(1).has_value());
    for (const auto &p : f.store->profiles)
        EXPECT_NE(p.id, 1);
}

TEST(ProfilesAction, AutoUpdateWalksTheDueProfilesOneAfterAnother)
{
    const qint64 now = 1'700'000'000'000;
    auto at = [&](double hoursAgo) { return QDateTime::fromMSecsSinceEpoch(now - qint64(hoursAgo * 3600 * 1000)); };
    auto p = [&](qint64 id, const QString &label, const QString &url, std::optional<QDateTime> last, bool autoUpdate = true) {
        auto profile = makeProfile(id, label, url);
        profile.lastUpdateDate = last;
        profile.autoUpdate = autoUpdate;
        return profile;
    };
    const QList<models::Profile> list{
        p(1, "fresh", "https://sub.test/1", at(23)),
        p(2, "due", "https://sub.test/2", at(25)),
        p(3, "never", "https://sub.test/3", std::nullopt),
        p(4, "no url", "", std::nullopt),
        p(5, "off", "https://sub.test/5", std::nullopt, false),
        p(6, "Quorvel", "https://sub.test/6", std::nullopt),
        p(7, "panel", "https://panel.test/api/v1/client/subscribe?token=t", std::nullopt),
        p(8, "broken", "https://sub.test/missing", std::nullopt),
    };
    LogCapture logs;
    ActionHarness f(current(1), list);
    f.nowMs = now;
    f.sources->ensureFails = true;
    for (const auto &url : {"https://sub.test/1", "https://sub.test/2", "https://sub.test/3", "https://sub.test/5",
                            "https://sub.test/6", "https://panel.test/api/v1/client/subscribe?token=t"})
        f.sources->downloads[url] = downloaded();
    f.wait(f.action(profilesActionProvider)->autoUpdateProfiles());
    f.settle();
    QStringList updated;
    for (const auto &call : f.sources->calls)
        if (call.startsWith("update "))
            updated << call;
    EXPECT_EQ(updated, (QStringList{"update 2", "update 3", "update 6", "update 7", "update 8"}));
    EXPECT_EQ(f.sources->calls.count("ensureApiConfig"), 2);
    EXPECT_EQ(logs.count("Quorvel remote config refresh failed: mirrors unreachable"), 2);
    EXPECT_TRUE(logs.contains("download failed", models::LogLevel::warning));
    EXPECT_EQ(f.sources->calls.first(), "restoreSession");
    EXPECT_TRUE(f.ui->messages.isEmpty());
    EXPECT_TRUE(f.ui->notifiers.isEmpty());
}

// A failed automatic update logs its error with every address in it redacted:
// the error text may be a server's page that echoes the subscription address.
TEST(ProfilesAction, AutoUpdateFailureLogCarriesNoAddressSecrets)
{
    const QString address = QStringLiteral("https://sub.test/e500/pathSecret7/sub?key=querySecret7");
    LogCapture logs;
    ActionHarness f(current(1), {makeProfile(1, "echo", address)});
    f.wait(f.action(profilesActionProvider)->autoUpdateProfiles());
    f.settle();
    EXPECT_TRUE(logs.contains("download failed: https://sub.test/***", models::LogLevel::warning));
    EXPECT_EQ(logs.count("pathSecret7"), 0);
    EXPECT_EQ(logs.count("querySecret7"), 0);
}

TEST(ProfilesAction, AutoUpdateSkipsAProfileDeletedDuringThePass)
{
    auto first = makeProfile(1, "a", "https://sub.test/1");
    auto second = makeProfile(2, "b", "https://sub.test/2");
    ActionHarness f(current(1), {first, second});
    f.sources->downloads["https://sub.test/1"] = downloaded();
    f.sources->downloads["https://sub.test/2"] = downloaded();
    common::Completion<bool> gate;
    f.sources->gates["https://sub.test/1"] = gate;
    f.sources->session = true;
    auto action = f.action(profilesActionProvider);
    auto pass = action->autoUpdateProfiles();
    f.settle();
    f.wait(action->deleteProfile(2));
    gate.complete(true);
    f.settle();
    f.settle();
    EXPECT_FALSE(f.profile(2).has_value());
    EXPECT_FALSE(f.sources->calls.contains("download https://sub.test/2"));
}

// ---- deleting

TEST(ProfilesAction, DeletingTheCurrentProfile)
{
    struct Case {
        const char *name;
        QList<models::Profile> list;
        std::optional<qint64> currentAfter;
    };
    const Case cases[] = {
        {"another becomes current", {makeProfile(1, "a"), makeProfile(2, "b")}, 2},
        {"none is left", {makeProfile(1, "a")}, std::nullopt},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        ActionHarness f(current(1), tc.list);
        f.sources->writeFile(1, kYaml);
        f.wait(f.action(profilesActionProvider)->deleteProfile(1));
        f.settle();
        EXPECT_FALSE(f.profile(1).has_value());
        EXPECT_EQ(f.currentId(), tc.currentAfter);
        EXPECT_FALSE(QFileInfo::exists(f.sources->profilePath(1)));
        EXPECT_EQ(f.coreApi->deletedFiles, QStringList{f.sources->providersDirPath(1)});
    }
}

TEST(ProfilesAction, DeletingAnotherProfileKeepsTheCurrentOne)
{
    ActionHarness f(current(1), {makeProfile(1, "a"), makeProfile(2, "b")});
    f.wait(f.action(profilesActionProvider)->deleteProfile(2));
    f.settle();
    EXPECT_EQ(f.currentId(), std::optional<qint64>(1));
    EXPECT_EQ(f.profiles().size(), 1);
}

// ---- choices

TEST(ProfilesAction, ChoosingTheProxyAlreadyChosenStoresNothing)
{
    auto p = makeProfile(1, "a");
    p.selectedMap.insert("G", "x");
    ActionHarness f(current(1), {p});
    f.store->writes.clear();
    auto action = f.action(profilesActionProvider);
    action->updateCurrentSelectedMap("G", "x");
    f.settle();
    EXPECT_TRUE(f.store->writes.isEmpty());
    action->updateCurrentSelectedMap("G", "y");
    f.settle();
    EXPECT_EQ(f.profile(1)->selectedMap.value("G"), std::optional<QString>("y"));
}

models::StringMap map(std::initializer_list<std::pair<QString, QString>> entries)
{
    models::StringMap m;
    for (const auto &[k, v] : entries)
        m.insert(k, v);
    return m;
}

TEST(ProfilesAction, DefaultProxyChoices)
{
    struct Case {
        const char *name;
        QByteArray yaml;
        models::StringMap previous;
        models::StringMap expected;
    };
    const QByteArray noProxies = "proxy-groups:\n  - {name: G, proxies: [a]}\n";
    const QByteArray noGroups = "proxies:\n  - {name: a}\n";
    const Case cases[] = {
        {"fresh", kYaml, {}, map({{"Auto", "hk-1"}, {"Select", "jp-1"}, {"GLOBAL", "hk-1"}})},
        {"a real previous choice stays", kYaml, map({{"Auto", "jp-1"}}),
         map({{"Auto", "jp-1"}, {"Select", "jp-1"}, {"GLOBAL", "hk-1"}})},
        {"a group or unknown name is replaced", kYaml, map({{"Select", "Auto"}, {"Auto", "gone"}, {"GLOBAL", "Select"}}),
         map({{"Select", "jp-1"}, {"Auto", "hk-1"}, {"GLOBAL", "hk-1"}})},
        {"choices of vanished groups stay", kYaml, map({{"Old", "x"}}),
         map({{"Old", "x"}, {"Auto", "hk-1"}, {"Select", "jp-1"}, {"GLOBAL", "hk-1"}})},
        {"unparsable", "proxies: [\n", map({{"A", "b"}}), map({{"A", "b"}})},
        {"not a map", "- a\n- b\n", map({{"A", "b"}}), map({{"A", "b"}})},
        {"no proxies", noProxies, map({{"A", "b"}}), map({{"A", "b"}})},
        {"no groups", noGroups, map({{"A", "b"}}), map({{"A", "b"}})},
        {"proxies not a list", "proxies: {a: 1}\nproxy-groups: []\n", map({{"A", "b"}}), map({{"A", "b"}})},
        {"a group's proxies not a list", "proxies:\n  - {name: a}\nproxy-groups:\n  - {name: G, proxies: [a]}\n"
                                         "  - {name: H, proxies: a}\n",
         map({{"A", "b"}}), map({{"A", "b"}})},
        {"not UTF-8", QByteArray("proxies:\n  - {name: \xff}\n"), map({{"A", "b"}}), map({{"A", "b"}})},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        EXPECT_EQ(ProfilesAction::_buildQuorvelDefaultSelectedMap(tc.yaml, tc.previous), tc.expected);
    }
}

TEST(ProfilesAction, FirstRealProxySkipsPoliciesBlanksAndGroups)
{
    const QSet<QString> real{"p", " q"};
    EXPECT_EQ(ProfilesAction::_firstRealProxyName({std::nullopt, " ", "direct", "Reject-Drop", "pass", "G", " q"}, real),
              std::optional<QString>(" q"));
    EXPECT_EQ(ProfilesAction::_firstRealProxyName({"DIRECT", "G"}, real), std::nullopt);
}

// ---- the provider subscription

TEST(ProfilesAction, SubscriptionImportFindsItsProfileAndKeepsItsSettings)
{
    ActionHarness f(current(std::nullopt), {makeProfile(1, "other", "https://sub.test/other")});
    const QString url = "https://panel.test/api/v1/client/subscribe?token=abc";
    f.sources->downloads[url] = downloaded();
    auto action = f.action(profilesActionProvider);

    const auto first = f.wait(action->updateQuorvelSubscriptionProfile({url, std::nullopt}));
    f.settle();
    EXPECT_EQ(first.label, "Quorvel");
    EXPECT_EQ(f.currentId(), std::optional(first.id));
    EXPECT_EQ(f.c->read(providers::currentPageLabelProvider), models::PageLabel::proxies);
    EXPECT_EQ(f.profile(first.id)->selectedMap.value("Select"), std::optional<QString>("jp-1"));

    // The user changes the override and a choice; a second import keeps both.
    auto edited = *f.profile(first.id);
    edited.overwriteType = models::OverwriteType::script;
    edited.scriptId = 5;
    edited.selectedMap.insert("Auto", "jp-1");
    f.c->notifier(providers::profilesProvider)->put(edited);
    f.c->notifier(providers::currentProfileIdProvider)->setState(1);
    f.c->notifier(providers::currentPageLabelProvider)->setState(models::PageLabel::dashboard);

    const auto second = f.wait(action->updateQuorvelSubscriptionProfile({url, QStringLiteral("Pro")}, false));
    f.settle();
    EXPECT_EQ(second.id, first.id);
    EXPECT_EQ(second.label, "Pro");
    EXPECT_EQ(second.overwriteType, models::OverwriteType::script);
    EXPECT_EQ(second.scriptId, std::optional<qint64>(5));
    EXPECT_EQ(second.selectedMap.value("Auto"), std::optional<QString>("jp-1"));
    EXPECT_EQ(f.profiles().size(), 2);
    EXPECT_EQ(f.currentId(), std::optional(first.id));
    EXPECT_EQ(f.c->read(providers::currentPageLabelProvider), models::PageLabel::dashboard);
}

TEST(ProfilesAction, ASubscriptionImportThatFailsChangesNothing)
{
    for (const bool reject : {false, true}) {
        SCOPED_TRACE(reject);
        ActionHarness f(current(1), {makeProfile(1, "a")});
        const QString url = "https://panel.test/api/v1/client/subscribe?token=abc";
        if (reject) {
            f.sources->downloads[url] = downloaded();
            f.sources->rejectText = "invalid config";
        }
        EXPECT_ANY_THROW(f.wait(f.action(profilesActionProvider)->updateQuorvelSubscriptionProfile({url, {}})));
        f.settle();
        EXPECT_EQ(f.profiles().size(), 1);
        EXPECT_EQ(f.currentId(), std::optional<qint64>(1));
        EXPECT_NE(f.c->read(providers::currentPageLabelProvider), models::PageLabel::proxies);
    }
}

TEST(ProfilesAction, FindingTheSubscriptionProfile)
{
    const QList<models::Profile> list{makeProfile(1, "a", "https://x.test/api/v1/client/subscribe?token=old"),
                                      makeProfile(2, "Pro", "https://y.test"),
                                      makeProfile(3, "b", "https://panel.test/s")};
    auto found = [&](const QString &url, std::optional<QString> plan) {
        const auto p = ProfilesAction::_findQuorvelSubscriptionProfile(list, {url, plan});
        return p ? p->id : -1;
    };
    EXPECT_EQ(found("https://panel.test/s", std::nullopt), 3) << "the address comes first";
    EXPECT_EQ(found("https://new.test", QStringLiteral("Pro")), 1) << "then the first by label or subscribe path";
    EXPECT_EQ(ProfilesAction::_findQuorvelSubscriptionProfile({makeProfile(2, "Pro", "u")}, {"n", QStringLiteral("Pro")})->id, 2);
    EXPECT_FALSE(ProfilesAction::_findQuorvelSubscriptionProfile({makeProfile(2, "", "u")}, {"n", QString()}));
}

} // namespace
} // namespace quorvel::actions::testing
