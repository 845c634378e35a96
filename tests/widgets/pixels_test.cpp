// Pixel checks of the kit on a real X server (the offscreen software renderer skips
// the shaders that draw every shape): the gallery page is rendered at desktop and
// mobile widths, light and dark, text scale 0.8 and 1.4, saved as PNG next to the
// test, and concrete colours are read at known places.
#include "qml_plugins.h"
#include "widgets/color_scheme.h"
#include "widgets/theme.h"

#include "pixel_checks.h"
#include "focus_pixels.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace quorvel::widgets;
using namespace quorvel::widgets::pixels;

namespace {

struct Rendered {
    std::unique_ptr<QQuickView> view;
    QImage image;
    QQuickItem *root = nullptr;
    Theme *theme = nullptr;
};

Rendered render(int width, bool dark, double textScale, const QString &name)
{
    Rendered r;
    r.view = std::make_unique<QQuickView>();
    r.view->engine()->addImportPath(QStringLiteral("qrc:/"));
    r.view->setInitialProperties({{QStringLiteral("dark"), dark},
                                  {QStringLiteral("textScale"), textScale},
                                  {QStringLiteral("loading"), false}});
    r.view->setResizeMode(QQuickView::SizeRootObjectToView);
    r.view->setSource(QUrl(QStringLiteral("qrc:/Quorvel/Widgets/Gallery.qml")));
    if (r.view->status() != QQuickView::Ready) {
        ADD_FAILURE() << "gallery did not load";
        return r;
    }
    r.view->resize(width, width > 600 ? 1900 : 3000);
    r.view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(r.view.get()));
    QTest::qWait(500); // entrance animations and the switch thumbs settle
    r.image = r.view->grabWindow().convertToFormat(QImage::Format_RGB32);
    r.root = r.view->rootObject();
    r.theme = r.view->engine()->singletonInstance<Theme *>(qmlTypeId("Quorvel.Widgets", 1, 0, "Theme"));
    QDir().mkpath(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    r.image.save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/%1.png").arg(name));
    return r;
}

QQuickItem *find(const Rendered &r, const char *name)
{
    auto *item = r.root->findChild<QQuickItem *>(QString::fromLatin1(name));
    EXPECT_NE(item, nullptr) << name;
    return item;
}

class GalleryPixels : public ::testing::TestWithParam<std::tuple<int, bool, double>> {};

TEST_P(GalleryPixels, SchemeColoursAtKnownPlaces)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run with QT_QPA_PLATFORM=xcb";
    const auto [width, dark, scale] = GetParam();
    const QString name = QStringLiteral("gallery-%1-%2-%3")
                             .arg(width > 600 ? QStringLiteral("desktop") : QStringLiteral("mobile"),
                                  dark ? QStringLiteral("dark") : QStringLiteral("light"))
                             .arg(scale);
    const Rendered r = render(width, dark, scale, name);
    ASSERT_NE(r.root, nullptr);
    ASSERT_NE(r.theme, nullptr);
    const ColorScheme *s = r.theme->scheme();
    ASSERT_EQ(s->dark(), dark);

    // The app bar: #F6FAFF on a light scheme, the surface colour on a dark one.
    QQuickItem *scaffold = find(r, "scaffold");
    expectNear(pixelAt(r.image, scaffold, {width / 2.0, 4}), dark ? s->surface() : QColor(0xF6, 0xFA, 0xFF), "app bar");
    // The page below it is the surface.
    QQuickItem *nullStatus = find(r, "nullStatus");
    expectNear(pixelAt(r.image, nullStatus, {4, 4}), s->surface(), "page");

    // A filled card: surface container high, square-ish corner cut away by its radius.
    QQuickItem *filled = find(r, "cardFilled");
    expectNear(pixelAt(r.image, filled, {filled->width() - 12, filled->height() - 12}), s->surfaceContainerHigh(), "filled card");
    expectNear(pixelAt(r.image, filled, {0.5, 0.5}), s->surface(), "filled card corner");
    // A plain selected card: secondary container inside a primary outline.
    QQuickItem *selected = find(r, "cardPlainSelected");
    expectNear(pixelAt(r.image, selected, {selected->width() - 12, selected->height() - 12}), s->secondaryContainer(), "selected card");
    expectNear(pixelAt(r.image, selected, {selected->width() / 2, selected->height() - 0.5}), s->primary(), "selected outline");
    // A selected filled row: secondary container at 80 % over the page.
    QQuickItem *middle = find(r, "decorationMiddle");
    expectNear(pixelAt(r.image, middle, {middle->width() - 6, middle->height() / 2}),
               over(Theme::opacity(s->secondaryContainer(), 80), s->surface()), "selected filled row");

