// Pixel check of the first window on a real X server: the software renderer of the
// offscreen platform drops Material backgrounds, so this runs under xvfb-run (xcb).
// Each case saves its picture as app_window_<case>.png in the working folder.
#include "app/client_startup.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Quorvel_AppPlugin)

namespace {

// Material light theme: the window background, and the Indigo accent (shade 500)
// the busy indicator is drawn with.
constexpr QRgb kBackground = 0xFFFAFAFA;
constexpr QRgb kAccent = 0xFF3F51B5;

struct WindowCase {
    const char *name;
    int width;
    int height;
};

void PrintTo(const WindowCase &c, std::ostream *os) { *os << c.name; }

std::string hex(QRgb c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toStdString(); }

// Waits until the scene graph has presented `count` frames since the spy was made,
// so the grab shows what a person sees rather than the first, possibly empty, frame.
bool waitForFrames(QSignalSpy &spy, int count, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (spy.count() < count && timer.elapsed() < timeoutMs)
        QTest::qWait(5);
    return spy.count() >= count;
}

// One window for every case: the style can be chosen only once per process.
class MainWindowPixels : public ::testing::TestWithParam<WindowCase> {
protected:
    static void SetUpTestSuite()
    {
        engine = new QQmlApplicationEngine;
        loadError = quorvel::app::loadRootModule(*engine);
    }
    static void TearDownTestSuite()
    {
        delete engine;
        engine = nullptr;
    }
    static inline QQmlApplicationEngine *engine = nullptr;
    static inline QString loadError;
};

TEST_P(MainWindowPixels, BackgroundEverywhereAndAccentOnlyInTheIndicator)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "run this test under xvfb-run with QT_QPA_PLATFORM=xcb";
    const WindowCase &param = GetParam();

    ASSERT_TRUE(loadError.isEmpty()) << loadError.toStdString();
    auto *window = qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
    ASSERT_NE(window, nullptr);
    window->resize(param.width, param.height);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    ASSERT_TRUE(frames.isValid());
    // The indicator animates, so frames keep coming; three are enough for the
    // resize and the first animation step to be on screen.
    ASSERT_TRUE(waitForFrames(frames, 3)) << "only " << frames.count() << " frames in 10 s";
    ASSERT_EQ(window->size(), QSize(param.width, param.height));

    const QImage image = window->grabWindow().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull());
    image.save(QStringLiteral("app_window_%1.png").arg(QString::fromLatin1(param.name)));
    const qreal dpr = image.devicePixelRatio();
    ASSERT_EQ(image.size(), QSize(qRound(param.width * dpr), qRound(param.height * dpr)));

    auto *indicator = window->findChild<QQuickItem *>(QStringLiteral("startupIndicator"));
    ASSERT_NE(indicator, nullptr);
    const QRectF sceneRect = indicator->mapRectToScene(QRectF(0, 0, indicator->width(), indicator->height()));
    const QRect box(qFloor(sceneRect.left() * dpr), qFloor(sceneRect.top() * dpr),
                    qCeil(sceneRect.width() * dpr), qCeil(sceneRect.height() * dpr));
    // Centred in the window whatever its size.
    EXPECT_NEAR(box.center().x(), image.width() / 2, 2);
    EXPECT_NEAR(box.center().y(), image.height() / 2, 2);

    // Known background points: the corners, the middle of each edge, and the hole
    // in the middle of the ring.
    const int w = image.width() - 1, h = image.height() - 1;
    const QPoint backgroundPoints[] = {{0, 0}, {w, 0}, {0, h}, {w, h}, {w / 2, 0}, {w / 2, h},
                                       {0, h / 2}, {w, h / 2}, box.center()};
    for (const QPoint &p : backgroundPoints)
        EXPECT_EQ(hex(image.pixel(p)), hex(kBackground)) << "at " << p.x() << "," << p.y();

    // Outside the indicator nothing but background; inside it, a stretch of the
    // arc in the accent colour (the rest is its antialiased edge).
    int strayPixels = 0;
    int accentPixels = 0;
    QPoint firstStray;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (box.contains(x, y)) {
                accentPixels += line[x] == kAccent;
            } else if (line[x] != kBackground) {
                if (strayPixels++ == 0)
                    firstStray = QPoint(x, y);
            }
        }
    }
    EXPECT_EQ(strayPixels, 0) << "first at " << firstStray.x() << "," << firstStray.y() << ": "
                              << hex(image.pixel(firstStray));
    EXPECT_GE(accentPixels, 20) << "the indicator's arc is not drawn in the accent colour";
}

INSTANTIATE_TEST_SUITE_P(Sizes, MainWindowPixels,
                         ::testing::Values(WindowCase{"desktop", 960, 640}, WindowCase{"narrow", 380, 400}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
