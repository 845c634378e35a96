// Pixel checks of the kit's own effects on a real X server (the software renderer skips
// shaders): the two-pass Gaussian blur turns a sharp edge into the ramp its discrete kernel
// gives, the box shadow and the glow fall off where and as fast as they should, and the
// rounded mask cuts the corners the way RoundedBox fills them.
#include "qml_plugins.h"

#include "pixel_scene.h"
#include "widgets/color_scheme.h"
#include "widgets/theme.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using quorvel::testing::pixels::Look;
using quorvel::testing::pixels::PixelScene;

namespace {

// What a kernel of 2 × radius + 1 taps with weights exp(-i² / 2σ²) makes of a white page
// whose columns from `edge` on are black, at column x.
double blurredEdge(int x, int edge, int radius, double sigma)
{
    double white = 0;
    double total = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double w = std::exp(-double(i * i) / (2 * sigma * sigma));
        total += w;
        if (x + i < edge)
            white += w;
    }
    return 255.0 * white / total;
}

struct BlurCase {
    int radius;
    double deviation;
    const char *name;
};

class EffectsBlur : public testing::TestWithParam<BlurCase> {};

TEST_P(EffectsBlur, SharpEdgeBecomesTheKernelsRamp)
{
    const BlurCase c = GetParam();
    PixelScene s(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(s.loadQml(QStringLiteral(R"(
import QtQuick
import Quorvel.Widgets
Item {
    property bool dark
    property real textScale
    Item {
        id: page
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: "white" }
        Rectangle { x: 300; width: 300; height: parent.height; color: "black" }
        // A red square: the blur must not shift colours between channels.
        Rectangle { x: 100; y: 150; width: 120; height: 120; color: "#FF0000" }
    }
    ShaderEffectSource { id: backdrop; anchors.fill: parent; sourceItem: page; hideSource: true; visible: false }
    GaussianBlurEffect { anchors.fill: parent; source: backdrop; radius: %1; deviation: %2 }
}
)").arg(c.radius).arg(c.deviation).toUtf8(), Look{600, 400, false, 1.0}));
    const QImage image = s.grab(QStringLiteral("effects_blur_%1").arg(QLatin1String(c.name)), 300);
    ASSERT_EQ(image.devicePixelRatio(), 1.0);
    // Row 60 is far from the red square and from the top and bottom edges.
    for (int x = 300 - c.radius - 2; x <= 300 + c.radius + 2; ++x) {
        const double expected = blurredEdge(x, 300, c.radius, c.deviation);
        const QRgb got = image.pixel(x, 60);
        EXPECT_NEAR(qRed(got), expected, 2) << "x=" << x;
        EXPECT_EQ(qRed(got), qBlue(got)) << "x=" << x;
    }
    // Far from any edge the page keeps its colours; clamped borders keep the window edges as they were.
    EXPECT_EQ(QColor(image.pixel(150, 60)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(599, 60)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::white));
    const QColor red(image.pixel(160, 210));
    EXPECT_GE(red.red(), 253);
    EXPECT_LE(red.green(), 2);
    // Across the red square's top edge (white above, red below) green and blue follow the ramp too.
    for (int y = 150 - c.radius; y <= 150 + c.radius; y += 3)
        EXPECT_NEAR(qGreen(image.pixel(160, y)), blurredEdge(y, 150, c.radius, c.deviation), 2) << "y=" << y;
}

INSTANTIATE_TEST_SUITE_P(Kernels, EffectsBlur,
                         testing::Values(BlurCase{15, 5.0, "sigma5"}, BlurCase{36, 12.0, "sigma12"}),
                         [](const auto &info) { return std::string(info.param.name); });

// The share of a Gaussian of deviation σ around t that lies within [a, b].
double within(double t, double a, double b, double sigma)
{
    const double k = 1.0 / (sigma * std::sqrt(2.0));
    return 0.5 * (std::erf((b - t) * k) - std::erf((a - t) * k));
}

TEST(EffectsShadowAndGlow, FallOffWhereTheyShould)
{
    PixelScene s(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    // Opaque black on white, so the shadow's coverage reads straight off the grey level.
    ASSERT_TRUE(s.loadQml(QByteArrayLiteral(R"(
import QtQuick
import Quorvel.Widgets
Rectangle {
    property bool dark
    property real textScale
    color: "white"
    BoxShadow {
        x: 40; y: 40; width: 300; height: 180
        cornerRadius: 14
        deviation: 5.7
        verticalOffset: 6
        color: "black"
    }
    BoxGlow {
        x: 420; y: 100; width: 100; height: 100
        glowRadius: 10
        spread: 0.1
        cornerRadius: 24
        color: "black"
    }
}
)"),
                          Look{600, 400, false, 1.0}));
    const QImage image = s.grab(QStringLiteral("effects_shadow_glow"), 300);
    const double sigma = 5.7;
    // Down the middle column: the box spans y 46..226 once moved by the offset.
    for (int y = 200; y < 250; y += 2) {
        const double coverage = within(y + 0.5, 46, 226, sigma) * within(190.5, 40, 340, sigma);
        EXPECT_NEAR(qGray(image.pixel(190, y)), 255 * (1 - coverage), 3) << "y=" << y;
    }
    // Across the left side at mid height.
    for (int x = 20; x < 60; x += 2) {
        const double coverage = within(x + 0.5, 40, 340, sigma) * within(136.5, 46, 226, sigma);
        EXPECT_NEAR(qGray(image.pixel(x, 136)), 255 * (1 - coverage), 3) << "x=" << x;
    }
    // The corner is round: at the moved box's bottom-left corner a quarter of the Gaussian
    // would fall inside a square one; the rounded corner covers less.
    EXPECT_GT(qGray(image.pixel(40, 226)), 255 * (1 - 0.25) + 4);
    EXPECT_EQ(qGray(image.pixel(40, 10)), 255) << "nothing above the reach of 3σ";

    // The glow: full strength inside the rectangle, gone (glowRadius + cornerRadius) beyond
    // its side, and in between falling as the squared smoothstep ramp: (1 - spread)² × 10
    // + 2 × 24 = 56.1 px of fade out of a 168-px wide item, lifted by spread / 2.
    EXPECT_EQ(qGray(image.pixel(470, 150)), 0);
    EXPECT_EQ(qGray(image.pixel(420 - 34, 150)), 255);
    const auto glowAt = [](double fromItemEdge) {
        const double t = std::clamp(fromItemEdge / 56.1, 0.0, 1.0);
        const double strength = t * t * (3 - 2 * t);
        const double lifted = std::clamp((strength - 0.05) / 0.9, 0.0, 1.0);
        return 255 * (1 - lifted * lifted);
    };
    for (int x = 386; x < 440; x += 3)
        EXPECT_NEAR(qGray(image.pixel(x, 150)), glowAt(x + 0.5 - 386), 2) << "x=" << x;
}

struct MaskCase {
    double radius;
    double exponent;
    const char *name;
};

class EffectsMask : public testing::TestWithParam<MaskCase> {};

TEST_P(EffectsMask, CutsCornersAsRoundedBoxFillsThem)
{
    const MaskCase c = GetParam();
    PixelScene s(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    // Left: green content through the mask; right: a RoundedBox of the same radii and size.
    ASSERT_TRUE(s.loadQml(QStringLiteral(R"(
import QtQuick
import Quorvel.Widgets
Rectangle {
    property bool dark
    property real textScale
    color: "white"
    Item {
        x: 20; y: 20; width: 200; height: 120
        layer.enabled: true
        layer.effect: RoundedMask { topLeftRadius: %1; topRightRadius: %1; exponent: %2 }
        Rectangle { anchors.fill: parent; color: "#00A000" }
    }
    RoundedBox {
        x: 300; y: 20; width: 200; height: 120
        topLeftRadius: %1; topRightRadius: %1; exponent: %2
        color: "#00A000"
    }
}
)").arg(c.radius).arg(c.exponent).toUtf8(), Look{520, 160, false, 1.0}));
    const QImage image = s.grab(QStringLiteral("effects_mask_%1").arg(QLatin1String(c.name)), 300);
    EXPECT_EQ(QColor(image.pixel(20, 20)), QColor(Qt::white)) << "the corner is cut";
    EXPECT_EQ(QColor(image.pixel(120, 80)), QColor(0x00, 0xA0, 0x00)) << "the middle is kept";
    EXPECT_EQ(QColor(image.pixel(20, 139)), QColor(0x00, 0xA0, 0x00)) << "square bottom corners stay";
    // Pixel for pixel the same coverage as the RoundedBox beside it.
    int worst = 0;
    for (int y = 20; y < 140; ++y)
        for (int x = 20; x < 220; ++x)
            worst = std::max(worst, std::abs(qGreen(image.pixel(x, y)) - qGreen(image.pixel(x + 280, y))));
    EXPECT_LE(worst, 1);
}

INSTANTIATE_TEST_SUITE_P(Corners, EffectsMask,
                         testing::Values(MaskCase{14, 2.6, "menu"}, MaskCase{28, 2, "sheet"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// ---- the effects as the screens show them (EffectsScene.qml)

struct ScreenLook {
    int width;
    bool dark;
    double scale;
    const char *name;
};

class EffectsScreens : public testing::TestWithParam<ScreenLook> {};

QColor schemeColour(PixelScene &s, const char *role)
{
    return s.theme()->scheme()->property(role).value<QColor>();
}

// Waits until the item named `name` has reached `opacity` (a route's barrier at its end).
bool waitForOpacity(PixelScene &s, const QString &name, double opacity)
{
    return QTest::qWaitFor([&] {
        const auto items = s.window()->contentItem()->findChildren<QQuickItem *>();
        for (QQuickItem *item : items)
            if (item->objectName() == name && item->isVisible() && item->opacity() >= opacity - 0.005)
                return true;
        return false;
    }, 15000);
}

void call(PixelScene &s, const char *method)
{
    QVariant ret;
    QMetaObject::invokeMethod(s.root(), method, Q_RETURN_ARG(QVariant, ret));
}

TEST_P(EffectsScreens, ShadowGlowBlurAndClip)
{
    const ScreenLook look = GetParam();
    const bool mobile = look.width <= 600;
    PixelScene s(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(s.load(QUrl::fromLocalFile(QStringLiteral(QUORVEL_EFFECTS_SCENE)), Look{look.width, 900, look.dark, look.scale},
                       {{QStringLiteral("mobile"), mobile}}));
    ASSERT_NE(s.theme(), nullptr);
    const QImage page = s.grab(QStringLiteral("effects_page_%1").arg(QLatin1String(look.name)), 400);
    const QColor surface = schemeColour(s, "surface");

    // The settings card: in the light scheme a blue shadow (#2F8AF7 at 10 %) 6 px down with
    // σ 5.7, so a pixel d above the shadow's bottom edge (below the card) gets Φ(d / 5.7) of
    // that colour; none in the dark scheme.
    QQuickItem *section = s.find("section");
    ASSERT_NE(section, nullptr);
    const QPointF bottom = section->mapToScene(QPointF(section->width() / 2, section->height()));
    for (const int gap : {1, 3, 5, 9}) {
        const int y = int(std::floor(bottom.y())) + gap;
        const double d = bottom.y() + 6 - (y + 0.5);
        const double reach = 0.5 * (1 + std::erf(d / (5.7 * std::sqrt(2.0))));
        const QColor expected =
            look.dark ? surface : quorvel::testing::pixels::over(QColor(0x2F, 0x8A, 0xF7), 0.102 * reach, surface);
        quorvel::testing::pixels::expectNear(page.pixelColor(int(bottom.x()), y), expected,
                                             "below the settings card, +" + std::to_string(gap), 2);
    }

    // The popup menu: its card in the surface-container colour up to the bottom right corner
    // region, a dark glow just outside its side (the clip itself is checked above, against
    // RoundedBox).
    QQuickItem *menu = s.find("menu");
    ASSERT_NE(menu, nullptr);
    const QColor card = schemeColour(s, "surfaceContainer");
    const QPoint inside = menu->mapToScene(QPointF(menu->width() - 8, menu->height() - 8)).toPoint();
    quorvel::testing::pixels::expectNear(page.pixelColor(inside), card, "menu card");
    const QPoint beside = menu->mapToScene(QPointF(-3, menu->height() / 2)).toPoint();
    EXPECT_LT(qGray(page.pixel(beside)), qGray(surface.rgb()) - 3) << "menu glow";

    // A blurred route over the white/black band: a blurred dialog dims by black at 38 %, so
    // across the edge the grey follows the σ 5 ramp times 0.62.
    call(s, "openDialog");
    ASSERT_TRUE(waitForOpacity(s, QStringLiteral("dialogBarrier"), 0.38));
    const QImage dialog = s.grab(QStringLiteral("effects_dialog_%1").arg(QLatin1String(look.name)), 300);
    for (int x = 285; x <= 315; x += 3)
        EXPECT_NEAR(qGray(dialog.pixel(x, 60)), 0.62 * blurredEdge(x, 300, 15, 5.0), 3) << "dialog, x=" << x;
    call(s, "closeAll");
    QTest::qWait(300);

    call(s, mobile ? "openBottomSheet" : "openSheet");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto items = s.window()->contentItem()->findChildren<QQuickItem *>();
        for (QQuickItem *item : items) {
            if (item->objectName() == QLatin1String("sideSheetPanel"))
                return qAbs(item->x() + item->width() - s.root()->width()) < 0.5;
            if (item->objectName() == QLatin1String("bottomSheetPanel"))
                return qAbs(item->y() + item->height() - s.root()->height()) < 0.5;
        }
        return false;
    }, 15000));
    QTest::qWait(200);
    const QImage sheet = s.grab(QStringLiteral("effects_sheet_%1").arg(QLatin1String(look.name)), 300);
    if (!mobile) {
        // The side sheet's backdrop is blurred: a ramp across the edge, falling all the way.
        EXPECT_GT(qGray(sheet.pixel(296, 60)), qGray(sheet.pixel(304, 60)) + 20);
        EXPECT_GT(qGray(sheet.pixel(304, 60)), 4);
        for (int x = 286; x < 314; ++x)
            EXPECT_GE(qGray(sheet.pixel(x, 60)) + 1, qGray(sheet.pixel(x + 1, 60))) << "x=" << x;
    } else {
        // The bottom sheet's top corners are cut round (radius 28): its very corner shows the
        // dimmed page, a little further in the sheet's own colour.
        const auto items = s.window()->contentItem()->findChildren<QQuickItem *>();
        QQuickItem *panel = nullptr;
        for (QQuickItem *item : items)
            if (item->objectName() == QLatin1String("bottomSheetPanel"))
                panel = item;
        ASSERT_NE(panel, nullptr);
        const QColor low = schemeColour(s, "surfaceContainerLow");
        const QPoint top = panel->mapToScene(QPointF(1, 1)).toPoint();
        EXPECT_GT(quorvel::testing::pixels::distance(sheet.pixelColor(top), low), 10) << "sheet corner is cut";
        const QPoint in = panel->mapToScene(QPointF(panel->width() / 2, 2)).toPoint();
        quorvel::testing::pixels::expectNear(sheet.pixelColor(in), low, "sheet top edge");
    }
    call(s, "closeAll");
    QTest::qWait(300);
}

INSTANTIATE_TEST_SUITE_P(Looks, EffectsScreens,
                         testing::Values(ScreenLook{1280, false, 0.8, "desktop_light_08"},
                                         ScreenLook{1280, false, 1.4, "desktop_light_14"},
                                         ScreenLook{1280, true, 0.8, "desktop_dark_08"},
                                         ScreenLook{1280, true, 1.4, "desktop_dark_14"},
                                         ScreenLook{400, false, 0.8, "mobile_light_08"},
                                         ScreenLook{400, false, 1.4, "mobile_light_14"},
                                         ScreenLook{400, true, 0.8, "mobile_dark_08"},
                                         ScreenLook{400, true, 1.4, "mobile_dark_14"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
