// Pixel checks of the kit on a real X server (the offscreen software renderer skips
// the shaders that draw every shape): the gallery page is rendered at desktop and
// mobile widths, light and dark, text scale 0.8 and 1.4, saved as PNG next to the
// test, and concrete colours are read at known places.
#include "qml_plugins.h"
#include "widgets/color_scheme.h"
#include "widgets/theme.h"

#include "pixel_scene.h"
#include "focus_pixels.h"
#include "pixel_contrast.h"

#include <QImage>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace quorvel::widgets;
using namespace quorvel::testing::pixels;

namespace {

// The gallery page, tall enough for every section, grabbed once its entrance
// animations and the switch thumbs have settled.
bool render(PixelScene &scene, int width, bool dark, double textScale, const QString &name)
{
    if (!scene.load(QUrl(QStringLiteral("qrc:/Quorvel/Widgets/Gallery.qml")),
                    Look{width, width > 600 ? 1900 : 3000, dark, textScale}, {{QStringLiteral("loading"), false}}))
        return false;
    scene.grab(name, 500);
    return true;
}

class GalleryPixels : public ::testing::TestWithParam<std::tuple<int, bool, double>> {};

TEST_P(GalleryPixels, SchemeColoursAtKnownPlaces)
{
    const auto [width, dark, scale] = GetParam();
    const Look look{width, 0, dark, scale};
    const QString name = QStringLiteral("gallery-%1-%2-%3").arg(look.sizeClass(), look.scheme()).arg(scale);
    PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(render(r, width, dark, scale, name));
    ASSERT_NE(r.theme(), nullptr);
    const ColorScheme *s = r.theme()->scheme();
    ASSERT_EQ(s->dark(), dark);

    // The app bar: #F6FAFF on a light scheme, the surface colour on a dark one.
    QQuickItem *scaffold = r.find("scaffold");
    expectNear(r.at(scaffold, {width / 2.0, 4}), dark ? s->surface() : QColor(0xF6, 0xFA, 0xFF), "app bar");
    // The page below it is the surface.
    QQuickItem *nullStatus = r.find("nullStatus");
    expectNear(r.at(nullStatus, {4, 4}), s->surface(), "page");

    // A filled card: surface container high, square-ish corner cut away by its radius.
    QQuickItem *filled = r.find("cardFilled");
    expectNear(r.at(filled, {filled->width() - 12, filled->height() - 12}), s->surfaceContainerHigh(), "filled card");
    expectNear(r.at(filled, {0.5, 0.5}), s->surface(), "filled card corner");
    // A plain selected card: secondary container inside a primary outline.
    QQuickItem *selected = r.find("cardPlainSelected");
    expectNear(r.at(selected, {selected->width() - 12, selected->height() - 12}), s->secondaryContainer(), "selected card");
    expectNear(r.at(selected, {selected->width() / 2, selected->height() - 0.5}), s->primary(), "selected outline");
    // A selected filled row: secondary container at 80 % over the page.
    QQuickItem *middle = r.find("decorationMiddle");
    expectNear(r.at(middle, {middle->width() - 6, middle->height() / 2}),
               over(Theme::opacity(s->secondaryContainer(), 80), s->surface()), "selected filled row");

    // Switch on: primary track, on-primary thumb at the right.
    QQuickItem *on = r.find("switchOn");
    expectNear(r.at(on, {8, on->height() / 2}), s->primary(), "switch track");
    expectNear(r.at(on, {on->width() - 16, on->height() / 2}), s->onPrimary(), "switch thumb");
    QQuickItem *off = r.find("switchOff");
    expectNear(r.at(off, {off->width() - 10, off->height() / 2}), s->surfaceContainerHighest(), "switch off track");

    // The selection badge: an inverse-primary circle whose check mark reaches 3:1 on it.
    QQuickItem *badge = r.find("selectIcon");
    expectNear(r.at(badge, {12, 2}), s->inversePrimary(), "selection badge");
    const QRectF mark = badge->mapRectToScene(QRectF(4, 4, 16, 16));
    const qreal dpr = r.image().devicePixelRatio();
    EXPECT_GE(quorvel::testing::strongestContrast(
                  r.image(), QRect(int(mark.x() * dpr), int(mark.y() * dpr), int(mark.width() * dpr), int(mark.height() * dpr)),
                  s->inversePrimary()),
              3.0)
        << "selection check mark";

    // Target icons: Base64 data drawn from memory, no icon text the default glyph.
    QQuickItem *embedded = r.find("targetIconEmbedded");
    expectNear(r.at(embedded, {16, 16}), QColor(0xE5, 0x39, 0x35), "embedded target icon");
    QQuickItem *fallback = r.find("targetIconEmpty");
    int ink = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            ink += distance(r.at(fallback, QPointF(x, y)), s->onSurfaceVariant()) <= 40 ? 1 : 0;
    }
    EXPECT_GT(ink, 30) << "default target glyph in the on-surface-variant colour";

    // Grouped rows: the first rounds its top corners, its middle neighbour is square.
    QQuickItem *start = r.find("decorationStart");
    expectNear(r.at(start, {1, 1}), s->surface(), "group start corner");
    expectNear(r.at(start, {start->width() / 2, 2}), s->surfaceContainerHigh(), "group start top edge");

