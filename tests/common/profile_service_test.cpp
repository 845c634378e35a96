#include "common/file_ext.h"
#include "common/profile_service.h"
#include "common/wait_for_task.h"
#include "loopback_http_server.h"

#include "fake_timer_source.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <coroutine>

using namespace std::chrono_literals;
using namespace quorvel::common;
using quorvel::testing::FakeTimerSource;
using quorvel::models::Profile;
using quorvel::models::Script;
using quorvel::models::SubscriptionInfo;

namespace {

// Hands out results one at a time when a test releases them.
struct Gate
{
    bool open = true;
    std::vector<std::coroutine_handle<>> waiting;
    struct Awaiter
    {
        Gate &gate;
        bool await_ready() const noexcept { return gate.open; }
        void await_suspend(std::coroutine_handle<> h) { gate.waiting.push_back(h); }
        void await_resume() const noexcept {}
    };
    void releaseOne()
    {
        auto h = waiting.front();
        waiting.erase(waiting.begin());
        h.resume();
    }
};

// The core's check, scripted: records what it saw.
class FakeValidator : public ConfigValidator
{
public:
    QString answer;
    Gate gate;
    int inFlight = 0;
    int maxInFlight = 0;
    QList<QByteArray> seen;
    QStringList paths;

    QCoro::Task<QString> validateConfig(QString path) override
    {
        ++inFlight;
        maxInFlight = std::max(maxInFlight, inFlight);
        QFile file(path);
        seen.append(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        paths.append(path);
        co_await Gate::Awaiter{gate};
        --inFlight;
        co_return answer;
    }
};

struct Fixture
{
    QTemporaryDir dir;
    AppPath paths{{dir.filePath("home"), dir.filePath("dl"), dir.filePath("tmp"), dir.filePath("cache"),
                   dir.filePath("bin")}};
    FakeTimerSource timers;
    Request request{timers, Request::Options{[] { return QStringLiteral("ua"); }, {}, 60s, 10s}};
    FakeValidator validator;
    ProfileService service{paths, request, validator};
    LoopbackHttpServer server;

