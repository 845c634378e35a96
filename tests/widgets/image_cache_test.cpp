// The icon element on the icon cache: what it shows while nothing is known, the cached copy,
// a first download that is recorded once, a new address while a download runs; and the
// target icon's three sources drawn under a real X server.
#include "common/file_ext.h"
#include "common/icon_cache.h"
#include "common/request.h"
#include "qml_plugins.h"
#include "widgets/icon_file_source.h"

#include "fake_timer_source.h"
#include "loopback_http_server.h"
#include "pixel_scene.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;
using namespace quorvel::common;
using namespace quorvel::widgets;
using namespace quorvel::testing::pixels;
using quorvel::testing::FakeTimerSource;

namespace {

QByteArray png(const QColor &colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A cache of its own in a temporary folder, with every recorded address kept in a list.
struct CacheFixture {
    QTemporaryDir dir;
    LoopbackHttpServer server;
    FakeTimerSource timers;
    Request request{timers, Request::Options{[] { return QStringLiteral("ua"); }, {}, 60s, 10s}};
    IconCache cache{dir.filePath(QStringLiteral("icons")), request, IconCache::Options{}};
    QStringList recorded;

    CacheFixture()
    {
        QDir().mkpath(dir.filePath(QStringLiteral("icons")));
        IconFileSource::setIconCache(&cache);
        IconFileSource::setRecorder([this](const QString &url) { recorded << url; });
    }
    ~CacheFixture()
    {
        IconFileSource::setIconCache(nullptr);
        IconFileSource::setRecorder({});
    }
    CacheFixture(const CacheFixture &) = delete;
    CacheFixture &operator=(const CacheFixture &) = delete;
};

TEST(IconFileSource, EmptyAddressShowsNothingAndAsksNothing)
{
    CacheFixture f;
    IconFileSource source;
    source.setUrl(QStringLiteral("x"));
    source.setUrl(QString());
    QTest::qWait(50);
    EXPECT_TRUE(source.file().isEmpty());
    EXPECT_TRUE(f.server.received.isEmpty());
    EXPECT_TRUE(f.recorded.isEmpty());
}

TEST(IconFileSource, FirstDownloadIsRecordedOnceAndLaterSourcesUseTheCopy)
{
    CacheFixture f;
    const QByteArray body = png(Qt::red);
    f.server.route("/a.png", {200, {}, body, false});
    const QString url = f.server.url(QStringLiteral("/a.png"));

    IconFileSource first;
    QSignalSpy changes(&first, &IconFileSource::fileChanged);
    first.setUrl(url);
    EXPECT_TRUE(first.file().isEmpty()) << "no file until the download ends";
    EXPECT_FALSE(first.isSvg());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first.file().isEmpty(); }, 5000));
    EXPECT_EQ(first.file(), QUrl::fromLocalFile(f.cache.filePathFor(url)));
    QFile file(first.file().toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), body);
    EXPECT_EQ(f.recorded, QStringList{url});

    // A fresh copy is shown at once, without a request and without a second record.
    IconFileSource second;
    second.setUrl(url);
    EXPECT_EQ(second.file(), first.file());
    QTest::qWait(100);
    EXPECT_EQ(f.server.received.size(), 1);
    EXPECT_EQ(f.recorded, QStringList{url});
}

TEST(IconFileSource, NewAddressWhileDownloadingDropsTheOldResultButStillRecordsIt)
{
    CacheFixture f;
    f.server.route("/old.png", {200, {}, png(Qt::red), false});
    f.server.route("/new.svg", {200, {}, "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>", false});
    const QString oldUrl = f.server.url(QStringLiteral("/old.png"));
    const QString newUrl = f.server.url(QStringLiteral("/new.svg"));
    IconFileSource source;
    QList<QUrl> shown;
    QObject::connect(&source, &IconFileSource::fileChanged, [&] { shown << source.file(); });
    // The address changes once the old download has been asked for, before its answer is read.
    f.server.onRequest = [&](const LoopbackHttpServer::Received &r) {
        if (r.path == "/old.png")
            source.setUrl(newUrl);
    };
    source.setUrl(oldUrl);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.recorded.size() == 2; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(source.file(), QUrl::fromLocalFile(f.cache.filePathFor(newUrl)));
    EXPECT_TRUE(source.isSvg());
    EXPECT_FALSE(shown.contains(QUrl::fromLocalFile(f.cache.filePathFor(oldUrl))));
    EXPECT_TRUE(QFileInfo::exists(f.cache.filePathFor(oldUrl))) << "the old download still fills the cache";
    EXPECT_TRUE(f.recorded.contains(oldUrl));
    EXPECT_TRUE(f.recorded.contains(newUrl));
}