    // Colour-scheme swatch of #2F8AF7: its own primary, secondary and tertiary.
    ColorScheme preview;
    preview.setSeed(QColor(0x2F, 0x8A, 0xF7));
    preview.setDark(dark);
    preview.setVariant(s->variant());
    QQuickItem *primary = r.find("swatchPrimary");
    expectNear(r.at(primary, {10, 36}), preview.primary(), "swatch primary");
    QQuickItem *secondary = r.find("swatchSecondary");
    expectNear(r.at(secondary, {10, 26}), preview.secondary(), "swatch secondary");
    QQuickItem *tertiary = r.find("swatchTertiary");
    expectNear(r.at(tertiary, {10, 10}), preview.tertiary(), "swatch tertiary");
    // The circle's outside corner shows the card behind it (secondary container: selected).
    expectNear(r.at(primary, {1, 1}), s->secondaryContainer(), "swatch clip");

    // The extended floating button: primary container.
    QQuickItem *fab = r.find("fab");
    expectNear(r.at(fab, {fab->width() / 2, 3}), s->primaryContainer(), "fab");

    // The disabled mask: luminance + 30 on every channel.
    QQuickItem *masked = r.find("maskedBox");
    const QColor p = s->primary();
    const int grey = std::min(255, static_cast<int>(std::lround(0.2126 * p.red() + 0.7152 * p.green() + 0.0722 * p.blue() + 30)));
    expectNear(r.at(masked, {masked->width() / 2, masked->height() / 2}), QColor(grey, grey, grey), "disabled mask");

    // The empty-state illustration: the data drawing's top is the scheme's secondary
    // container (its placeholder colour replaced), on a secondary-container badge.
    QQuickItem *illustration = r.find("illustration");
    expectNear(r.at(illustration, {100, 52}), s->secondaryContainer(), "illustration top");
    expectNear(r.at(illustration, {100, 120}), s->surface(), "illustration body");

    // Subscription usage: 1.5 GiB of 4 GiB fills 37.5 % of the bar.
    QQuickItem *usageBar = r.find("usageBar");
    QQuickItem *usageTrack = r.find("usageTrack");
    EXPECT_NEAR(usageBar->width() / usageTrack->width(), 0.375, 1e-9);
    expectNear(r.at(usageTrack, {usageTrack->width() * 0.2, 3}), s->primary(), "usage bar");
    expectNear(r.at(usageTrack, {usageTrack->width() * 0.8, 3}), over(Theme::opacity(s->primary(), 15), s->surface()), "usage track");

    // The palette's ring: hue 0 (red) at the right, hue 90 at the bottom; the square's
    // top-left corner region is white.
    QQuickItem *palette = r.find("palette");
    expectNear(r.at(palette, {240, 125}), QColor(255, 0, 0), "ring at 0°");
    expectNear(r.at(palette, {125, 240}), QColor::fromHsvF(90.0F / 360.0F, 1, 1), "ring at 90°");
}

// The state layer: hovering a filled card lays its content colour over it at 8 %.
TEST(StateLayerPixels, HoverTintsTheCard)
{
    PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(render(r, 1000, false, 1.0, QStringLiteral("gallery-hover")));
    QQuickItem *filled = r.find("cardFilled");
    const QPointF centre = filled->mapToScene({filled->width() / 2, filled->height() - 12});
    const ColorScheme *s = r.theme()->scheme();
    const QColor expected = over(Theme::withAlpha(s->onSurfaceVariant(), 0.08), s->surfaceContainerHigh());
    const QPointF probe{filled->width() - 12, filled->height() - 12};
    // The state layer fades in; on a busy machine the fade may take longer than
    // its nominal time, so frames are grabbed until the colour settles (or 10 s).
    // The move is sent again each round (a pixel apart, so it is not merged): the X
    // server's own pointer sits in the middle of the screen, and the enter event it
    // sends when the window maps can land after a single synthetic move and take the
    // hover elsewhere.
    for (int i = 0; i < 100; ++i) {
        QTest::mouseMove(r.window(), centre.toPoint() + QPoint(i % 2, 0));
        QTest::qWait(100);
        r.capture();
        if (distance(r.at(filled, probe), expected) <= 3)
            break;
    }
    expectNear(r.at(filled, probe), expected, "hovered card");
}

// The contrast measure the screens are held to (4.5 for text, 3 for marks), on pairs
// whose ratios are published with the measure.
TEST(PixelChecks, ContrastRatioOfKnownPairs)
{
    struct Pair {
        QColor a;
        QColor b;
        double ratio;
    };
    const Pair pairs[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
        {QColor(0x2F, 0x8A, 0xF7), QColor(0x2F, 0x8A, 0xF7), 1.0},
    };
    for (const Pair &p : pairs)
        EXPECT_NEAR(contrastRatio(p.a, p.b), p.ratio, 0.01) << p.a.name().toStdString() << " on " << p.b.name().toStdString();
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
        PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
        ASSERT_TRUE(render(r, 1000, dark, 1.0, dark ? QStringLiteral("focus-dark") : QStringLiteral("focus-light")));
        struct Case {
            const char *control;
            QPointF layerPoint;
        };
        const Case cases[] = {
            {"actionSettings", {20, 3}}, {"tonalButton", {8, 20}}, {"switchOff", {4, 16}}, {"checkOff", {20, 3}},
            {"fab", {8, 28}}, {"chipAction", {20, 3}},
        };
        for (const Case &c : cases) {
            const std::string what = std::string(c.control) + (dark ? " dark" : " light");
            SCOPED_TRACE(what);
            quorvel::testing::expectVisibleFocus(r.view(), r.find(c.control), c.layerPoint, Theme::focusOpacity(),
                                                 what);
        }
    }
}