    QByteArray stored(const Profile &p)
    {
        QFile file(service.profileFilePath(p));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList tempEntries() const
    {
        return QDir(dir.filePath("tmp")).entryList(QDir::Files | QDir::Hidden);
    }
};

Profile profileWith(qint64 id, const QString &label, const QString &url)
{
    Profile p;
    p.id = id;
    p.label = label;
    p.url = url;
    return p;
}

} // namespace

struct UpdateCase
{
    const char *name;
    QString label;
    QList<QPair<QByteArray, QByteArray>> headers;
    QString expectedLabel;
    SubscriptionInfo expectedInfo;
};

class ProfileUpdate : public ::testing::TestWithParam<UpdateCase>
{
};

TEST_P(ProfileUpdate, LabelAndSubscriptionInfo)
{
    const auto &c = GetParam();
    Fixture f;
    f.server.route("/sub", {200, c.headers, "proxies: []\n", false});
    const Profile before = profileWith(42, c.label, f.server.url("/sub?token=abc"));
    const Profile after = waitForTask(f.service.update(before));
    EXPECT_EQ(after.label, c.expectedLabel);
    EXPECT_EQ(after.subscriptionInfo, c.expectedInfo);
    EXPECT_TRUE(after.lastUpdateDate.has_value());
    EXPECT_EQ(after.url, before.url);
    EXPECT_EQ(f.stored(after), "proxies: []\n");
    EXPECT_EQ(f.validator.seen, QList<QByteArray>{"proxies: []\n"});
    EXPECT_TRUE(f.tempEntries().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileUpdate,
    ::testing::Values(
        UpdateCase{"keeps_label_trimmed", "  Work  ", {{"Content-Disposition", "attachment; filename=x.yaml"}},
                   "Work", {}},
        UpdateCase{"name_from_disposition", " ",
                   {{"Content-Disposition", "attachment; filename*=UTF-8''%E5%B7%A5%E4%BD%9C; filename=\"plain\""},
                    {"Subscription-Userinfo", "upload=1; download=2 ; total=300; expire=0"}},
                   QString::fromUtf8("工作"), {1, 2, 300, 0}},
        UpdateCase{"id_without_header", "", {}, "42", {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProfileService, RejectedContentChangesNothing)
{
    Fixture f;
    Profile p = profileWith(7, "p", "");
    p = waitForTask(f.service.saveFile(p, "first"));
    f.validator.answer = "yaml: line 1: did not find expected key";
    try {
        (void)waitForTask(f.service.saveFile(p, "broken"));
        FAIL() << "expected the core's message";
    } catch (const ConfigRejected &e) {
        EXPECT_STREQ(e.what(), "yaml: line 1: did not find expected key");
    }
    EXPECT_EQ(f.stored(p), "first");
    EXPECT_TRUE(f.tempEntries().isEmpty());
    // Every validation got a file of its own.
    ASSERT_EQ(f.validator.paths.size(), 2);
    EXPECT_NE(f.validator.paths[0], f.validator.paths[1]);
}

TEST(ProfileService, FailedDownloadWritesNothing)
{
    Fixture f;
    const Profile p = profileWith(8, "p", f.server.url("/missing"));
    EXPECT_THROW((void)waitForTask(f.service.update(p)), NetworkMessageError);
    EXPECT_EQ(f.stored(p), "<missing>");
    EXPECT_TRUE(f.validator.seen.isEmpty());
}

struct MissingCase
{
    const char *name;
    std::optional<QByteArray> file;
    bool hasUrl;
    bool updates;
};

TEST(ProfileService, CheckAndUpdateOnlyWhenContentMissing)
{
    const std::vector<MissingCase> cases{
        {"missing with url", std::nullopt, true, true},
        {"empty with url", QByteArray(), true, true},
        {"present", QByteArray("rules: []"), true, false},
        {"missing without url", std::nullopt, false, false},
    };
    for (const auto &c : cases) {
        Fixture f;
        f.server.route("/sub", {200, {}, "fresh", false});
        const Profile p = profileWith(9, "p", c.hasUrl ? f.server.url("/sub") : QString());
        if (c.file)
            FileExt::writeAtomically(f.service.profileFilePath(p), *c.file);
        EXPECT_EQ(f.service.readProfile(p).has_value(), c.file && !c.file->isEmpty()) << c.name;
        const auto result = waitForTask(f.service.checkAndUpdateAndCopy(p));
        EXPECT_EQ(result.has_value(), c.updates) << c.name;
        if (c.updates) {
            EXPECT_EQ(f.stored(p), "fresh") << c.name;
        } else if (!c.file) {
            EXPECT_FALSE(QFile::exists(f.service.profileFilePath(p))) << c.name << ": reading created a file";
        }
    }
}

TEST(ProfileService, UpdatesOfOneProfileAreSerialised)
{
    Fixture f;
    f.validator.gate.open = false;
    const Profile p = profileWith(11, "p", "");
    auto first = f.service.saveFile(p, "one");
    auto second = f.service.saveFile(p, "two");
    auto other = f.service.saveFile(profileWith(12, "q", ""), "other");
    // The second save of profile 11 waits; profile 12 does not.
    EXPECT_EQ(f.validator.inFlight, 2);
    f.validator.gate.releaseOne(); // profile 11, first
    f.validator.gate.releaseOne(); // profile 12
    (void)waitForTask(std::move(first));
    EXPECT_EQ(f.stored(p), "one");
    // The lock passes to the waiting save through the event loop.
    QCoreApplication::processEvents();
    ASSERT_EQ(f.validator.gate.waiting.size(), 1u);
    EXPECT_EQ(f.validator.maxInFlight, 2);
    f.validator.gate.releaseOne(); // profile 11, second
    (void)waitForTask(std::move(second));
    (void)waitForTask(std::move(other));
    EXPECT_EQ(f.stored(p), "two");
    EXPECT_EQ(f.validator.seen, (QList<QByteArray>{"one", "other", "two"}));
}

TEST(ProfileService, Scripts)
{
    Fixture f;
    Script script{77, "s", QDateTime::fromSecsSinceEpoch(0)};
    EXPECT_EQ(f.service.scriptContent(script), std::nullopt);
    const Script saved = f.service.saveScript(script, QString::fromUtf8("const main = (c) => c; // ü"));
    EXPECT_GT(saved.lastUpdateTime, script.lastUpdateTime);
    EXPECT_EQ(f.service.scriptContent(saved), QString::fromUtf8("const main = (c) => c; // ü"));
    EXPECT_TRUE(f.service.scriptPath(saved).endsWith(QDir::toNativeSeparators("scripts/77.js")));
}
