// The sign-in pages on a real X server at the two size classes (1000 × 700 and
// 400 × 800), light and dark, text scale 0.8 and 1.4, saved as PNG next to the test;
// concrete colours are read at known places: the pages stay white in dark mode, the
// primary button is the accent, the strength bar takes the score's colour.
#include "qml_plugins.h"
#include "pixel_scene.h"

#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVariantMap>
#include <gtest/gtest.h>

#include "focus_pixels.h"
#include "pixel_contrast.h"

#include <memory>

using namespace quorvel::testing::pixels;

namespace {

// One sign-in page in the scene of PixelScene.qml with the scene's `extra` properties,
// saved as <page>[-optional]-<w>x<h>-<scheme>-<scale>.png ("optional": no e-mail check).
bool render(PixelScene &r, const QString &page, const Look &look, QVariantMap extra = {})
{
    const bool emailVerify = extra.value(QStringLiteral("emailVerify"), true).toBool();
    extra.insert(QStringLiteral("page"), page);
    if (!r.load(QUrl::fromLocalFile(QStringLiteral(QUORVEL_PIXEL_SCENE)), look, extra))
        return false;
    // The logo is decoded off the GUI thread: the page is pictured once it is there.
    for (const QQuickItem *logo : r.root()->findChildren<QQuickItem *>(QStringLiteral("logoPicture")))
        EXPECT_TRUE(QTest::qWaitFor([logo] { return logo->property("status").toInt() == 1; }, 5000))
            << "the logo of " << page.toStdString() << " did not load";
    r.grab(QStringLiteral("%1-%2x%3-%4-%5")
               .arg(page + (emailVerify ? QString() : QStringLiteral("-optional")))
               .arg(look.width)
               .arg(look.height)
               .arg(look.scheme())
               .arg(look.textScale));
    return true;
}

const QColor kAccent(0xFF0A70D8);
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

// The optional code hint is the longest one: at 400 px and text scale 1.4 it wraps
// inside the field, left of the send button, and no ink reaches past the border.
TEST(AuthPixels, LongCodeHintStaysInsideItsField)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
        ASSERT_TRUE(render(r, QStringLiteral("register"), Look{400, 800, dark, 1.4},
                           {{QStringLiteral("emailVerify"), false}}));
        ASSERT_FALSE(r.image().isNull());
        auto *codeField = r.find("registerCode");
        ASSERT_NE(codeField, nullptr);
        auto *hint = findItem(codeField, QStringLiteral("authHint"));
        auto *button = findItem(codeField, QStringLiteral("sendInside"));
        ASSERT_NE(hint, nullptr);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(hint->property("text").toString(), QStringLiteral("邮箱验证码（开启邮箱验证时必填）"));
        const QRectF hintRect = hint->mapRectToScene(QRectF(0, 0, hint->property("contentWidth").toReal(),
                                                            hint->property("contentHeight").toReal()));
        const QRectF buttonRect = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        const QRectF fieldRect = codeField->mapRectToScene(QRectF(0, 0, codeField->width(), codeField->height()));
        EXPECT_LE(hintRect.right(), buttonRect.left()) << "the hint ends before the send button";
        EXPECT_GE(hintRect.top(), fieldRect.top());
        EXPECT_LE(hintRect.bottom(), fieldRect.bottom());
        // Right of the field's border the page is bare (short of the scroll bar's lane).
        int ink = 0;
        for (int y = int(fieldRect.top()); y < int(fieldRect.bottom()); ++y)
            for (int x = int(fieldRect.right()) + 2; x < int(fieldRect.right()) + 20; ++x)
                ink += r.at(x, y) == kWhite ? 0 : 1;
        EXPECT_EQ(ink, 0) << "pixels past the field's border";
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

// Keyboard focus shows on every control of the sign-in pages: the state layer at the focus
// opacity and the accent ring outside the shape. The spots lie on the state layer only.
TEST(AuthPixels, KeyboardFocusIsVisible)
{
    struct Case {
        const char *page;
        const char *control;
        QPointF layerPoint;
    };
    const Case cases[] = {
        {"login", "eyeButton", {20, 3}},      {"login", "rememberBox", {10, -1}},
        {"login", "forgotButton", {4, 18}},   {"login", "loginButton", {8, 25}},
        {"login", "registerButton", {8, 25}}, {"register", "backButton", {29, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
        ASSERT_TRUE(render(r, QString::fromLatin1(c.page), Look{1000, 700, false, 1.0}));
        ASSERT_NE(r.root(), nullptr);
        quorvel::testing::expectVisibleFocus(r.window(), r.find(c.control), c.layerPoint, 0.10, c.control);
    }
}

// The login message stands 14 below the remember row (the column's spacing, no second gap):
// the rows between them are the page's white, the message's first ink row is within its line.
TEST(AuthPixels, LoginMessageSits14BelowTheRememberRow)
{
    for (const double scale : {0.8, 1.4}) {
        SCOPED_TRACE(scale);
        PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
        ASSERT_TRUE(render(r, QStringLiteral("login"), Look{1000, 700, false, scale}));
        ASSERT_NE(r.root(), nullptr);
        auto *row = r.find("rememberRow");
        auto *message = findItem(r.find("loginMessage"), QStringLiteral("messageText"));
        ASSERT_NE(row, nullptr);
        ASSERT_NE(message, nullptr);
        const int rowBottom = qRound(row->mapToScene(QPointF(0, row->height())).y());
        const int messageTop = qRound(message->mapToScene(QPointF(0, 0)).y());
        EXPECT_EQ(messageTop - rowBottom, 14);
        // The first row with ink of the error colour (any pixel far from white).
        const int left = qRound(message->mapToScene(QPointF(0, 0)).x());
        const int right = left + qRound(message->width());
        int firstInk = -1;
        for (int y = rowBottom; y < messageTop + qRound(message->height()) && firstInk < 0; ++y)
            for (int x = left; x < right; ++x)
                if (r.at(x, y).lightness() < 200) {
                    firstInk = y;
                    break;
                }
        ASSERT_GE(firstInk, 0) << "no message text";
        EXPECT_GE(firstInk, rowBottom + 14);
        EXPECT_LT(firstInk, rowBottom + 14 + qRound(message->height()));
    }
}

// The page stays white in dark mode, so its message line must read on white in both
// themes: the error in the light theme's red (not the dark theme's pale one), the success
// line in a green dark enough for text.
TEST(AuthPixels, MessageLineReadsOnTheWhitePageInBothThemes)
{
    struct Case {
        const char *what;
        const char *error;
        const char *info;
    };
    const Case cases[] = {{"error", "邮箱或密码错误", ""}, {"success", "", "密码已重置，请使用新密码登录"}};
    for (const Case &c : cases) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (dark ? " dark" : " light"));
            PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
            ASSERT_TRUE(render(r, QStringLiteral("login"), Look{1000, 700, dark, 1.0},
                               {{QStringLiteral("loginError"), QString::fromUtf8(c.error)},
                                {QStringLiteral("loginInfo"), QString::fromUtf8(c.info)}}));
            auto *message = findItem(r.find("loginMessage"), QStringLiteral("messageText"));
            ASSERT_NE(message, nullptr);
            const QRect box = message->mapRectToScene(QRectF(0, 0, message->width(), message->height()))
                                  .toAlignedRect();
            EXPECT_GE(quorvel::testing::strongestContrast(r.image(), box, kWhite), 4.5);
            // The text's own colour, where a stroke covers a whole pixel: a red or a green.
            QColor darkest = kWhite;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (r.at(x, y).lightness() < darkest.lightness())
                        darkest = r.at(x, y);
            if (*c.error)
                EXPECT_GT(darkest.red(), darkest.green() + 60) << darkest.name().toStdString();
            else
                EXPECT_GT(darkest.green(), darkest.red() + 40) << darkest.name().toStdString();
            // The primary button's white label reads on its fill.
            auto *button = r.find("loginButton");
            ASSERT_NE(button, nullptr);
            const QRect buttonBox = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()))
                                        .toAlignedRect()
                                        .adjusted(12, 6, -12, -6);
            EXPECT_GE(quorvel::testing::strongestContrast(r.image(), buttonBox, r.at(button, {8, button->height() / 2})),
                      4.5);
            // The small grey text around it reads on white too.
            auto *subtitle = r.find("loginSubtitle");
            ASSERT_NE(subtitle, nullptr);
            EXPECT_GE(quorvel::testing::strongestContrast(
                          r.image(), subtitle->mapRectToScene(QRectF(0, 0, subtitle->width(), subtitle->height()))
                                         .toAlignedRect(),
                          kWhite),
                      4.5);
        }
    }
}

