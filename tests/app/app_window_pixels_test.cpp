// Pixel check of the first window on a real X server: the software renderer of the
// offscreen platform drops Material backgrounds, so this runs under xvfb-run (xcb).
#include "app/client_startup.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Quorvel_AppPlugin)

namespace {

TEST(MainWindowPixels, WindowShowsMoreThanABlankSurface)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "run this test under xvfb-run with QT_QPA_PLATFORM=xcb";

    QQmlApplicationEngine engine;
    const QString error = quorvel::app::loadRootModule(engine);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::qWait(200); // let the indicator draw a few frames

    const QImage image = window->grabWindow().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 380);

    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(line[x]);
    }
    EXPECT_GT(colours.size(), 2) << "the window is a single flat colour";
}

} // namespace
