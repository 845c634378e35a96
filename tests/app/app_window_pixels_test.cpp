// Pixel checks of the client's windows on a real X server: the software renderer of
// the offscreen platform drops Material backgrounds, so this runs under xvfb-run (xcb).
// The root window is shown over a container of default providers (light and dark;
// desktop, wide and mobile width; text scales 1, 0.8 and 1.4); the start-up failure
// window with its texts and its copy button. Each case saves its picture as
// app_<case>.png in the screenshots folder.
#include "app/app_runtime.h"
#include "app/client_startup.h"
#include "models/config.h"
#include "providers/qml/facade.h"
#include "providers/settings_providers.h"
#include "providers/state/container.h"
#include "qml_plugins.h"
#include "widgets/color_scheme.h"
#include "widgets/nav/pending_result.h"

#include "pixel_scene.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QQmlError>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>

using namespace quorvel;

namespace {

std::string hex(QRgb c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toStdString(); }

// A window of the given colour, shown until its first frame is drawn; the OpenGL
// context current on its render thread while it drew (none without OpenGL).
QOpenGLContext *showUntilDrawn(QQuickWindow &window, const QColor &colour)
{
    // Shared with the render thread, which may still be in the handler after this returns.
    struct Drawn {
        std::atomic<QOpenGLContext *> context{nullptr};
        std::atomic<bool> done{false};
    };
    const auto drawn = std::make_shared<Drawn>();
    QObject::connect(
        &window, &QQuickWindow::afterRendering, &window,
        [drawn] {
            drawn->context = QOpenGLContext::currentContext();
            drawn->done = true;
        },
        Qt::DirectConnection);
    window.setColor(colour);
    window.resize(200, 120);
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&drawn] { return drawn->done.load(); }, 10000));
    return drawn->context;
}

// The window at the given size once the dialog and theme animations have settled.
QImage grab(QQuickWindow *window, int width, int height, const QString &name)
{
    quorvel::testing::pixels::PixelScene scene(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    EXPECT_TRUE(scene.adopt(window, QSize(width, height)));
    // The sign-in logo is decoded off the GUI thread: the window is pictured once it is there.
    for (const QQuickItem *logo : window->contentItem()->findChildren<QQuickItem *>(QStringLiteral("logoPicture")))
        EXPECT_TRUE(QTest::qWaitFor([logo] { return logo->property("status").toInt() == 1; }, 5000));
    return scene.grab(QStringLiteral("app_%1").arg(name));
}

QRect sceneBox(QQuickItem *item, qreal dpr)
{
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return QRect(qFloor(r.left() * dpr), qFloor(r.top() * dpr), qCeil(r.width() * dpr), qCeil(r.height() * dpr));
}

QColor expectedSurface(bool dark)
{
    widgets::ColorScheme scheme;
    scheme.setSeed(QColor::fromRgba(0xFF2F8AF7));
    scheme.setVariant(QStringLiteral("content"));
    scheme.setDark(dark);
    return scheme.surface();
}

struct RootCase {
    const char *name;
    int width;
    int height;
    models::ThemeMode mode;
    double textScale = 1.0;
};

void PrintTo(const RootCase &c, std::ostream *os) { *os << c.name; }

class RootWindowPixels : public ::testing::TestWithParam<RootCase> {};

TEST_P(RootWindowPixels, TitleBarOnTheSurfaceAndTheSignInPageBelow)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "run this test under xvfb-run with QT_QPA_PLATFORM=xcb";
    const RootCase &param = GetParam();
    models::ThemeProps theme = models::ThemeProps::defaults();
    theme.themeMode = param.mode;
    state::Container container({providers::themeSettingProvider.overrideWithValue(theme)});
    providers::qml::installContainer(&container);
    {
        QQmlApplicationEngine engine;
        const QString error = app::loadRootModule(engine);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->title(), QStringLiteral("Quorvel"));
        window->setProperty("textScale", param.textScale);
        const QImage image = grab(window, param.width, param.height, QString::fromLatin1(param.name));
        const qreal dpr = image.devicePixelRatio();
        ASSERT_EQ(image.size(), QSize(qRound(param.width * dpr), qRound(param.height * dpr)));

        const bool dark = param.mode == models::ThemeMode::dark;
        const QRgb surface = expectedSurface(dark).rgb();
        const int w = image.width() - 1, h = image.height() - 1;
        // The title bar lies on the surface colour; below it the account gate shows
        // its sign-in page, which is white in both themes (no session here).
        for (const QPoint &p : {QPoint(0, 0), QPoint(w, 0), QPoint(w / 2, qRound(30 * dpr))})
            EXPECT_EQ(hex(image.pixel(p)), hex(surface)) << "at " << p.x() << "," << p.y();
        for (const QPoint &p : {QPoint(0, h), QPoint(w, h), QPoint(w / 2, h), QPoint(0, qRound(50 * dpr))})
            EXPECT_EQ(hex(image.pixel(p)), "#ffffff") << "at " << p.x() << "," << p.y();
        EXPECT_NE(window->findChild<QQuickItem *>(QStringLiteral("authGate")), nullptr);
        // The toast layer is empty (its card is made with the first toast) and lets
        // everything through.
        ASSERT_NE(window->findChild<QQuickItem *>(QStringLiteral("toastHost")), nullptr);
        EXPECT_EQ(window->findChild<QQuickItem *>(QStringLiteral("toastCard")), nullptr);
        // Something other than the surface is drawn in the middle (the home screen).
        int ink = 0;
        for (int y = h / 2 - 20; y < h / 2 + 20; ++y)
            for (int x = w / 2 - 60; x < w / 2 + 60; ++x)
                ink += image.pixel(x, y) != surface;
        EXPECT_GT(ink, 20);
    }
    providers::qml::installContainer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RootWindowPixels,
    ::testing::Values(RootCase{"root_desktop_light", 1000, 700, models::ThemeMode::light},
                      RootCase{"root_desktop_dark", 1000, 700, models::ThemeMode::dark},
                      RootCase{"root_mobile_light", 400, 800, models::ThemeMode::light},
                      RootCase{"root_mobile_dark", 400, 800, models::ThemeMode::dark},
                      RootCase{"root_wide_light_small_text", 1280, 800, models::ThemeMode::light, 0.8},
                      RootCase{"root_wide_light_large_text", 1280, 800, models::ThemeMode::light, 1.4},
                      RootCase{"root_wide_dark_small_text", 1280, 800, models::ThemeMode::dark, 0.8},
                      RootCase{"root_wide_dark_large_text", 1280, 800, models::ThemeMode::dark, 1.4},
                      RootCase{"root_mobile_light_small_text", 400, 800, models::ThemeMode::light, 0.8},
                      RootCase{"root_mobile_light_large_text", 400, 800, models::ThemeMode::light, 1.4},
                      RootCase{"root_mobile_dark_small_text", 400, 800, models::ThemeMode::dark, 0.8},
                      RootCase{"root_mobile_dark_large_text", 400, 800, models::ThemeMode::dark, 1.4}),
    [](const auto &info) { return std::string(info.param.name); });