    // Switch on: primary track, on-primary thumb at the right.
    QQuickItem *on = find(r, "switchOn");
    expectNear(pixelAt(r.image, on, {8, on->height() / 2}), s->primary(), "switch track");
    expectNear(pixelAt(r.image, on, {on->width() - 16, on->height() / 2}), s->onPrimary(), "switch thumb");
    QQuickItem *off = find(r, "switchOff");
    expectNear(pixelAt(r.image, off, {off->width() - 10, off->height() / 2}), s->surfaceContainerHighest(), "switch off track");

    // Target icons: Base64 data drawn from memory, no icon text the default glyph.
    QQuickItem *embedded = find(r, "targetIconEmbedded");
    expectNear(pixelAt(r.image, embedded, {16, 16}), QColor(0xE5, 0x39, 0x35), "embedded target icon");
    QQuickItem *fallback = find(r, "targetIconEmpty");
    int ink = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            ink += distance(pixelAt(r.image, fallback, QPointF(x, y)), s->onSurfaceVariant()) <= 40 ? 1 : 0;
    }
    EXPECT_GT(ink, 30) << "default target glyph in the on-surface-variant colour";

    // Grouped rows: the first rounds its top corners, its middle neighbour is square.
    QQuickItem *start = find(r, "decorationStart");
    expectNear(pixelAt(r.image, start, {1, 1}), s->surface(), "group start corner");
    expectNear(pixelAt(r.image, start, {start->width() / 2, 2}), s->surfaceContainerHigh(), "group start top edge");

    // Colour-scheme swatch of #2F8AF7: its own primary, secondary and tertiary.
    ColorScheme preview;
    preview.setSeed(QColor(0x2F, 0x8A, 0xF7));
    preview.setDark(dark);
    preview.setVariant(s->variant());
    QQuickItem *primary = find(r, "swatchPrimary");
    expectNear(pixelAt(r.image, primary, {10, 36}), preview.primary(), "swatch primary");
    QQuickItem *secondary = find(r, "swatchSecondary");
    expectNear(pixelAt(r.image, secondary, {10, 26}), preview.secondary(), "swatch secondary");
    QQuickItem *tertiary = find(r, "swatchTertiary");
    expectNear(pixelAt(r.image, tertiary, {10, 10}), preview.tertiary(), "swatch tertiary");
    // The circle's outside corner shows the card behind it (secondary container: selected).
    expectNear(pixelAt(r.image, primary, {1, 1}), s->secondaryContainer(), "swatch clip");

    // The extended floating button: primary container.
    QQuickItem *fab = find(r, "fab");
    expectNear(pixelAt(r.image, fab, {fab->width() / 2, 3}), s->primaryContainer(), "fab");

    // The disabled mask: luminance + 30 on every channel.
    QQuickItem *masked = find(r, "maskedBox");
    const QColor p = s->primary();
    const int grey = std::min(255, static_cast<int>(std::lround(0.2126 * p.red() + 0.7152 * p.green() + 0.0722 * p.blue() + 30)));
    expectNear(pixelAt(r.image, masked, {masked->width() / 2, masked->height() / 2}), QColor(grey, grey, grey), "disabled mask");

    // The empty-state illustration: the data drawing's top is the scheme's secondary
    // container (its placeholder colour replaced), on a secondary-container badge.
    QQuickItem *illustration = find(r, "illustration");
    expectNear(pixelAt(r.image, illustration, {100, 52}), s->secondaryContainer(), "illustration top");
    expectNear(pixelAt(r.image, illustration, {100, 120}), s->surface(), "illustration body");

    // Subscription usage: 1.5 GiB of 4 GiB fills 37.5 % of the bar.
    QQuickItem *usageBar = find(r, "usageBar");
    QQuickItem *usageTrack = find(r, "usageTrack");
    EXPECT_NEAR(usageBar->width() / usageTrack->width(), 0.375, 1e-9);
    expectNear(pixelAt(r.image, usageTrack, {usageTrack->width() * 0.2, 3}), s->primary(), "usage bar");
    expectNear(pixelAt(r.image, usageTrack, {usageTrack->width() * 0.8, 3}), over(Theme::opacity(s->primary(), 15), s->surface()), "usage track");

    // The palette's ring: hue 0 (red) at the right, hue 90 at the bottom; the square's
    // top-left corner region is white.
    QQuickItem *palette = find(r, "palette");
    expectNear(pixelAt(r.image, palette, {240, 125}), QColor(255, 0, 0), "ring at 0°");
    expectNear(pixelAt(r.image, palette, {125, 240}), QColor::fromHsvF(90.0F / 360.0F, 1, 1), "ring at 90°");
}

