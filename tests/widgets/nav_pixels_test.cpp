// Pixel checks of the side sheet on a real X server: the page behind it is dimmed and seen
// through a Gaussian blur, so a sharp edge there turns into a gradient; without blur it stays
// sharp. The sheets and the navigation gallery are also saved at both widths, light and dark,
// text scale 0.8 and 1.4, for looking at.
#include "qml_plugins.h"
#include "widgets/color_scheme.h"
#include "widgets/theme.h"

#include "pixel_scene.h"

#include <QImage>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using quorvel::testing::pixels::Look;
using quorvel::testing::pixels::PixelScene;

namespace {

bool load(PixelScene &s, int width, bool dark, double scale, bool mobile)
{
    return s.load(QUrl::fromLocalFile(QStringLiteral(QUORVEL_NAV_SCENE)), Look{width, 900, dark, scale},
                  {{QStringLiteral("mobile"), mobile}});
}

// The frame as it is once drawn: the sheets have already arrived (see open()).
QImage grab(PixelScene &s, const QString &name)
{
    return s.grab(name, 0);
}

void open(PixelScene &s, const char *method, QVariant arg = {})
{
    QVariant ret;
    if (arg.isValid())
        QMetaObject::invokeMethod(s.root(), method, Q_RETURN_ARG(QVariant, ret), Q_ARG(QVariant, arg));
    else
        QMetaObject::invokeMethod(s.root(), method, Q_RETURN_ARG(QVariant, ret));
    // Software GL under Xvfb draws the blur slowly and Qt Quick's animations advance per
    // frame, so wait for the sheet to arrive instead of for a time.
    QTest::qWait(100);
    const bool settled = QTest::qWaitFor([&] {
        const auto panels = s.window()->contentItem()->findChildren<QQuickItem *>();
        for (QQuickItem *item : panels) {
            const QString name = item->objectName();
            if (name == QLatin1String("sideSheetPanel"))
                return qAbs(item->x() + item->width() - s.root()->width()) < 0.5;
            if (name == QLatin1String("bottomSheetPanel"))
                return qAbs(item->y() + item->height() - s.root()->height()) < 0.5;
        }
        return false;
    }, 15000);
    EXPECT_TRUE(settled) << "the sheet did not arrive";
    QTest::qWait(200);
}

int grey(const QImage &image, int x, int y) { return qGray(image.pixel(x, y)); }

TEST(SideSheetPixels, BlurTurnsSharpEdgeIntoGradient)
{
    PixelScene s(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(load(s, 1000, false, 1.0, false));
    open(s, "openSheet", true);
    const QImage image = grab(s, QStringLiteral("nav_side_sheet_blur"));

    // Far from the edge: white dimmed by black at alpha 0x8A (255 × (1 − 138/255) = 117); black stays black.
    EXPECT_NEAR(grey(image, 100, 100), 117, 4);
    EXPECT_NEAR(grey(image, 500, 100), 0, 3);
    // At the edge the blur (σ 5) spreads it over about ±15 px: no sharp step any more.
    EXPECT_LT(grey(image, 296, 100), 110);
    EXPECT_GT(grey(image, 296, 100), 60);
    EXPECT_GT(grey(image, 304, 100), 8);
    EXPECT_LT(grey(image, 304, 100), 60);
    for (int x = 286; x < 314; ++x)
        EXPECT_GE(grey(image, x, 100) + 1, grey(image, x + 1, 100)) << "not falling at x=" << x;
    // The sheet itself: 360 wide at the right edge, in the scheme's surface colour, sharp.
    auto *theme = s.theme();
    ASSERT_NE(theme, nullptr);
    const QColor surface = theme->scheme()->property("surface").value<QColor>();
    const QColor inSheet = image.pixelColor(640 + 180, 850);
    EXPECT_NEAR(inSheet.red(), surface.red(), 2);
    EXPECT_NEAR(inSheet.green(), surface.green(), 2);
    EXPECT_NEAR(inSheet.blue(), surface.blue(), 2);
    // Just left of the sheet the barrier dims the surface of the page.
    EXPECT_LT(qGray(image.pixel(630, 850)), qGray(surface.rgb()) - 80);
    QMetaObject::invokeMethod(s.root(), "closeAll");
    QTest::qWait(300);
}

TEST(SideSheetPixels, WithoutBlurTheEdgeStaysSharp)
{
    PixelScene s(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(load(s, 1000, false, 1.0, false));
    open(s, "openSheet", false);
    const QImage image = grab(s, QStringLiteral("nav_side_sheet_noblur"));
    EXPECT_NEAR(grey(image, 298, 100), 117, 4);
    EXPECT_NEAR(grey(image, 301, 100), 0, 3);
    QMetaObject::invokeMethod(s.root(), "closeAll");
    QTest::qWait(300);
}

struct Look {
    int width;
    bool dark;
    double scale;
    const char *name;
};

class NavLooks : public testing::TestWithParam<Look> {};

TEST_P(NavLooks, SheetOverGallery)
{
    const Look look = GetParam();
    const bool mobile = look.width <= 600;
    PixelScene s(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(load(s, look.width, look.dark, look.scale, mobile));
    QTest::qWait(300);
    const QImage plain = grab(s, QStringLiteral("nav_gallery_%1").arg(QLatin1String(look.name)));
    open(s, mobile ? "openBottomSheet" : "openSheet", mobile ? QVariant() : QVariant(true));
    const QImage sheet = grab(s, QStringLiteral("nav_sheet_%1").arg(QLatin1String(look.name)));
    auto *theme = s.theme();
    ASSERT_NE(theme, nullptr);
    const QColor expected = mobile ? theme->scheme()->property("surfaceContainerLow").value<QColor>()
                                   : theme->scheme()->property("surface").value<QColor>();
    // The sheet's own colour near the bottom right (side sheet) or bottom centre (bottom sheet).
    const QColor got = sheet.pixelColor(mobile ? look.width / 2 : look.width - 20, 880);
    EXPECT_NEAR(got.red(), expected.red(), 2) << look.name;
    EXPECT_NEAR(got.green(), expected.green(), 2) << look.name;
    EXPECT_NEAR(got.blue(), expected.blue(), 2) << look.name;
    // The page beside or above the sheet is dimmed.
    EXPECT_LT(qGray(sheet.pixel(5, 5)), qGray(plain.pixel(5, 5)) - 60) << look.name;
    QMetaObject::invokeMethod(s.root(), "closeAll");
    QTest::qWait(300);
}

INSTANTIATE_TEST_SUITE_P(WidthsSchemesScales, NavLooks,
                         testing::Values(Look{1000, false, 0.8, "desktop_light_08"},
                                         Look{1000, true, 1.4, "desktop_dark_14"},
                                         Look{400, false, 1.4, "mobile_light_14"},
                                         Look{400, true, 0.8, "mobile_dark_08"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
