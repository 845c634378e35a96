// The colour scheme's seed choice, and the log export through the save dialog.
#include "providers/color_scheme_providers.h"
#include "providers/runtime_providers.h"

#include "common/app_path.h"
#include "common/picker.h"
#include "provider_fakes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::providers;
using namespace quorvel::providers::testing;

TEST(ColorScheme, SeedIsTheGivenThenTheConfiguredThenTheSystemColour)
{
    Harness h;
    auto c = h.make({systemSeedColorProvider.overrideWithValue(qint64(0xFF00AA00))});
    constexpr qint64 configured = 0xFFAA0000;
    constexpr qint64 given = 0xFF0000AA;
    struct Case {
        const char *name;
        std::optional<qint64> primaryColor;
        ColorSchemeArg arg;
        qint64 seed;
    };
    const std::vector<Case> cases{
        {"the configured colour", configured, {.brightness = models::Brightness::light, .color = {}, .ignoreConfig = false}, configured},
        {"no configured colour: the system's", std::nullopt, {.brightness = models::Brightness::light, .color = {}, .ignoreConfig = false}, 0xFF00AA00},
        {"a preview passes over the configured colour", configured, {.brightness = models::Brightness::dark, .color = {}, .ignoreConfig = true}, 0xFF00AA00},
        {"a given colour wins", configured, {.brightness = models::Brightness::dark, .color = given, .ignoreConfig = true}, given},
    };
    for (const auto &tc : cases) {
        c->notifier(themeSettingProvider)->update([&](models::ThemeProps t) {
            t.primaryColor = tc.primaryColor;
            t.schemeVariant = models::DynamicSchemeVariant::tonalSpot;
            return t;
        });
        const ColorScheme scheme = c->read(genColorSchemeProvider(tc.arg));
        EXPECT_EQ(scheme.seed, tc.seed) << tc.name;
        EXPECT_EQ(scheme.dark, tc.arg.brightness == models::Brightness::dark) << tc.name;
        EXPECT_EQ(scheme, generateColorScheme(tc.seed, models::DynamicSchemeVariant::tonalSpot, scheme.dark)) << tc.name;
        EXPECT_EQ(scheme.roles.size(), 37) << tc.name;
    }
    // Light and dark differ; the variant changes the scheme.
    const auto light = generateColorScheme(configured, models::DynamicSchemeVariant::tonalSpot, false);
    EXPECT_NE(light.roles.value(QStringLiteral("primary")),
              generateColorScheme(configured, models::DynamicSchemeVariant::tonalSpot, true).roles.value(QStringLiteral("primary")));
    EXPECT_NE(light, generateColorScheme(configured, models::DynamicSchemeVariant::monochrome, false));
}

TEST(ColorScheme, TheRecordsCompareHashAndPrintByTheirFields)
{
    // The argument keys the scheme family: equal arguments must hash alike.
    const ColorSchemeArg arg{.brightness = models::Brightness::dark, .color = 0xFF0000AA, .ignoreConfig = true};
    ColorSchemeArg other = arg;
    EXPECT_EQ(arg, other);
    EXPECT_EQ(qHash(arg), qHash(other));
    other.color.reset();
    EXPECT_NE(arg, other);
    EXPECT_EQ(other.toString().toStdString(), "ColorSchemeArg(brightness: Brightness.dark, color: null, ignoreConfig: true)");

    const auto scheme = generateColorScheme(0xFF0000AA, models::DynamicSchemeVariant::tonalSpot, false);
    auto changed = scheme;
    EXPECT_EQ(qHash(scheme), qHash(changed));
    changed.roles.insert(QStringLiteral("primary"), 0);
    EXPECT_NE(scheme, changed);
    EXPECT_TRUE(scheme.toString().startsWith(
        QStringLiteral("ColorScheme(dark: false, seed: 4278190250, variant: DynamicSchemeVariant.tonalSpot, roles: {")))
        << scheme.toString().left(120).toStdString();
}

namespace {
class FakeDialogs final : public common::FileDialogs
{
public:
    std::optional<QString> target;
    QString suggested;
    QString startDir;
    QCoro::Task<std::optional<QString>> openFile(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> saveFile(QString suggestedName, QString dir) override
    {
        suggested = suggestedName;
        startDir = dir;
        co_return std::optional<QString>(target); // a copy: co_return moves from a named member
    }
    QCoro::Task<std::optional<QString>> pickImage() override { co_return std::nullopt; }
};

bool runExport(st::Container &c, common::Picker &picker, common::AppPath &paths)
{
    std::optional<bool> result;
    std::exception_ptr error;
    // The lambda must outlive its coroutine, which reads the captures from it.
    auto body = [&]() -> QCoro::Task<> {
        try {
            auto exported = c.notifier(logsProvider)->exportLogs(picker, paths);
            result = co_await exported;
        } catch (...) {
            error = std::current_exception();
        }
    };
    auto task = body();
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value() || error; }, 10000));
    if (error)
        std::rethrow_exception(error);
    return result.value();
}
} // namespace

TEST(LogsExport, WritesEveryEntryAndCleansUp)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("tmp");
    QDir(dir.path()).mkpath("dl");
    common::AppPath paths({.home = dir.filePath("home"), .downloads = dir.filePath("dl"), .temp = dir.filePath("tmp"),
                           .cache = dir.filePath("cache"), .executableDir = dir.path()});
    FakeDialogs dialogs;
    common::Picker picker(dialogs, paths);
    Harness h;
    auto c = h.make();
    const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5));
    c->notifier(logsProvider)->add(models::Log::app(QStringLiteral("one"), at));
    c->notifier(logsProvider)->add(models::Log{models::LogLevel::error, QStringLiteral("two"), models::logTimeText(at)});
    c->notifier(logsProvider)->add(models::Log::app(QStringLiteral("get https://panel.example/api/sub?token=s3cret"), at));

    // Cancelled: false, and nothing is left behind.
    EXPECT_FALSE(runExport(*c, picker, paths));
    EXPECT_EQ(dialogs.suggested,
              QStringLiteral("Quorvel_%1.log").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    EXPECT_EQ(dialogs.startDir, dir.filePath("dl"));
    EXPECT_TRUE(QDir(dir.filePath("tmp")).isEmpty());

    dialogs.target = dir.filePath("out.log");
    EXPECT_TRUE(runExport(*c, picker, paths));
    QFile out(*dialogs.target);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(out.readAll());
    EXPECT_TRUE(written.startsWith(
        QStringLiteral("Log(logLevel: LogLevel.info, payload: one, dateTime: 2026-01-02 03:04:05)\n"
                       "Log(logLevel: LogLevel.error, payload: two, dateTime: 2026-01-02 03:04:05)\n"
                       "Log(logLevel: LogLevel.info, payload: get https://panel.example")))
        << written.toStdString();
    // Addresses in payloads are cut to scheme, host and port.
    EXPECT_FALSE(written.contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(written.contains(QStringLiteral("/api/sub")));
    EXPECT_TRUE(QDir(dir.filePath("tmp")).isEmpty());

    // A target that cannot be written fails the export.
    dialogs.target = dir.filePath("missing/dir/that/is/a/file.log");
    QFile blocker(dir.filePath("missing"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_ANY_THROW(runExport(*c, picker, paths));
    EXPECT_TRUE(QDir(dir.filePath("tmp")).isEmpty());
}