// The state layer: hovering a filled card lays its content colour over it at 8 %.
TEST(StateLayerPixels, HoverTintsTheCard)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    Rendered r = render(1000, false, 1.0, QStringLiteral("gallery-hover"));
    ASSERT_NE(r.root, nullptr);
    QQuickItem *filled = find(r, "cardFilled");
    const QPointF centre = filled->mapToScene({filled->width() / 2, filled->height() - 12});
    const ColorScheme *s = r.theme->scheme();
    const QColor expected = over(Theme::withAlpha(s->onSurfaceVariant(), 0.08), s->surfaceContainerHigh());
    const QPointF probe{filled->width() - 12, filled->height() - 12};
    // The state layer fades in; on a busy machine the fade may take longer than
    // its nominal time, so frames are grabbed until the colour settles (or 10 s).
    // The move is sent again each round (a pixel apart, so it is not merged): the X
    // server's own pointer sits in the middle of the screen, and the enter event it
    // sends when the window maps can land after a single synthetic move and take the
    // hover elsewhere.
    const auto distance = [&expected](const QColor &c) {
        return std::max({std::abs(c.red() - expected.red()), std::abs(c.green() - expected.green()),
                         std::abs(c.blue() - expected.blue())});
    };
    for (int i = 0; i < 100; ++i) {
        QTest::mouseMove(r.view.get(), centre.toPoint() + QPoint(i % 2, 0));
        QTest::qWait(100);
        r.image = r.view->grabWindow().convertToFormat(QImage::Format_RGB32);
        if (distance(pixelAt(r.image, filled, probe)) <= 3)
            break;
    }
    expectNear(pixelAt(r.image, filled, probe), expected, "hovered card");
}

INSTANTIATE_TEST_SUITE_P(SizesSchemesScales, GalleryPixels,
                         ::testing::Values(std::make_tuple(1000, false, 1.0), std::make_tuple(1000, true, 1.0),
                                           std::make_tuple(400, false, 0.8), std::make_tuple(400, true, 1.4),
                                           std::make_tuple(400, false, 1.4), std::make_tuple(1000, true, 0.8)));

} // namespace

// Keyboard focus shows on every focusable control of the kit: the state layer at the focus
// opacity and the ring in the scheme's secondary colour. The spots lie on the state layer only.
TEST(FocusPixels, EveryControlShowsKeyboardFocus)
{
    for (const bool dark : {false, true}) {
        const Rendered r = render(1000, dark, 1.0, dark ? QStringLiteral("focus-dark") : QStringLiteral("focus-light"));
        ASSERT_NE(r.root, nullptr);
        struct Case {
            const char *control;
            QPointF layerPoint;
        };
        const Case cases[] = {
            {"actionSettings", {20, 3}}, {"tonalButton", {8, 20}}, {"switchOff", {4, 16}}, {"checkOff", {20, 3}},
            {"fab", {8, 28}},
        };
        for (const Case &c : cases) {
            const std::string what = std::string(c.control) + (dark ? " dark" : " light");
            SCOPED_TRACE(what);
            quorvel::testing::expectVisibleFocus(r.view.get(), find(r, c.control), c.layerPoint, Theme::focusOpacity(),
                                                 what);
        }
    }
}