// The window's two dialogs are loaded when first opened: each opens over the window
// with what it was given, and answers through a pending result.
TEST(RootWindowDialogs, MessageAndUpdatingMessagesOpenOnDemand)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    struct Case {
        const char *function;
        QVariantMap spec;
        const char *item;
        const char *property;
        QVariant expected;
    };
    const QVariantList spans{QVariantMap{{QStringLiteral("text"), QStringLiteral("Profile saved")},
                                         {QStringLiteral("style"), QStringLiteral("bodyMedium")}}};
    const QVariantList rows{QVariantMap{{QStringLiteral("label"), QStringLiteral("a")},
                                        {QStringLiteral("message"), QStringLiteral("timed out")}},
                            QVariantMap{{QStringLiteral("label"), QStringLiteral("b")},
                                        {QStringLiteral("message"), QStringLiteral("refused")}}};
    const Case cases[] = {
        {"openMessage", {{QStringLiteral("title"), QStringLiteral("Tip")}, {QStringLiteral("spans"), spans}},
         "messageText", "text", QVariant()},
        {"openUpdatingMessages", {{QStringLiteral("title"), QStringLiteral("Tip")}, {QStringLiteral("messages"), rows}},
         "updatingMessages", "count", QVariant(2)},
    };
    state::Container container({providers::themeSettingProvider.overrideWithValue(models::ThemeProps::defaults())});
    providers::qml::installContainer(&container);
    {
        QQmlApplicationEngine engine;
        // Opening and closing a dialog logs nothing (a closing list's rows once read a
        // view that was already gone).
        QStringList warnings;
        QObject::connect(&engine, &QQmlEngine::warnings, &engine, [&warnings](const QList<QQmlError> &list) {
            for (const QQmlError &e : list)
                warnings << e.toString();
        });
        ASSERT_TRUE(app::loadRootModule(engine).isEmpty());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.function);
            QVariant returned;
            ASSERT_TRUE(QMetaObject::invokeMethod(window, c.function, Q_RETURN_ARG(QVariant, returned),
                                                  Q_ARG(QVariant, QVariant(QVariantList{c.spec}))));
            EXPECT_NE(qobject_cast<widgets::PendingResult *>(returned.value<QObject *>()), nullptr);
            QQuickItem *shown = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return (shown = window->findChild<QQuickItem *>(QString::fromLatin1(c.item))) != nullptr; }, 5000));
            if (c.expected.isValid())
                EXPECT_EQ(shown->property(c.property), c.expected);
            else
                EXPECT_TRUE(shown->property(c.property).toString().contains(QStringLiteral("Profile saved")));
            const QPointer<QQuickItem> open(shown);
            QMetaObject::invokeMethod(window, "popUntilFirst");
            EXPECT_TRUE(QTest::qWaitFor([&open] { return !open || !open->isVisible(); }, 5000));
            // The closing dialog's rows go with a later loop turn.
            QTest::qWait(300);
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
            warnings.clear();
        }
    }
    providers::qml::installContainer(nullptr);
}

