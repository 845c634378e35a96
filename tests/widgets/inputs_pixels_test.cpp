// Pixel checks of the tab bar and the two charts on a real X server: the gallery is
// scrolled to their section at desktop and mobile width, light and dark, text scale 0.8
// to 1.4, saved as PNG, and concrete colours are read at known places.
#include "qml_plugins.h"
#include "widgets/chart_math.h"
#include "widgets/color_scheme.h"
#include "widgets/theme.h"

#include "pixel_scene.h"

#include <QImage>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace quorvel::widgets;
using namespace quorvel::testing::pixels;

namespace {

// The gallery with its inputs section scrolled to the top of the page.
bool shoot(PixelScene &r, const Look &look, const QString &name)
{
    if (!r.load(QUrl(QStringLiteral("qrc:/Quorvel/Widgets/Gallery.qml")), look, {{QStringLiteral("loading"), false}}))
        return false;
    QTest::qWait(300);
    QQuickItem *section = r.find("inputsSection");
    if (!section)
        return false;
    QQuickItem *flick = section->parentItem()->parentItem()->parentItem();
    QQmlProperty::write(flick, QStringLiteral("contentY"), section->y());
    r.grab(name, 1200); // generous: the machine may be busy with other tests
    return true;
}

class InputsPixels : public ::testing::TestWithParam<std::tuple<int, bool, double>> {};

TEST_P(InputsPixels, TabBarAndCharts)
{
    const auto [width, dark, scale] = GetParam();
    const Look look{width, 800, dark, scale};
    const QString name = QStringLiteral("inputs-%1-%2-%3").arg(look.sizeClass(), look.scheme()).arg(scale);
    PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(shoot(r, look, name));
    ASSERT_NE(r.theme(), nullptr);
    ASSERT_FALSE(r.image().isNull());
    const ColorScheme *s = r.theme()->scheme();

    // Tab bar: the thumb (primary) on the selected middle segment, the track elsewhere.
    QQuickItem *bar = r.find("tabBar");
    QQuickItem *seg0 = r.find("segment0");
    QQuickItem *seg1 = r.find("segment1");
    ASSERT_TRUE(bar && seg0 && seg1);
    EXPECT_GE(seg0->height(), 28);
    EXPECT_EQ(seg0->width(), seg1->width());
    expectNear(r.at(seg1, {4, seg1->height() / 2}), s->primary(), "thumb");
    expectNear(r.at(seg1, {seg1->width() - 4, 4}), s->primary(), "thumb, top right");
    expectNear(r.at(seg0, {3, 3}), s->surfaceContainerHighest(), "unselected segment");
    // The thumb's rounded corner leaves the track at its very corner.
    expectNear(r.at(seg1, {0, 0}), s->surfaceContainerHighest(), "thumb corner", 40);

    // Line chart: the gradient just above the bottom edge, empty above the line.
    QQuickItem *line = r.find("lineChart");
    ASSERT_NE(line, nullptr);
    const double h = line->height();
    const double y = h - 2;
    const double t = y / (h + 4);
    const double alpha = (97 + (15 - 97) * t) / 255.0;
    expectNear(r.at(line, {line->width() / 2, y}), over(s->primary(), alpha, s->surfaceContainer()), "fill");
    // The first point (the series' minimum) sits on the 70 % line at the left edge.
    // The first point (the series' minimum) sits on the 70 % line at the left edge, and the
    // line climbs steeply from there: the 2-px stroke crosses the column just above it.
    int best = 255;
    for (int dy = -4; dy <= 1; ++dy) {
        const QColor c = r.at(line, {1, 0.7 * h + dy});
        best = std::min(best, std::max({std::abs(c.red() - s->primary().red()), std::abs(c.green() - s->primary().green()),
                                        std::abs(c.blue() - s->primary().blue())}));
    }
    EXPECT_LE(best, 40) << "stroke at the first point";
    expectNear(r.at(line, {line->width() / 2, 2}), s->surfaceContainer(), "above the line");
    // Without the gradient only the line is drawn: the area below it keeps the card's colour.
    line->setProperty("gradient", false);
    QTest::qWait(300);
    const QImage lineOnly = r.capture();
    expectNear(pixelAt(lineOnly, line, {line->width() / 2, y}), s->surfaceContainer(), "no fill without gradient");
    int lineInk = 255;
    for (int dy = -4; dy <= 1; ++dy)
        lineInk = std::min(lineInk, distance(pixelAt(lineOnly, line, {1, 0.7 * h + dy}), s->primary()));
    EXPECT_LE(lineInk, 40) << "the line itself stays";

    // Donut: 70 : 20 : 10 clockwise from just after the top.
    QQuickItem *donut = r.find("donutChart");
    ASSERT_NE(donut, nullptr);
    const double stroke = Theme::ap(10, scale);
    const double side = donut->width();
    expectNear(r.at(donut, {side - stroke / 2, side / 2}), s->primary(), "first segment at three o'clock");
    expectNear(r.at(donut, {stroke / 2, side / 2}), s->tertiary(), "second segment at nine o'clock");
    expectNear(r.at(donut, {side / 2, side / 2}), s->surface(), "hole");
    // The gap at the top is about 2 pixels wide on the ring's centre line.
    expectNear(r.at(donut, {side / 2 - 0.5, stroke / 2}), s->surface(), "gap at the top", 12);
    // The third segment ends the ring just left of the top.
    const double a = -std::numbers::pi / 2 - 0.25; // 14° before the top, within the last tenth
    const double rr = side / 2 - stroke / 2;
    expectNear(r.at(donut, {side / 2 + rr * std::cos(a), side / 2 + rr * std::sin(a)}), s->secondaryContainer(),
               "third segment");
}

// A list input page in selection mode, then an input dialog over it.
TEST_P(InputsPixels, PageAndDialog)
{
    const auto [width, dark, scale] = GetParam();
    const Look look{width, 700, dark, scale};
    const QString suffix = QStringLiteral("%1-%2-%3").arg(look.sizeClass(), look.scheme()).arg(scale);
    PixelScene scene(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(scene.loadQml(R"(
import QtQuick
import Quorvel.Widgets
Item {
    property bool dark
    property real textScale
    Binding { target: Theme.scheme; property: "dark"; value: dark }
    Binding { target: Theme; property: "textScale"; value: textScale }
    Rectangle { anchors.fill: parent; color: Theme.scheme.surface }
    ListInputPage {
        objectName: "page"
        anchors.fill: parent
        title: "Bypass domains"
        items: ["localhost", "*.lan", "192.168.0.0/16", "a-rather-long-host-name.example.com"]
    }
}
)",
                              look));
    QQuickItem *page = scene.find("page");
    ASSERT_NE(page, nullptr);
    auto *model = page->property("model").value<QObject *>();
    ASSERT_NE(model, nullptr);
    QMetaObject::invokeMethod(model, "toggle", Q_ARG(int, 1));
    scene.grab(QStringLiteral("input-page-%1").arg(suffix), 1200); // generous: the machine may be busy with other tests
    Theme *theme = scene.theme();
    ASSERT_NE(theme, nullptr);
    const ColorScheme *s = theme->scheme();
    // The selected row sits on the secondary container; the others on the filled card colour.
    QQuickItem *selected = scene.find("inputRow1");
    QQuickItem *plain = scene.find("inputRow0");
    ASSERT_TRUE(selected && plain);
    const QColor selectedColour = scene.at(selected, {20, 4});
    const QColor plainColour = scene.at(plain, {selected->width() / 2, plain->height() - 4});
    EXPECT_NE(selectedColour, plainColour);
    expectNear(plainColour, s->surfaceContainerHigh(), "plain row", 12);

    // An input dialog over the page: its surface in the middle, the barrier darkening the page.
    QMetaObject::invokeMethod(model, "clearSelection");
    QVariant pending;
    QMetaObject::invokeMethod(page, "openEditor", Q_RETURN_ARG(QVariant, pending), Q_ARG(QVariant, -1));
    const QImage &image = scene.grab(QStringLiteral("add-dialog-%1").arg(suffix), 1500); // the dialog fades in over 150 ms; busy machines lag
    auto *dialog = findItem(scene.window()->contentItem(), QStringLiteral("addDialogFrame"));
    ASSERT_NE(dialog, nullptr);
    // The content box: 300 wide (less on a narrow window, 20 clear of each edge) plus 24 a side.
    EXPECT_EQ(dialog->width(), std::min(300, width - 40) + 48);
    const QPointF centre = dialog->mapToScene(QPointF(dialog->width() / 2, dialog->height() / 2));
    EXPECT_NEAR(centre.x(), width / 2.0, 1);
    EXPECT_NEAR(centre.y(), 350, 1);
    expectNear(scene.at(dialog, {dialog->width() / 2, 12}), s->surfaceContainerHigh(), "dialog");
    // The page behind: blurred (a plain surface stays the surface) under black at 38 %.
    const QColor barrier = QColor(image.pixel(30, image.height() - 30));
    expectNear(barrier, over(Qt::black, 0.38, s->surface()), "barrier", 4);
    auto *blur = findItem(scene.window()->contentItem(), QStringLiteral("dialogBlur"));
    ASSERT_NE(blur, nullptr);
    EXPECT_TRUE(blur->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Gallery, InputsPixels,
                         ::testing::Values(std::make_tuple(1000, false, 1.0), std::make_tuple(1000, true, 0.8),
                                           std::make_tuple(1000, false, 1.4), std::make_tuple(400, true, 1.0),
                                           std::make_tuple(400, false, 0.8), std::make_tuple(400, true, 1.4)));

} // namespace
