#include "common/file_ext.h"
#include "common/icon_cache.h"
#include "common/permissions.h"
#include "common/picker.h"
#include "common/wait_for_task.h"
#include "loopback_http_server.h"

#include "fake_timer_source.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace std::chrono_literals;
using namespace quorvel::common;
using quorvel::testing::FakeTimerSource;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Dialogs that answer with scripted choices and record where they started.
class FakeDialogs : public FileDialogs
{
public:
    std::optional<QString> answer;
    QStringList startDirs;
    QCoro::Task<std::optional<QString>> openFile(QString startDir) override
    {
        startDirs.append(startDir);
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> saveFile(QString, QString startDir) override
    {
        startDirs.append(startDir);
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> pickImage() override { co_return answer; }
};

class FakeQr : public QrDecoder
{
public:
    std::optional<QString> text;
    std::optional<QString> decodeFirst(const QString &) override { return text; }
};

struct PickerFixture
{
    QTemporaryDir dir;
    AppPath paths{{dir.filePath("home"), dir.filePath("dl"), dir.filePath("tmp"), dir.filePath("cache"), {}}};
    FakeDialogs dialogs;
    FakeQr qr;
    Picker picker{dialogs, paths, &qr};
};

} // namespace

TEST(Picker, OpenAndSave)
{
    PickerFixture f;
    f.dialogs.answer = std::nullopt;
    EXPECT_EQ(waitForTask(f.picker.pickerFile()), std::nullopt);
    FileExt::safeWriteAsString(f.dir.filePath("dl/a.yaml"), "content");
    f.dialogs.answer = f.dir.filePath("dl/a.yaml");
    const auto picked = waitForTask(f.picker.pickerFile());
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->name, "a.yaml");
    EXPECT_EQ(picked->bytes, QByteArray("content"));
    EXPECT_EQ(waitForTask(f.picker.pickerFile(false))->bytes, std::nullopt);

    f.dialogs.answer = f.dir.filePath("out/b.yaml");
    EXPECT_EQ(waitForTask(f.picker.saveFile("b.yaml", "bytes")), f.dir.filePath("out/b.yaml"));
    EXPECT_EQ(readAll(f.dir.filePath("out/b.yaml")), "bytes");
    for (const auto &start : f.dialogs.startDirs)
        EXPECT_EQ(start, f.paths.downloadDirPath());
}

TEST(Picker, SaveWithPathAlwaysRemovesSource)
{
    for (const bool chosen : {true, false}) {
        PickerFixture f;
        const QString source = f.dir.filePath("tmp/logs");
        FileExt::safeWriteAsString(source, "log lines");
        f.dialogs.answer = chosen ? std::optional<QString>(f.dir.filePath("dl/Quorvel.log")) : std::nullopt;
        const auto target = waitForTask(f.picker.saveFileWithPath("Quorvel.log", source));
        EXPECT_EQ(target.has_value(), chosen);
        EXPECT_FALSE(QFile::exists(source));
        if (chosen) {
            EXPECT_EQ(readAll(*target), "log lines");
        }
    }
}

TEST(Picker, QrCodeImport)
{
    PickerFixture f;
    f.dialogs.answer = std::nullopt;
    EXPECT_EQ(waitForTask(f.picker.pickerConfigQRCode()), std::nullopt);
    f.dialogs.answer = "image.png";
    f.qr.text = "https://sub.example/x";
    EXPECT_EQ(waitForTask(f.picker.pickerConfigQRCode()), QString("https://sub.example/x"));
    for (const std::optional<QString> &bad : {std::optional<QString>("just text"), std::optional<QString>()}) {
        f.qr.text = bad;
        EXPECT_THROW((void)waitForTask(f.picker.pickerConfigQRCode()), QrCodeError);
    }
}

struct IconCase
{
    const char *name;
    bool cachedBefore;
    bool expired;
    LoopbackHttpServer::Reply reply;
    bool useFileScheme;
    int expectedFiles;
    bool expectFirstDownloadCallback;
    QByteArray expectedContent;
};

class IconStream : public ::testing::TestWithParam<IconCase>
{
};

TEST_P(IconStream, EmitsCachedThenFresh)
{
    const auto &c = GetParam();
    QTemporaryDir dir;
    LoopbackHttpServer server;
    server.route("/icon.png", c.reply);
    FakeTimerSource timers;
    Request request(timers, Request::Options{[] { return QStringLiteral("ua"); }, {}, 60s, 10s});
    IconCache cache(dir.filePath("icons"), request, IconCache::Options{std::chrono::hours(24), 16, 30s});
    const QString url = c.useFileScheme ? QStringLiteral("file:///etc/hostname") : server.url("/icon.png");
    if (c.cachedBefore)
        FileExt::writeAtomically(cache.filePathFor(url), "old");
    const QDateTime now = QDateTime::currentDateTime().addSecs(c.expired ? 2 * 86400 : 0);
    int files = 0;
    int firstDownloads = 0;
    waitForTask(cache.getFileStreamV2(url, [&](const CachedFile &) { ++files; }, [&] { ++firstDownloads; }, now));
    EXPECT_EQ(files, c.expectedFiles);
    EXPECT_EQ(firstDownloads, c.expectFirstDownloadCallback ? 1 : 0);
    EXPECT_EQ(readAll(cache.filePathFor(url)), c.expectedContent);
    if (c.useFileScheme || (c.cachedBefore && !c.expired)) {
        EXPECT_TRUE(server.received.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, IconStream,
    ::testing::Values(
        IconCase{"fresh_copy", true, false, {200, {}, "new", false}, false, 1, false, "old"},
        IconCase{"expired_copy", true, true, {200, {}, "new", false}, false, 2, false, "new"},
        IconCase{"no_copy", false, false, {200, {}, "new", false}, false, 1, true, "new"},
        IconCase{"download_fails", true, true, {500, {}, "", false}, false, 1, false, "old"},
        IconCase{"too_large", false, false, {200, {}, QByteArray(64, 'x'), false}, false, 0, false, "<missing>"},
        IconCase{"not_http", false, false, {}, true, 0, false, "<missing>"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Permissions, BatteryCheckStoresFalseAndClearsLoading)
{
    FakeTimerSource timers;
    std::vector<std::pair<std::string, bool>> calls;
    Permissions permissions(timers, {[&](bool v) { calls.emplace_back("disabled", v); },
                                     [&](bool v) { calls.emplace_back("loading", v); }});
    waitForTask(permissions.checkBatteryOptimizationDisable());
    const std::vector<std::pair<std::string, bool>> expected{{"disabled", false}, {"loading", false}};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(timers.pending(), 0u);
    waitForTask(permissions.requestBatteryOptimizationOnConnect());
    EXPECT_EQ(calls.size(), 2u);
}
