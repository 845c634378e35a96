// The sign-in pages on a real X server at the two size classes (1000 × 700 and
// 400 × 800), light and dark, text scale 0.8 and 1.4, saved as PNG next to the test;
// concrete colours are read at known places: the pages stay white in dark mode, the
// primary button is the accent, the strength bar takes the score's colour.
#include "pixel_scene.h"

#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Quorvel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_Views_GatePlugin)

using namespace quorvel::testing::pixels;

namespace {

// One sign-in page in the scene of PixelScene.qml, saved as <page>-<w>x<h>-<scheme>-<scale>.png.
bool render(PixelScene &r, const QString &page, const Look &look)
{
    if (!r.load(QUrl::fromLocalFile(QStringLiteral(QUORVEL_PIXEL_SCENE)), look, {{QStringLiteral("page"), page}}))
        return false;
    r.grab(QStringLiteral("%1-%2x%3-%4-%5")
               .arg(page)
               .arg(look.width)
               .arg(look.height)
               .arg(look.scheme())
               .arg(look.textScale));
    return true;
}

const QColor kAccent(0xFF0C84FF);
const QColor kWhite(Qt::white);

} // namespace

TEST(AuthPixels, PagesAtBothSizesLightAndDark)
{
    const QSize sizes[] = {{1000, 700}, {400, 800}};
    for (const QString &page : {QStringLiteral("login"), QStringLiteral("register"), QStringLiteral("forgot"),
                               QStringLiteral("loading")}) {
        for (const QSize size : sizes) {
            for (const bool dark : {false, true}) {
                for (const double scale : {0.8, 1.4}) {
                    const std::string what = QStringLiteral("%1 %2x%3 %4 %5")
                                                 .arg(page)
                                                 .arg(size.width())
                                                 .arg(size.height())
                                                 .arg(dark ? "dark" : "light")
                                                 .arg(scale)
                                                 .toStdString();
                    SCOPED_TRACE(what);
                    PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
                    ASSERT_TRUE(render(r, page, Look{size.width(), size.height(), dark, scale}));
                    ASSERT_FALSE(r.image().isNull());
                    // The sign-in look is fixed: white even in dark mode.
                    expectNear(r.at(size.width() - 3, size.height() / 2), kWhite, what + " page");
                    if (page == u"login") {
                        auto *button = r.find("loginButton");
                        expectNear(r.at(button, {8, button->height() / 2}), kAccent, what + " login button");
                    } else if (page == u"register") {
                        auto *bar = findItem(r.find("passwordStrength"), QStringLiteral("segment0"));
                        // "abcdEF12" scores 3: three yellow segments, two empty.
                        expectNear(r.at(bar, {bar->width() / 2, 3}), QColor(0xFFFFD43B), what + " strength");
                        auto *bars = r.find("passwordStrength");
                        auto *last = findItem(bars, QStringLiteral("segment4"));
                        ASSERT_NE(last, nullptr);
                        // The border grey at 55 % over white.
                        const QColor empty(qRound(0xE2 * 0.55 + 255 * 0.45), qRound(0xE7 * 0.55 + 255 * 0.45),
                                           qRound(0xEC * 0.55 + 255 * 0.45));
                        expectNear(r.at(last, {last->width() / 2, 3}), empty, what + " empty segment");
                        auto *back = r.find("backFace");
                        expectNear(r.at(back, {4, back->height() / 2}), kWhite, what + " back button");
                    } else if (page == u"forgot") {
                        auto *button = r.find("resetSubmit");
                        expectNear(r.at(button, {8, button->height() / 2}), kAccent, what + " reset button");
                    } else {
                        auto *name = r.find("loadingAppName");
                        EXPECT_EQ(name->property("text").toString(), "Quorvel");
                    }
                }
            }
        }
    }
}

// The logo's picture is cropped to fill and its corners are rounded: a 3:1 picture
// of blue | red | blue shows only its red middle, and the corners show what lies
// behind (a green backdrop).
TEST(AuthPixels, LogoPictureIsCroppedAndRounded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(300, 100, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    const QString picturePath = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(picture.save(picturePath));

    PixelScene scene(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(scene.loadQml(QStringLiteral(R"(
import QtQuick
import Quorvel.Views.Gate
Rectangle {
    property bool dark
    property real textScale
    color: "#00FF00"
    AuthLogo { objectName: "logo"; x: 50; y: 50; size: 100; source: "%1" }
}
)").arg(QUrl::fromLocalFile(picturePath).toString()).toUtf8(),
                              Look{200, 200, false, 1.0}));
    auto *logo = scene.root()->findChild<QQuickItem *>(QStringLiteral("logoPicture"));
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([logo] { return logo->property("status").toInt() == 1; }, 5000));
    scene.grab(QStringLiteral("logo-picture"), 200);
    auto at = [&scene](int x, int y) { return scene.at(x, y); };
    const QColor red(Qt::red);
    const QColor green(0, 255, 0);
    expectNear(at(100, 100), red, "centre");
    // Crop: the picture's blue sides lie outside the box.
    expectNear(at(52, 100), red, "left edge");
    expectNear(at(147, 100), red, "right edge");
    expectNear(at(100, 52), red, "top edge");
    // Rounded by 22 px: the very corners show the backdrop, just inside the arc the picture.
    for (const QPoint corner : {QPoint(51, 51), QPoint(148, 51), QPoint(51, 148), QPoint(148, 148)})
        expectNear(at(corner.x(), corner.y()), green, "corner");
    expectNear(at(60, 60), red, "inside the corner arc");
    // The stand-in mark is hidden once the picture is shown.
    auto *mark = scene.root()->findChild<QQuickItem *>(QStringLiteral("logoMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());
}