TEST(InitErrorPixels, ErrorColoursTextsAndTheCopyButton)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QQmlApplicationEngine engine;
    app::showInitError(engine, QStringLiteral("Local data is damaged. A reset is required to fix this issue."),
                       QStringLiteral("frame 1\nframe 2"));
    ASSERT_FALSE(engine.rootObjects().isEmpty());
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), QStringLiteral("Init Failed"));
    const QImage image = grab(window, 1000, 700, QStringLiteral("init_failed"));
    const qreal dpr = image.devicePixelRatio();

    // The title bar in the error colour across the whole width.
    auto *bar = window->findChild<QQuickItem *>(QStringLiteral("initFailedBar"));
    ASSERT_NE(bar, nullptr);
    const QRect barBox = sceneBox(bar, dpr);
    for (int x : {2, image.width() / 2, image.width() - 3})
        EXPECT_EQ(hex(image.pixel(x, barBox.top() + 3)), "#b3261e");
    // The error box is framed in the error colour.
    auto *errorBox = window->findChild<QQuickItem *>(QStringLiteral("errorBox"));
    ASSERT_NE(errorBox, nullptr);
    const QRect eb = sceneBox(errorBox, dpr);
    EXPECT_EQ(hex(image.pixel(eb.center().x(), eb.top())), "#b3261e");
    EXPECT_EQ(hex(image.pixel(eb.left() + 4, eb.center().y())), "#f9dedc");

    // The warning sign is drawn from the symbol font in the error colour, inside its row
    // above the error box, and so is the copy sign of the button.
    auto *warning = window->findChild<QQuickItem *>(QStringLiteral("warningIcon"));
    ASSERT_NE(warning, nullptr);
    const QRect wb = sceneBox(warning, dpr);
    EXPECT_LT(wb.bottom(), eb.top());
    int errorInk = 0;
    for (int y = wb.top(); y <= wb.bottom(); ++y)
        for (int x = wb.left(); x <= wb.right(); ++x)
            errorInk += std::abs(qRed(image.pixel(x, y)) - 0xB3) < 24 && std::abs(qGreen(image.pixel(x, y)) - 0x26) < 24
                        && std::abs(qBlue(image.pixel(x, y)) - 0x1E) < 24;
    EXPECT_GE(errorInk, 30) << "no warning sign in its place";
    for (const char *name : {"warningIcon", "copyIcon"}) {
        auto *icon = window->findChild<QQuickItem *>(QString::fromLatin1(name));
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_TRUE(icon->property("font").value<QFont>().family().startsWith(QStringLiteral("Material Symbols")))
            << name;
    }

    // The texts are there.
    QStringList texts;
    for (QObject *o : window->findChildren<QObject *>()) {
        const QVariant t = o->property("text");
        if (t.isValid())
            texts << t.toString();
    }
    for (const QString &expected :
         {QStringLiteral("Init Failed"),
          QStringLiteral("The application encountered a critical error during startup and cannot continue."),
          QStringLiteral("Error Details:"), QStringLiteral("Stack Trace:"),
          QStringLiteral("Local data is damaged. A reset is required to fix this issue."),
          QStringLiteral("frame 1\nframe 2")})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();

    // The copy button copies both parts and says so for 2 s.
    auto *button = window->findChild<QQuickItem *>(QStringLiteral("copyDetailsButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->property("text").toString().endsWith(QStringLiteral("Copy Details")));
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(),
                              QStringLiteral("=== ERROR ===\nLocal data is damaged. A reset is required to fix this "
                                             "issue.\n\n=== STACK TRACE ===\nframe 1\nframe 2"),
                              2000);
    auto *note = window->findChild<QQuickItem *>(QStringLiteral("copiedNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    grab(window, 1000, 700, QStringLiteral("init_failed_copied"));
    QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), 3000);
}

// The OpenGL context through which the support chat's web view shares its pictures
// with the chat's window is made on demand, not at start-up: a window shown after it
// shares its render context with it, a window already on screen keeps its own, and
// asking again keeps the one made.
TEST(WebViewSharing, MadeOnDemandAndSharedByTheWindowsShownAfter)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_EQ(QOpenGLContext::globalShareContext(), nullptr) << "made before it was asked for";
    QQuickWindow before;
    QOpenGLContext *const beforeContext = showUntilDrawn(before, Qt::white);
    ASSERT_NE(beforeContext, nullptr) << "the window draws without OpenGL";

    app::shareGraphicsWithWebViews();
    QOpenGLContext *const shared = QOpenGLContext::globalShareContext();
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->isValid());
    EXPECT_EQ(shared->thread(), QCoreApplication::instance()->thread());
    app::shareGraphicsWithWebViews();
    EXPECT_EQ(QOpenGLContext::globalShareContext(), shared);

    QQuickWindow after;
    QOpenGLContext *const afterContext = showUntilDrawn(after, Qt::black);
    ASSERT_NE(afterContext, nullptr);
    EXPECT_TRUE(QOpenGLContext::areSharing(afterContext, shared));
    EXPECT_FALSE(QOpenGLContext::areSharing(beforeContext, shared));
}

} // namespace
