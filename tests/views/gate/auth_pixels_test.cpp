// The sign-in pages on a real X server at the two size classes (1000 × 700 and
// 400 × 800), light and dark, text scale 0.8 and 1.4, saved as PNG next to the test;
// concrete colours are read at known places: the pages stay white in dark mode, the
// primary button is the accent, the strength bar takes the score's colour.
#include "qml_plugins.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct Rendered {
    std::unique_ptr<QQuickView> view;
    QImage image;
    QQuickItem *root = nullptr;
};

Rendered render(const QString &page, QSize size, bool dark, double textScale)
{
    Rendered r;
    r.view = std::make_unique<QQuickView>();
    r.view->engine()->addImportPath(QStringLiteral("qrc:/"));
    r.view->setInitialProperties({{QStringLiteral("page"), page},
                                  {QStringLiteral("dark"), dark},
                                  {QStringLiteral("textScale"), textScale}});
    r.view->setResizeMode(QQuickView::SizeRootObjectToView);
    r.view->setSource(QUrl::fromLocalFile(QStringLiteral(QUORVEL_PIXEL_SCENE)));
    if (r.view->status() != QQuickView::Ready) {
        ADD_FAILURE() << "scene did not load";
        return r;
    }
    r.view->resize(size);
    r.view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(r.view.get()));
    QTest::qWait(300);
    r.image = r.view->grabWindow().convertToFormat(QImage::Format_RGB32);
    r.root = r.view->rootObject();
    QDir().mkpath(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    r.image.save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/%1-%2x%3-%4-%5.png")
                     .arg(page)
                     .arg(size.width())
                     .arg(size.height())
                     .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
                     .arg(textScale));
    return r;
}

// Searches the visual tree: a Repeater's items are not QObject children of the scene.
QQuickItem *findIn(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findIn(child, name))
            return found;
    return nullptr;
}

QQuickItem *find(const Rendered &r, const char *name)
{
    auto *item = findIn(r.root, QString::fromLatin1(name));
    EXPECT_NE(item, nullptr) << name;
    return item;
}

QColor pixelAt(const Rendered &r, QQuickItem *item, QPointF local)
{
    const QPointF p = item->mapToScene(local);
    return QColor(r.image.pixel(static_cast<int>(p.x()), static_cast<int>(p.y())));
}

void expectNear(const QColor &actual, const QColor &expected, const std::string &what)
{
    const int d = std::max({std::abs(actual.red() - expected.red()), std::abs(actual.green() - expected.green()),
                            std::abs(actual.blue() - expected.blue())});
    EXPECT_LE(d, 3) << what << ": got " << actual.name().toStdString() << ", want " << expected.name().toStdString();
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
                    const Rendered r = render(page, size, dark, scale);
                    ASSERT_FALSE(r.image.isNull());
                    // The sign-in look is fixed: white even in dark mode.
                    expectNear(QColor(r.image.pixel(size.width() - 3, size.height() / 2)), kWhite, what + " page");
                    if (page == u"login") {
                        auto *button = find(r, "loginButton");
                        expectNear(pixelAt(r, button, {8, button->height() / 2}), kAccent, what + " login button");
                    } else if (page == u"register") {
                        auto *bar = findIn(find(r, "passwordStrength"), QStringLiteral("segment0"));
                        // "abcdEF12" scores 3: three yellow segments, two empty.
                        expectNear(pixelAt(r, bar, {bar->width() / 2, 3}), QColor(0xFFFFD43B), what + " strength");
                        auto *bars = find(r, "passwordStrength");
                        auto *last = findIn(bars, QStringLiteral("segment4"));
                        ASSERT_NE(last, nullptr);
                        // The border grey at 55 % over white.
                        const QColor empty(qRound(0xE2 * 0.55 + 255 * 0.45), qRound(0xE7 * 0.55 + 255 * 0.45),
                                           qRound(0xEC * 0.55 + 255 * 0.45));
                        expectNear(pixelAt(r, last, {last->width() / 2, 3}), empty, what + " empty segment");
                        auto *back = find(r, "backFace");
                        expectNear(pixelAt(r, back, {4, back->height() / 2}), kWhite, what + " back button");
                    } else if (page == u"forgot") {
                        auto *button = find(r, "resetSubmit");
                        expectNear(pixelAt(r, button, {8, button->height() / 2}), kAccent, what + " reset button");
                    } else {
                        auto *name = find(r, "loadingAppName");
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

    const QString scenePath = dir.filePath(QStringLiteral("LogoScene.qml"));
    QFile scene(scenePath);
    ASSERT_TRUE(scene.open(QIODevice::WriteOnly));
    scene.write(QStringLiteral(R"(
import QtQuick
import Quorvel.Views.Gate
Rectangle {
    width: 200; height: 200
    color: "#00FF00"
    AuthLogo { objectName: "logo"; x: 50; y: 50; size: 100; source: "%1" }
}
)").arg(QUrl::fromLocalFile(picturePath).toString()).toUtf8());
    scene.close();

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setSource(QUrl::fromLocalFile(scenePath));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto *logo = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("logoPicture"));
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([logo] { return logo->property("status").toInt() == 1; }, 5000));
    QTest::qWait(200);
    const QImage image = view.grabWindow().convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    image.save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/logo-picture.png"));
    auto at = [&image](int x, int y) { return QColor(image.pixel(x, y)); };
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
    auto *mark = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("logoMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());
}