// The sign-in logo shows the shipped picture, not the stand-in mark.
TEST(AuthPixels, LogoShowsTheShippedPicture)
{
    PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(render(r, QStringLiteral("login"), Look{1000, 700, false, 1.0}));
    ASSERT_NE(r.root(), nullptr);
    auto *logo = r.find("loginLogo");
    ASSERT_NE(logo, nullptr);
    auto *picture = findItem(logo, QStringLiteral("logoPicture"));
    ASSERT_NE(picture, nullptr);
    // Decoded off the GUI thread: ready a moment after the page.
    EXPECT_TRUE(QTest::qWaitFor([picture] { return picture->property("status").toInt() == 1; }, 5000))
        << "qrc:/quorvel/images/icon.png did not load";
    auto *mark = findItem(logo, QStringLiteral("logoMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());
}

// A picture that cannot be loaded: the accent mark with its white letter stands in for
// it, and the place does not stay empty.
TEST(AuthPixels, LogoMarkStandsInForAMissingPicture)
{
    PixelScene scene(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(scene.loadQml(QByteArrayLiteral(R"(
import QtQuick
import Quorvel.Views.Gate
Rectangle {
    property bool dark
    property real textScale
    color: "#00FF00"
    AuthLogo { objectName: "logo"; x: 50; y: 50; size: 100; source: "qrc:/no/such/picture.png" }
}
)"),
                              Look{200, 200, false, 1.0}));
    auto *logo = scene.root()->findChild<QQuickItem *>(QStringLiteral("logo"));
    ASSERT_NE(logo, nullptr);
    auto *picture = findItem(logo, QStringLiteral("logoPicture"));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([picture] { return picture->property("status").toInt() == 3; }, 5000));
    auto *mark = findItem(logo, QStringLiteral("logoMark"));
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([mark] { return mark->isVisible(); }, 5000));
    scene.grab(QStringLiteral("logo-mark"), 200);
    expectNear(scene.at(60, 100), kAccent, "mark left of the letter");
    expectNear(scene.at(51, 51), QColor(0, 255, 0), "rounded corner");
    // The letter's ink: some white inside the middle of the mark.
    int white = 0;
    for (int y = 80; y < 120; ++y)
        for (int x = 80; x < 120; ++x)
            white += scene.at(x, y).lightness() > 240;
    EXPECT_GT(white, 20);
}