TEST(IconFileSource, OnlyLowerCaseSvgIsDrawnAsSvg)
{
    CacheFixture f;
    IconFileSource source;
    source.setUrl(QStringLiteral("http://127.0.0.1:9/icon.SVG"));
    EXPECT_FALSE(source.isSvg());
    source.setUrl(QStringLiteral("http://127.0.0.1:9/icon.svg"));
    EXPECT_TRUE(source.isSvg());
}

// The target icon from an address (a cached copy), from Base64 data, from broken data, and
// the image element's error element while it knows no file.
TEST(TargetIconPixels, EachSourceDrawsWhatItShould)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run with QT_QPA_PLATFORM=xcb";
    CacheFixture f;
    const QString address = QStringLiteral("http://127.0.0.1:9/group.png");
    FileExt::writeAtomically(f.cache.filePathFor(address), png(QColor(0x1E, 0x88, 0xE5)));
    const QString embedded = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(QColor(0xE5, 0x39, 0x35)).toBase64());

    PixelScene scene(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(scene.loadQml(R"(
import QtQuick
import Quorvel.Widgets
Rectangle {
    property bool dark
    property real textScale
    property string address
    property string embedded
    color: "white"
    CommonTargetIcon { objectName: "address"; x: 10; y: 10; width: 40; height: 40; src: parent.address }
    CommonTargetIcon { objectName: "embedded"; x: 60; y: 10; width: 40; height: 40; src: parent.embedded }
    CommonTargetIcon { objectName: "broken"; x: 110; y: 10; width: 40; height: 40; src: "data:image/png;base64,AAAA" }
    CommonTargetIcon { objectName: "none"; x: 160; y: 10; width: 40; height: 40 }
    ImageCacheWidget { objectName: "nothing"; x: 210; y: 10; width: 40; height: 40; errorItem: Rectangle { color: "#00FF00" } }
}
)",
                              Look{260, 60, false, 1.0},
                              {{QStringLiteral("address"), address}, {QStringLiteral("embedded"), embedded}}));
    const QImage &image = scene.grab(QStringLiteral("target-icons"), 500);

    auto item = [&](const char *name) { return findItem(scene.root(), QString::fromLatin1(name)); };
    ASSERT_TRUE(item("address") && item("embedded") && item("broken") && item("none") && item("nothing"));
    EXPECT_EQ(item("address")->property("shows").toString(), QStringLiteral("address"));
    expectNear(pixelAt(image, item("address"), {20, 20}), QColor(0x1E, 0x88, 0xE5), "cached copy");
    expectNear(pixelAt(image, item("embedded"), {20, 20}), QColor(0xE5, 0x39, 0x35), "embedded image");
    expectNear(pixelAt(image, item("nothing"), {20, 20}), QColor(0x00, 0xFF, 0x00), "error element");
    // Broken data and no icon text both draw the default glyph: some ink, none of it coloured.
    for (const char *name : {"broken", "none"}) {
        EXPECT_EQ(item(name)->property("shows").toString(), QStringLiteral("default")) << name;
        int ink = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                if (distance(pixelAt(image, item(name), QPointF(x, y)), Qt::white) > 60)
                    ++ink;
            }
        }
        EXPECT_GT(ink, 40) << name;
    }
    EXPECT_TRUE(f.server.received.isEmpty()) << "a fresh copy needs no download";
}

} // namespace
