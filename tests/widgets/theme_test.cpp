// Headless checks of the kit's C++ helpers: colour arithmetic, motion curves, text
// measures against what QML renders, the staggered grid's placement and emoji runs.
#include "qml_plugins.h"
#include "widgets/color_ext.h"
#include "widgets/color_scheme.h"
#include "widgets/emoji.h"
#include "widgets/measure.h"
#include "widgets/motion.h"
#include "widgets/palette_geometry.h"
#include "widgets/staggered_grid.h"
#include "widgets/subscription_line.h"
#include "widgets/theme.h"
#include "widgets/themed_svg.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace quorvel::widgets;
namespace models = quorvel::models;

namespace {

TEST(ColorExtension, AlphaStepsKeepChannels)
{
    const QColor base(10, 20, 30, 255);
    const std::pair<int, int> steps[] = {{0, 0}, {10, 15}, {15, 38}, {30, 77}, {38, 97}, {50, 128}, {60, 153}, {80, 204}};
    for (const auto &[step, alpha] : steps) {
        const QColor c = Theme::opacity(base, step);
        EXPECT_EQ(c.alpha(), alpha) << step;
        EXPECT_EQ(c.rgb() & 0xFFFFFFu, base.rgb() & 0xFFFFFFu) << step;
    }
}

TEST(ColorExtension, HexDarkenAndBlend)
{
    EXPECT_EQ(color_ext::hex(QColor(0, 100, 0, 128)), QStringLiteral("#006400"));
    EXPECT_EQ(color_ext::hex(QColor(0xAB, 0x0C, 0xFF)), QStringLiteral("#AB0CFF"));

    QColor nearBlack = QColor::fromHslF(0.5F, 0.5F, 0.03F);
    EXPECT_NEAR(color_ext::darken(nearBlack).lightnessF(), 0.0, 1e-3);
    QColor mid = QColor::fromHslF(0.6F, 0.5F, 0.5F);
    EXPECT_NEAR(color_ext::darken(mid).lightnessF(), 0.45, 0.01);

    const QColor c(100, 200, 50);
    EXPECT_EQ(color_ext::blendDarken(c, 0.3, false), QColor(70, 140, 35));
    EXPECT_EQ(color_ext::blendDarken(c, 0.3, true), QColor(147, 217, 112));
}

TEST(ColorSchemeObject, RolesComeFromGeneratorAndPureBlackTouchesTwo)
{
    ColorScheme scheme;
    scheme.setSeed(QColor(0x67, 0x50, 0xA4));
    scheme.setVariant(QStringLiteral("tonalSpot"));
    EXPECT_EQ(scheme.primary(), QColor(0x65, 0x55, 0x8F));
    EXPECT_EQ(scheme.surface(), QColor(0xFD, 0xF7, 0xFF));

    int changes = 0;
    QObject::connect(&scheme, &ColorScheme::changed, [&] { ++changes; });
    scheme.setDark(true);
    EXPECT_EQ(changes, 1);
    const QColor container = scheme.surfaceContainer();
    const QColor primary = scheme.primary();
    scheme.setPureBlack(true);
    EXPECT_EQ(scheme.surface(), QColor(0, 0, 0));
    EXPECT_EQ(scheme.surfaceContainer(), color_ext::darken(container));
    EXPECT_EQ(scheme.primary(), primary);
    scheme.setPureBlack(true); // unchanged: no signal
    EXPECT_EQ(changes, 2);

    scheme.setVariant(QStringLiteral("noSuchVariant"));
    EXPECT_EQ(scheme.variant(), QStringLiteral("content"));
}

// Pages, app bars and the navigation take their backgrounds from the theme, which
// follows its scheme's brightness and tells QML when it changes.
TEST(ThemeBackgrounds, FollowTheSchemeBrightness)
{
    Theme theme;
    ColorScheme *s = theme.scheme();
    int changes = 0;
    QObject::connect(&theme, &Theme::colorsChanged, [&] { ++changes; });
    struct Case { bool dark; QColor page; QColor navigation; };
    s->setDark(false);
    const Case light{false, QColor(0xF6, 0xFA, 0xFF), s->surface()};
    s->setDark(true);
    const Case dark{true, s->surface(), s->surfaceContainer()};
    ASSERT_NE(dark.page, dark.navigation);
    changes = 0;
    for (const Case &c : {light, dark, light}) {
        s->setDark(c.dark);
        EXPECT_EQ(theme.pageBackground(), c.page) << c.dark;
        EXPECT_EQ(theme.navigationBackground(), c.navigation) << c.dark;
    }
    EXPECT_EQ(changes, 3);
}

TEST(MotionCurves, NamedValues)
{
    struct Case { Motion::Curve curve; double t; double expected; };
    const Case cases[] = {
        {Motion::Curve::standardDecelerate, 0.5, 0.89},
        {Motion::Curve::easeInExpo, 0.5, 0.037},
        {Motion::Curve::pageSlide, 0.25, 0.67},
        {Motion::Curve::pageSlide, 0.198, 0.541},
        {Motion::Curve::easeInOut, 0.5, 0.5},
        {Motion::Curve::fastOutSlowIn, 1.0, 1.0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(Motion::valueAt(c.curve, c.t), c.expected, 0.005) << static_cast<int>(c.curve) << ' ' << c.t;
    // Flipped runs the same motion backwards.
    for (double t : {0.1, 0.25, 0.5, 0.8})
        EXPECT_NEAR(Motion::flippedValueAt(Motion::Curve::pageSlide, t), 1.0 - Motion::valueAt(Motion::Curve::pageSlide, 1.0 - t), 0.005);
    EXPECT_NEAR(Motion::at(QStringLiteral("easeInExpo"), 0.5), 0.037, 0.002);
    EXPECT_DOUBLE_EQ(Motion::at(QStringLiteral("unknown"), 0.3), 0.3);
    // Critically damped spring: x(t) = 1 − (1 + ωt)e^(−ωt).
    EXPECT_DOUBLE_EQ(Motion::spring(0), 0.0);
    EXPECT_NEAR(Motion::spring(0.1), 1.0 - (1.0 + 2.244) * std::exp(-2.244), 1e-12);
    EXPECT_GT(Motion::spring(0.5), 0.999);
}

// The icon font arrives without the announcement that makes every window drop its
// font caches and lay out all of its text again at its next frame: the root window
// exists when Theme first installs it, and its first frame paid for that.
TEST(ThemeFonts, IconFontArrivesUsableWithoutMakingWindowsLayOutAgain)
{
    ASSERT_NE(qGuiApp, nullptr);
    QSignalSpy announced(qGuiApp, &QGuiApplication::fontDatabaseChanged);
    const QString family = addIconFont();
    EXPECT_EQ(announced.count(), 0);
    ASSERT_FALSE(family.isEmpty());
    EXPECT_TRUE(QFontDatabase::families().contains(family));
    EXPECT_EQ(QFontInfo(QFont(family)).family(), family);
    EXPECT_EQ(installFonts(), family);
}

TEST(ThemeScaling, ApMapAndWidgetHeight)
{
    EXPECT_DOUBLE_EQ(Theme::ap(80, 1.4), 96.0);
    EXPECT_DOUBLE_EQ(Theme::mAp(14, 1.4), 14.0);
    EXPECT_DOUBLE_EQ(Theme::mAp(16, 0.8), 14.4);
    EXPECT_DOUBLE_EQ(Theme::ap(10, 3.0), 12.0); // the scale is clamped to 1.4
    Theme theme;
    EXPECT_DOUBLE_EQ(theme.getWidgetHeight(0), 0.0);
    EXPECT_DOUBLE_EQ(theme.getWidgetHeight(1), 80.0);
    EXPECT_DOUBLE_EQ(theme.getWidgetHeight(2), 174.0);
    theme.setTextScale(5);
    EXPECT_DOUBLE_EQ(theme.textScale(), 1.4);
}

TEST(ThemeMeasure, CachesPerMeasureAndRenewsWithScale)
{
    Theme theme;
    Measure *first = theme.measure();
    EXPECT_EQ(first->bodyMediumHeight(), 20);
    EXPECT_EQ(first->bodyMediumHeight(), 20);
    EXPECT_EQ(first->computeCount(), 1);
    theme.setTextScale(1.4);
    Measure *second = theme.measure();
    EXPECT_EQ(second->computeCount(), 0);
    EXPECT_EQ(second->bodyMediumHeight(), 28);
    EXPECT_EQ(second->titleMediumHeight(), 34); // round(24 × 1.4) = 33.6 → 34
}

// The line heights that Measure precomputes equal what M3Text renders, at every scale.
TEST(ThemeMeasure, MatchesRenderedTextHeights)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    for (double scale : {0.8, 1.0, 1.4}) {
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick\nimport Quorvel.Widgets\nColumn {\n"
                                          "  Component.onCompleted: Theme.textScale = %1\n"
                                          "  Repeater { model: Object.keys(Theme.typeScale)\n"
                                          "    M3Text { required property string modelData; textStyle: modelData; text: 'Xg' } } }")
                              .arg(scale)
                              .toUtf8(),
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        ASSERT_TRUE(root) << component.errorString().toStdString();
        auto *theme = engine.singletonInstance<Theme *>(qmlTypeId("Quorvel.Widgets", 1, 0, "Theme"));
        ASSERT_NE(theme, nullptr);
        const auto children = qobject_cast<QQuickItem *>(root.get())->childItems();
        int checked = 0;
        for (QQuickItem *child : children) {
            const QString style = child->property("textStyle").toString();
            if (style.isEmpty())
                continue;
            EXPECT_EQ(child->implicitHeight(), theme->measure()->lineHeight(style)) << style.toStdString() << " " << scale;
            ++checked;
        }
        EXPECT_EQ(checked, 15);
    }
    // Natural text: ceil of the font's height.
    QFont mono(QStringLiteral("JetBrains Mono"));
    mono.setPixelSize(13);
    EXPECT_EQ(Measure::naturalHeight(mono), static_cast<int>(std::ceil(QFontMetricsF(mono).height())));
}

TEST(ThemeMeasure, OverflowNeedsALineLimit)
{
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(14);
    const QString text = QStringLiteral("A long single-line proxy name that does not fit");
    EXPECT_FALSE(Measure::computeTextIsOverflow(text, font, 0, 10));
    EXPECT_TRUE(Measure::computeTextIsOverflow(text, font, 1, 60));
    EXPECT_FALSE(Measure::computeTextIsOverflow(text, font, 1, 2000));
}

TEST(StaggeredGridPlacement, Table)
{
    struct Case { std::vector<double> heights; int span; grid::Origin expected; };
    const Case cases[] = {
        {{0, 0}, 1, {0, 0}},
        {{100, 0}, 1, {1, 0}},
        {{100, 50}, 1, {1, 50}},
        {{100, 100.5}, 1, {0, 100}},    // within the tolerance: the left one
        {{0, 10, 0, 0}, 2, {2, 0}},
        {{5, 0, 3, 9}, 4, {0, 9}},      // a full span sits on the tallest column
    };
    for (const Case &c : cases) {
        const grid::Origin o = grid::origin(c.heights, c.span);
        EXPECT_EQ(o.crossAxisIndex, c.expected.crossAxisIndex);
        EXPECT_DOUBLE_EQ(o.mainAxisOffset, c.expected.mainAxisOffset);
    }
}

TEST(StaggeredGridPlacement, LayoutOfChildren)
{
    // Heights 100, 50, 30 in two columns.
    auto layout = grid::compute(200, 2, 0, 0, {{1, {}, 100}, {1, {}, 50}, {1, {}, 30}});
    ASSERT_EQ(layout.children.size(), 3u);
    EXPECT_DOUBLE_EQ(layout.children[0].x, 0);
    EXPECT_DOUBLE_EQ(layout.children[1].x, 100);
    EXPECT_DOUBLE_EQ(layout.children[2].y, 50);
    EXPECT_DOUBLE_EQ(layout.height, 100);
    // The colour-scheme preview: one child 1×2 cells, two 1×1 cells.
    layout = grid::compute(72, 2, 0, 0, {{1, 2, 0}, {1, 1, 0}, {1, 1, 0}});
    EXPECT_DOUBLE_EQ(layout.children[0].height, 72);
    EXPECT_DOUBLE_EQ(layout.children[1].x, 36);
    EXPECT_DOUBLE_EQ(layout.children[2].y, 36);
    // A span wider than the grid is reduced; an empty grid wants −spacing.
    layout = grid::compute(100, 2, 8, 4, {{5, {}, 10}});
    EXPECT_DOUBLE_EQ(layout.children[0].width, 100);
    EXPECT_DOUBLE_EQ(grid::compute(100, 2, 8, 0, {}).height, -8);
}

TEST(EmojiRuns, Table)
{
    struct Case { QString text; QList<TextRun> runs; };
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("plain"), {{QStringLiteral("plain"), false}}},
        {QStringLiteral("good 👍 job"), {{QStringLiteral("good "), false}, {QStringLiteral("👍"), true}, {QStringLiteral(" job"), false}}},
        {QStringLiteral("🇯🇵Tokyo"), {{QStringLiteral("🇯🇵"), true}, {QStringLiteral("Tokyo"), false}}},
        {QStringLiteral("1️⃣"), {{QStringLiteral("1️⃣"), true}}},
        {QStringLiteral("👨‍👩‍👧"), {{QStringLiteral("👨‍👩‍👧"), true}}},
        {QStringLiteral("👍🏽!"), {{QStringLiteral("👍🏽"), true}, {QStringLiteral("!"), false}}},
        {QStringLiteral("a1b#"), {{QStringLiteral("a1b#"), false}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(emojiRuns(c.text), c.runs) << c.text.toStdString();
    EXPECT_TRUE(emojiRichText(QStringLiteral("plain <b>")).isEmpty());
    EXPECT_EQ(emojiRichText(QStringLiteral("<b>👍")),
              QStringLiteral("&lt;b&gt;<span style=\"font-family:'Twemoji'\">👍</span>"));
}

TEST(KeyLabels, Table)
{
    const std::pair<int, const char *> cases[] = {
        {Qt::Key_A, "A"}, {Qt::Key_7, "7"}, {Qt::Key_F12, "F12"}, {Qt::Key_Return, "ENTER"},
        {Qt::Key_Apostrophe, "\""}, {Qt::Key_Backslash, "\\"}, {Qt::Key_Left, "←"}, {Qt::Key_Control, "CTRL"},
        {Qt::Key_Meta, "WIN"}, {Qt::Key_VolumeUp, "Unknown"},
    };
    for (const auto &[key, label] : cases)
        EXPECT_EQ(Theme::keyLabel(key), QString::fromUtf8(label)) << key;
}

TEST(PaletteGestures, GeometryOfA250Box)
{
    PaletteController p;
    EXPECT_DOUBLE_EQ(p.outerRadius(), 125.0);
    EXPECT_DOUBLE_EQ(p.innerRadius(), 105.0);
    EXPECT_NEAR(p.squareHalfSide(), 97.0 / std::sqrt(2.0), 1e-9);
    struct Case { QPointF v; double hue; };
    for (const Case &c : {Case{{1, 0}, 0}, Case{{0, 1}, 90}, Case{{-1, 0}, 180}, Case{{0, -1}, 270}})
        EXPECT_NEAR(PaletteController::vectorToHue(c.v), c.hue, 1e-9);
    const QPointF v = PaletteController::hueToVector({125, 125}, M_PI / 2, 115);
    EXPECT_NEAR(v.x(), 125, 1e-9);
    EXPECT_NEAR(v.y(), 240, 1e-9);
}

TEST(PaletteGestures, DragsKeepTheirTarget)
{
    PaletteController p;
    p.setColor(QColor::fromHsvF(0.5F, 0.5F, 0.5F, 0.5F));
    const double a = p.squareHalfSide();
    const QPointF c(125, 125);
    // On the square's edge: no hit at all (the corners lie inside the ring's hole).
    p.press(c + QPointF(a + 1e-6, 0));
    EXPECT_FALSE(p.draggingSquare());
    EXPECT_FALSE(p.draggingRing());
    EXPECT_NEAR(p.hue(), 180, 0.5);
    p.release();
    // A square drag that leaves the square pins saturation and value, never the hue.
    p.press(c);
    EXPECT_NEAR(p.saturation(), 0.5, 1e-9);
    p.move(c + QPointF(500, -500));
    EXPECT_DOUBLE_EQ(p.saturation(), 1.0);
    EXPECT_DOUBLE_EQ(p.value(), 1.0);
    EXPECT_NEAR(p.hue(), 180, 0.5);
    EXPECT_NEAR(p.color().alphaF(), 0.5, 0.01); // the alpha stays
    p.release();
    // A ring drag follows the angle even inside the square.
    p.press(c + QPointF(0, 115));
    EXPECT_NEAR(p.hue(), 90, 1e-9);
    p.move(c + QPointF(-10, 0));
    EXPECT_NEAR(p.hue(), 180, 1e-9);
    EXPECT_DOUBLE_EQ(p.saturation(), 1.0);
    p.release();
    // Between square and ring, or outside: nothing, and the following drag neither.
    const QColor before = p.color();
    p.press(c + QPointF(0, 100));
    p.move(c + QPointF(0, 0));
    EXPECT_EQ(p.color(), before);
    p.release();
    p.press(c + QPointF(200, 0));
    p.move(c + QPointF(115, 0));
    EXPECT_EQ(p.color(), before);
}

TEST(Illustrations, PlaceholderColoursFollowTheScheme)
{
    EXPECT_EQ(colorToHex(QColor(0x12, 0x03, 0xAB)), QStringLiteral("1203ab"));
    const QString themed = themeSvgText(
        QStringLiteral("<a fill=\"#E8DEF8\"/><b fill=\"#6750A4\"/><c fill=\"#FDF7FF\"/><d fill=\"#C4C7C5\"/><e fill=\"#6750a4\"/>"),
        QColor(1, 2, 3), QColor(0xAA, 0xBB, 0xCC), QColor(255, 255, 255), QColor(0, 0, 0));
    EXPECT_EQ(themed, QStringLiteral("<a fill=\"#010203\"/><b fill=\"#aabbcc\"/><c fill=\"#ffffff\"/><d fill=\"#000000\"/>"
                                     "<e fill=\"#6750a4\"/>")); // lower-case spelling stays
    // Every shipped illustration loads.
    ColorScheme scheme;
    for (const char *name : {"log", "proxy", "data", "profile", "script", "rule", "connection"}) {
        ThemedSvg svg;
        svg.setScheme(&scheme);
        svg.setSource(QStringLiteral(":/quorvel/images/empty/%1.svg").arg(QLatin1String(name)));
        EXPECT_FALSE(svg.failed()) << name;
    }
    ThemedSvg missing;
    missing.setScheme(&scheme);
    missing.setSource(QStringLiteral(":/quorvel/images/empty/none.svg"));
    EXPECT_TRUE(missing.failed());
}

TEST(SubscriptionUsage, LineTable)
{
    const QString never = QStringLiteral("Long term effective");
    EXPECT_FALSE(subscriptionLine(std::nullopt, never));
    EXPECT_FALSE(subscriptionLine(models::SubscriptionInfo{10, 10, 0, 0}, never));

    constexpr qint64 gib = 1024LL * 1024 * 1024;
    const qint64 expire = QDateTime(QDate(2026, 1, 31), QTime(12, 0)).toSecsSinceEpoch();
    auto line = subscriptionLine(models::SubscriptionInfo{gib / 2, gib, 100 * gib, expire}, never);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, QStringLiteral("1.5GB / 100GB · 2026-01-31"));
    EXPECT_NEAR(line->progress, 0.015, 1e-12);

    line = subscriptionLine(models::SubscriptionInfo{200 * gib, 0, 100 * gib, 0}, never);
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->progress, 1.0);
    EXPECT_TRUE(line->text.endsWith(QStringLiteral(" · Long term effective")));
}

} // namespace
